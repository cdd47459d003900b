#pragma once

#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZEBSliderComponent;

/** The thumb of a slider: a picture button that the user drags along the
    slider's track. It moves only through its slider, which it tells about
    presses, drag steps and the release. Message thread only. */
class ZEBSliderButton : public juce::DrawableButton,
                        public ZEBResizableComponent
{
public:
    ZEBSliderButton (ZEBSliderComponent& owner, bool vertical, const juce::Image& thumb, const juce::Image& pressedThumb);

    void setThumbImages (const juce::Image& thumb, const juce::Image& pressedThumb);

    /** Where along the track the pointer holds the thumb: the axis's grab
        override when set, else half the thumb's size along the track. */
    int getGrabOffset() const;
    void setGrabOverride (int x, int y) noexcept;
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void applyScale (bool apply) override;

private:
    ZEBSliderComponent& slider;
    bool vertical;
    bool dragging = false;
    int grabOverrideX = -1, grabOverrideY = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBSliderButton)
};
