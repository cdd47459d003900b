/*
 * Joins a JUCE component to the value interface of ZEBEffectParam_Impl through the single flag
 * `state`. Mouse and key handlers change that flag from the user's side, setDeviceValue changes it
 * from the other, and getRawValue and getFloatValue read it back. The setters for keys, buttons
 * and label store settings that the handlers and paint consult later. The label's colour also
 * depends on the hover and press flags, which are kept apart from the value.
 */
#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A two-image on/off switch (check box, mute or enable switch) with an
    optional text beside it whose colour can follow the switch's state.
    Clicks count only inside the button image; the label area belongs to the
    widget for isOwnMouseEvent. Reports event 1 (focus), 2 (toggled), 3 (toggle
    request) and 9 (double click) through its binding. Message thread only. */
class ZEBToggleButton : public juce::Component,
                        public juce::SettableTooltipClient,
                        public ZEBEffectParam_Impl,
                        public ZEBResizableComponent
{
public:
    /* buttonX and buttonY are relative to the component. Bounds with a width or height below 1 are
       replaced by those of the off image. */
    ZEBToggleButton (juce::Rectangle<int> bounds, int buttonX, int buttonY, const juce::Image& offImage, const juce::Image& onImage);

    bool getToggleState() const noexcept { return state; }
    /* Repaints on a real change and sends no event. */
    void setToggleState (bool on);

    /* A zero width or height in `area` stands for the component's own, and a null font keeps the
       present one. */
    void setLabel (juce::Rectangle<int> area, int justification, const juce::Font* font, juce::Colour colour, float size, const juce::String& text);
    /* Switches the label from its single colour to these four. */
    void setLabelColours (juce::Colour off, juce::Colour over, juce::Colour down, juce::Colour on);
    void setKeyToggles (bool arrowKeys, bool space, bool enter);
    void setButtonShown (bool shown);
    /* With one button accepted, presses of the others are ignored before they can reach the
       label's press colour. */
    void setAcceptedButtons (bool left, bool right);
    /* Leaves the present alpha alone; the setting counts from the next change of enablement. */
    void setUseAlpha (bool use) noexcept { useAlpha = use; }

    juce::Rectangle<int> getButtonRect() const noexcept { return buttonRect; }
    juce::Rectangle<int> getLabelRect() const noexcept { return label.area; }
    const juce::String& getLabelText() const noexcept { return label.text; }

    /** The label's colour in the current state. */
    juce::Colour getCurrentLabelColour() const;

    juce::int32 getRawValue() override { return state ? 1 : 0; }
    float getFloatValue() override { return state ? 1.0f : 0.0f; }
    /* The raw value alone decides the state; the other two arguments are not used. */
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    bool isOwnMouseEvent (const juce::MouseEvent& event) override;
    void displayTextChanged() override;
    void stateChanged() override { repaint(); }
    void appearanceChanged() override { repaint(); }
    void applyScale (bool apply) override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

private:
    /* What paint needs for the text. `colour` applies while useStateColours is false, the four
       state colours once it is true. */
    struct LabelStyle
    {
        juce::Rectangle<int> area;
        int justification = juce::Justification::centred;
        juce::Font font;
        juce::Colour colour { 0xFF000000 };
        float size = 12.0f;
        juce::String text;
        bool useStateColours = false;
        juce::Colour off { 0xFF000000 }, over { 0xFF000000 }, down { 0xFF000000 }, on { 0xFF000000 };
    };

    bool accepts (const juce::MouseEvent& event) const;
    void handleClick (bool hit, bool right, bool isDouble);
    void flip();
    void repaintIfLabelFollowsState();

    bool mouseOver = false;
    /* Set by an accepted press and cleared by an accepted release, so a release without such a
       press does nothing. */
    bool buttonDown = false;
    bool state = false;
    /* In the component's coordinates; both the target of the image and the area in which a left
       click flips. */
    juce::Rectangle<int> buttonRect;
    juce::Image offImage, onImage;
    bool buttonShown = true;
    bool acceptsLeft = true, acceptsRight = true;
    bool arrowKeysToggle = true, spaceToggles = true, enterToggles = true;
    bool useAlpha = true;
    LabelStyle label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBToggleButton)
};
