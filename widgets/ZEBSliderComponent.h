#pragma once

#include "widgets/ValueReadoutSettings.h"
#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VortanReadout;
class ZEBSliderButton;

/** A linear parameter control: a thumb moves along a straight track over a
    background picture, and an optional readout shows and edits the value.
    It reports what the user does through its binding (1 focus or readout
    press, 3 toggle request, 4 moved, 5 to 8 steps, 9 double click, 10 typed
    value, 13 right click) and takes device values through it; the thumb
    moves by the user only while it is dragged or pressed. Positions are
    normalised 0..1 along the track; with a step count the thumb snaps to the
    step grid. Message thread only. */
class ZEBSliderComponent : public juce::Component,
                           public juce::ChangeListener,
                           public ZEBEffectParam_Impl,
                           public ZEBResizableComponent
{
public:
    ZEBSliderComponent (juce::Rectangle<int> boundsWithUnit,
                        juce::Rectangle<int> boundsWithoutUnit,
                        int backgroundX,
                        int backgroundY,
                        int thumbX,
                        int thumbY,
                        int trackStart,
                        int trackEnd,
                        const juce::String& thumbTooltip,
                        const juce::Image& background,
                        const juce::Image& thumb,
                        const juce::Image& pressedThumb);
    ~ZEBSliderComponent() override;

    void createThumb();
    void createValueReadout (const ValueReadoutSettings& settings);

    void setValue (float position, const juce::String& text);
    void setValueText (const juce::String& text);
    void setFloatValue (float newValue) noexcept { value = newValue; }
    void setThumbPosition (float position);
    float getThumbPosition() const;
    bool moveThumbTo (int pixel);
    float quantisePosition (float position) const;
    float getStepSize() const;
    void getTrackRange (int& start, int& end) const;
    void getPointerRange (int& start, int& end) const;
    int getGrabOffset() const;

    void setStepCount (juce::uint8 steps) noexcept { stepCount = steps; }

    /** A press at a point in slider coordinates, from the slider or from its thumb. */
    void handleMouseDownAt (const juce::MouseEvent& event);
    /** The thumb was dragged to, or released at, a point in slider coordinates. */
    void thumbDragged (juce::Point<int> pointer);

    ZEBSliderButton* getThumb() const noexcept { return thumbButton.get(); }
    VortanReadout* getReadout() const noexcept { return readout.get(); }
    juce::Rectangle<int> getBackgroundRect() const noexcept { return background.area; }

    void cancelTextEntry() override;
    bool isTextEntryActive() override;
    juce::int32 getRawValue() override;
    float getFloatValue() override { return value; }
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    bool isOwnMouseEvent (const juce::MouseEvent& event) override;
    void stateChanged() override { repaint(); }
    void appearanceChanged() override { repaint(); }
    void displayTextChanged() override { repaint(); }
    void unitChanged() override;
    void rangeChanged() override;
    void applyScale (bool apply) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    struct Picture
    {
        juce::Image image;
        juce::Rectangle<int> area;
    };

    static Picture placePicture (const juce::Image& image, int x, int y);
    bool thumbIsDragging() const;
    void drawPicture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area) const;

    bool vertical = false;
    juce::uint8 stepCount = 0;
    juce::Rectangle<int> sizeWithoutUnit, sizeWithUnit;
    float value = 0.0f;
    int trackStart, trackEnd;
    int pointerRangeStart = -1, pointerRangeEnd = -1;
    juce::String thumbTooltip;
    juce::Rectangle<int> nameBox;
    int nameJustification = juce::Justification::centred;
    juce::Font nameFont;
    float nameFontSize = 12.0f;
    juce::Colour nameTextColour { 0xFFFFFFFF };
    juce::Colour nameBoxColour { 0x00000000 };
    std::unique_ptr<ZEBSliderButton> thumbButton;
    std::unique_ptr<VortanReadout> readout;
    Picture background, overlay, thumb, pressedThumb, toggledOn, toggledOff;
    juce::Rectangle<int> toggleRect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBSliderComponent)
};
