#pragma once

#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A lamp that is lit while it (and every parent) is enabled: the owner enables
    it to light it. Drawn from an on and an off image, or as a stroked circle.
    Message thread only. */
class ZEBLedComponent : public juce::Component,
                        public ZEBResizableComponent,
                        public juce::SettableTooltipClient
{
public:
    enum class Kind
    {
        drawn = 0,
        images = 1
    };

    ZEBLedComponent (int x, int y, int width, int height, float strokeWidth, juce::Colour strokeColour, juce::Colour fillColourOn, juce::Colour fillColourOff);
    ZEBLedComponent (int x, int y, const juce::String& componentName, const juce::Image& onImage, const juce::Image& offImage);

    Kind getKind() const noexcept { return kind; }

    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void applyScale (bool apply) override;

private:
    Kind kind;
    juce::Image onImage, offImage;
    float strokeWidth = 0.0f;
    juce::Colour strokeColour, fillColourOn, fillColourOff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBLedComponent)
};
