#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window a tooltip shows in: a temporary, always-on-top desktop window
    that takes no clicks and no keys, sized and drawn by the look-and-feel of
    the component the tip belongs to. It is on the desktop only while a tip
    shows. Message thread only. */
class TipPopup : public juce::Component
{
public:
    TipPopup();
    ~TipPopup() override;

    /** Shows the owner's tip beside the screen position, replacing any tip shown. */
    void showTip (juce::Component& owner, const juce::String& text, juce::Point<int> screenPosition);
    void hideTip();

    const juce::String& getText() const noexcept { return text; }
    juce::Component* getOwner() const noexcept { return owner.getComponent(); }

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::Component::SafePointer<juce::Component> owner;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TipPopup)
};
