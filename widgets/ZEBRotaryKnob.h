#pragma once

#include "widgets/ValueReadoutSettings.h"
#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VortanReadout;
class ZEBLabelComponent;
class ZEBDrawableButton;

/** A rotary control bound to one parameter. It draws a background picture and
    a knob top that turns with the value through ±2.4 rad about 12 o'clock, is
    turned by dragging (linear or circular), shows its value in a child readout
    the user may type into and its name in a child label.

    Every user action is reported as an event code through the binding; the
    knob moves itself only while it is dragged. The owner changes the parameter
    and writes the position and text back with setValue. Message thread only. */
class ZEBRotaryKnob : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public juce::SettableTooltipClient,
                      public ZEBEffectParam_Impl,
                      public ZEBResizableComponent
{
public:
    enum class DragMode
    {
        linear = 0,
        circular = 1
    };

    static constexpr float minimumAngle = -2.4f;
    static constexpr float maximumAngle = 2.4f;

    ZEBRotaryKnob (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Image& knobTop, int backgroundX, int backgroundY, int knobTopX, int knobTopY);
    ~ZEBRotaryKnob() override;

    virtual void createValueReadout (const ValueReadoutSettings& settings);
    virtual void createValueReadout (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Font* font, float fontSize, juce::Colour textColour, int justification, juce::Rectangle<int> textRect, float minimumHorizontalScale);
    void createNameLabel (juce::Rectangle<int> area, int justification, juce::Typeface::Ptr typeface, juce::Colour colour, float fontSize);

    void setValue (float position, const juce::String& text);
    void setValueText (const juce::String& text);
    void setPosition (float position);
    float getNormalisedValue() const;
    float getAngle() const noexcept { return currentAngle; }
    bool isDragging() const noexcept { return dragging; }

    void setLinearDrag() noexcept { dragMode = DragMode::linear; }
    void setDragMode (DragMode mode) noexcept { dragMode = mode; }
    void setTextEntryAllowed (bool allowed) noexcept { textEntryAllowed = allowed; }
    void setHideTopWhenDisabled (bool hide);
    void setReadoutFollowsAlpha (bool follows, float alpha);
    /** While set, a value text beginning with the character disables the knob and any other text enables it. */
    void setDisableCharacter (bool use, juce::juce_wchar character);
    bool showTextEntry();

    /** The secondary button (a switch beside the knob); the knob owns it. */
    void setSecondaryButton (std::unique_ptr<ZEBDrawableButton> button);
    ZEBDrawableButton* getButton() const noexcept { return button.get(); }
    VortanReadout* getReadout() const noexcept { return readout.get(); }
    ZEBLabelComponent* getNameLabel() const noexcept { return nameLabel.get(); }
    juce::Rectangle<int> getKnobRect() const noexcept { return knobRect; }

    void cancelTextEntry() override;
    bool isTextEntryActive() override;
    juce::int32 getRawValue() override;
    juce::int32 getSecondaryValue() override;
    float getFloatValue() override;
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void setSecondaryValue (juce::uint16 value) override;
    ZEBEffectParam* getSecondaryControl() override;
    juce::Component* getLabelComponent() override;
    void stateChanged() override { repaint(); }
    void appearanceChanged() override { repaint(); }
    void unitChanged() override;
    void rangeChanged() override;
    void displayTextChanged() override;
    void applyScale (bool apply) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* source) override;

private:
    void setAngle (float angle);
    void applyDisableRule (const juce::String& text);
    float angleFromPointer (juce::Point<int> pointer, DragMode mode) const;

    std::unique_ptr<juce::Drawable> backgroundDrawable;
    juce::Rectangle<int> backgroundPlacement;
    std::unique_ptr<juce::Drawable> knobTopDrawable;
    juce::Rectangle<int> knobRect;
    bool disableRuleOn = false;
    juce::juce_wchar disableCharacter = 0;
    std::unique_ptr<VortanReadout> readout;
    std::unique_ptr<ZEBLabelComponent> nameLabel;
    std::unique_ptr<ZEBDrawableButton> button;
    bool textEntryAllowed = true;
    bool readoutFollowsAlpha = false;
    float readoutAlpha;
    juce::Point<int> lastDragPoint;
    float currentAngle = 0.0f;
    float angleAtLastChange = 0.0f;
    bool dragging = false;
    DragMode dragMode = DragMode::linear;
    bool hideTopWhenDisabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBRotaryKnob)
};
