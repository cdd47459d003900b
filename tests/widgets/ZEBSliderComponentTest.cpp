/*
 * Drives a ZEBSliderComponent with simulated mouse, wheel and key input and checks where the thumb
 * lands, what value the slider gives and which ZEBEffectParam codes it reports. The Slider fixture
 * puts the slider in a parent that counts wheel moves, inside a test window, with an EventRecorder
 * attached. Tests name points in slider coordinates, at() turns them into window coordinates, and
 * the recorder is waited on before its codes are read. Tables whose cases send input or change
 * settings build a fresh fixture per case, so nothing carries over.
 */
#include "widgets/ZEBSliderComponent.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBSliderButton.h"

#include <gtest/gtest.h>

namespace
{
juce::Image plainImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

ValueReadoutSettings readoutSettings()
{
    ValueReadoutSettings settings;
    settings.bounds = { 150, 4, 60, 20 };
    settings.fontSize = 13.0f;
    settings.textColour = juce::Colour (0xFFD8D8D8);
    return settings;
}

struct WheelCatcher : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// A level slider: a 130 x 20 groove at (0, 4), a 20 x 28 thumb travelling from x = 10 to 110.
struct Slider
{
    Slider()
    {
        parent.setBounds (0, 0, 400, 200);
        parent.addAndMakeVisible (slider);
        window.add (parent);
        window.focus (slider); // a click then reports only itself
    }

    juce::Point<int> at (int x, int y) { return window.toWindow (slider, { x, y }); }
    // Left edge in slider coordinates: 10 is position 0.0, 110 is 1.0, and one pixel is 0.01 of
    // the travel.
    int thumbX() const { return slider.getThumb()->getX(); }

    // Members are built in this order and destroyed in reverse: the recorder goes before the
    // slider it refers to, and the slider before its parent and the window.
    WidgetTestWindow window;
    WheelCatcher parent;
    // The first rectangle is the size for unit 1, the second the one for unit 0, in which the
    // slider starts.
    ZEBSliderComponent slider { { 20, 40, 240, 54 }, { 20, 40, 220, 40 }, 0, 4, 10, 0, 10, 110, "Level", plainImage (juce::Colour (0xFF141517), 130, 20), plainImage (juce::Colour (0xFF34373C), 20, 28), plainImage (juce::Colour (0xFF2A2C30), 20, 28) };
    EventRecorder events { slider };
};
} // namespace

TEST (ZEBSliderComponent, PressPutsTheThumbsGrabPointUnderThePointer)
{
    // The thumb is held at its middle, 10 pixels from its left edge: a press at 70 gives 70 - 10 =
    // 60, which is (60 - 10) / 100 = 0.5. A press at 5 would give -5 and is held at 10; one at 125
    // would give 115 and is held at 110.
    const struct
    {
        int pointerX;
        int thumbX;
        float position;
    } cases[] = {
        { 70, 60, 0.5f },
        { 5, 10, 0.0f },
        { 19, 10, 0.0f },
        { 125, 110, 1.0f },
        { 129, 110, 1.0f },
    };

    for (const auto& c : cases)
    {
        Slider s;
        // Parks the thumb at the far end first, so the press lands on the bare groove and the
        // thumb has to move even when an end position is expected.
        s.slider.setThumbPosition (c.pointerX > 60 ? 0.0f : 1.0f);
        s.window.click (s.at (c.pointerX, 12));
        EXPECT_EQ (s.thumbX(), c.thumbX) << c.pointerX;
        EXPECT_FLOAT_EQ (s.slider.getThumbPosition(), c.position) << c.pointerX;
        EXPECT_TRUE (s.events.waitFor (1)) << c.pointerX;
        EXPECT_EQ (s.events.codes.front(), ZEBEffectParam::valueDragged) << c.pointerX;
    }
}

TEST (ZEBSliderComponent, PressOutsideTheTrackAndThumbMovesNothing)
{
    Slider s;
    s.window.click (s.at (140, 35)); // right of the groove, below the readout's place
    EXPECT_TRUE (s.events.waitFor (0));
    EXPECT_EQ (s.thumbX(), 10);
}

TEST (ZEBSliderComponent, StepsSnapToTheirGrid)
{
    Slider s;
    s.slider.setStepCount (5);
    // Five steps split the travel into five equal bands instead of choosing the nearest grid
    // point. 0.61 is closer to 0.5 than to 0.75, yet it lies past 0.6, in the fourth band, and
    // gives 0.75. The edge 0.2 still belongs to the first band.
    const struct
    {
        float position, snapped;
    } cases[] = { { 0.5f, 0.5f }, { 0.59f, 0.5f }, { 0.61f, 0.75f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 0.2f, 0.0f }, { 1.7f, 1.0f }, { -1.0f, 0.0f } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (s.slider.quantisePosition (c.position), c.snapped) << c.position;

    s.slider.setStepCount (1);
    EXPECT_FLOAT_EQ (s.slider.quantisePosition (0.9f), 0.0f);
    s.slider.setStepCount (0);
    EXPECT_FLOAT_EQ (s.slider.quantisePosition (0.37f), 0.37f);

    s.slider.setStepCount (5);
    // The press asks for thumb x = 79 - 10 = 69, or 0.59, which snaps to 0.5 and so to x = 60.
    s.window.click (s.at (20 + 59, 12)); // 0.59 of the way
    EXPECT_EQ (s.thumbX(), 60);
}

TEST (ZEBSliderComponent, DeviceValueIsClampedToMidiRangeAndWaitsForTheDrag)
{
    Slider s;
    s.slider.createValueReadout (readoutSettings());
    // 200 is above the MIDI limit of 127, so the thumb stops at its end; the float value follows
    // the text, not the number.
    s.slider.setDeviceValue (0, 200, "+6.0");
    EXPECT_EQ (s.thumbX(), 110);
    EXPECT_FLOAT_EQ (s.slider.getFloatValue(), 6.0f);

    s.window.press (s.at (110 + 10, 12));
    s.window.dragTo (s.at (80, 12));
    EXPECT_TRUE (s.slider.getThumb()->isDragging());
    // During a drag the device's text reaches the readout at once, but the thumb stays under the
    // pointer at 80 - 10 = 70. The same value sent after the release does move it.
    s.slider.setDeviceValue (0, 0, "-60.0");
    EXPECT_EQ (s.thumbX(), 70);
    EXPECT_EQ (s.slider.getReadout()->getText(), "-60.0");
    s.window.release (s.at (80, 12));
    EXPECT_FALSE (s.slider.getThumb()->isDragging());
    EXPECT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.events.codes.front(), ZEBEffectParam::valueDragged);

    s.slider.setDeviceValue (0, 0, "-60.0");
    EXPECT_EQ (s.thumbX(), 10);
}

TEST (ZEBSliderComponent, RawValueMapsTheWholeRange)
{
    // In mode 1 without steps the result is rangeMin + position * (rangeMax - rangeMin): -12 + 0.5
    // * 24 = 0. With steps it is rangeMin plus the step index, so 2..10 with five steps ends at 2
    // + 4 = 6, not at 10.
    const struct
    {
        int mode;
        float rangeMin, rangeMax;
        int steps;
        float position;
        int raw;
    } cases[] = {
        { 0, 0.0f, 0.0f, 0, 1.0f, 65534 },
        { 1, 0.0f, 10.0f, 0, 1.0f, 10 },
        { 1, -12.0f, 12.0f, 0, 0.5f, 0 },
        { 1, -12.0f, 12.0f, 0, 0.0f, -12 },
        { 1, 0.0f, 4.0f, 5, 0.75f, 3 },
        { 1, 2.0f, 10.0f, 5, 1.0f, 6 },
    };

    for (const auto& c : cases)
    {
        Slider s;
        s.slider.rawValueMode = c.mode;
        s.slider.rangeMin = c.rangeMin;
        s.slider.rangeMax = c.rangeMax;
        s.slider.setStepCount ((juce::uint8) c.steps);
        s.slider.setThumbPosition (c.position);
        EXPECT_EQ (s.slider.getRawValue(), c.raw) << c.rangeMin << ".." << c.rangeMax << " steps " << c.steps;
    }
}

TEST (ZEBSliderComponent, RightAndDoubleClicks)
{
    // A right click becomes a toggle request only if both flags are set. The double click's first
    // press moves the thumb from 10 to 60 and reports valueDragged; the second adds doubleClicked
    // and no further drag.
    const struct
    {
        bool togglable, rightClickToggles, right, twice;
        std::vector<int> events;
    } cases[] = {
        { true, true, true, false, { ZEBEffectParam::toggleRequest } },
        { true, false, true, false, { ZEBEffectParam::rightClicked } },
        { false, true, true, false, { ZEBEffectParam::rightClicked } },
        { false, true, false, true, { ZEBEffectParam::valueDragged, ZEBEffectParam::doubleClicked } },
    };

    for (const auto& c : cases)
    {
        Slider s;
        s.slider.togglable = c.togglable;
        s.slider.rightClickToggles = c.rightClickToggles;
        const auto where = s.at (70, 12);
        if (c.twice)
            s.window.doubleClick (where);
        else
            s.window.click (where, c.right ? WidgetTestWindow::right : WidgetTestWindow::left);
        EXPECT_TRUE (s.events.waitFor (c.events.size()));
        EXPECT_EQ (s.events.codes, c.events);
    }
}

TEST (ZEBSliderComponent, WheelStepsVerticallyAndAlwaysReachesTheParent)
{
    // Only the vertical delta makes a step, and wheelReversed swaps its direction; a horizontal
    // move reports nothing, yet the parent still gets it.
    const struct
    {
        float dx, dy;
        bool reversed;
        std::vector<int> events;
    } cases[] = {
        { 0.0f, 0.3f, false, { ZEBEffectParam::stepUpSmall } },
        { 0.0f, -0.3f, false, { ZEBEffectParam::stepDownSmall } },
        { 0.0f, 0.3f, true, { ZEBEffectParam::stepDownSmall } },
        { 0.3f, 0.0f, false, {} },
        { -0.3f, 0.0f, true, {} },
    };

    for (const auto& c : cases)
    {
        Slider s;
        s.slider.wheelReversed = c.reversed;
        s.window.wheel (s.at (70, 12), c.dx, c.dy);
        EXPECT_TRUE (s.events.waitFor (c.events.size()));
        EXPECT_EQ (s.events.codes, c.events);
        EXPECT_EQ (s.parent.wheels, 1);
    }
}

TEST (ZEBSliderComponent, KeysStepAndOpenTheReadout)
{
    Slider s;
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (s.events.waitFor (1));
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE (s.events.waitFor (2));
    EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::stepUpSmall, ZEBEffectParam::stepDownLarge }));

    EXPECT_FALSE (s.window.key (juce::KeyPress (juce::KeyPress::returnKey))) << "no readout to open";
    s.slider.createValueReadout (readoutSettings());
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (s.slider.isTextEntryActive());
}

TEST (ZEBSliderComponent, ClickOnTheThumbLeavesTheKeysWithTheSlider)
{
    Slider s;
    // Undoes the fixture's focus, so the click has to bring it back and reports pressed. The click
    // hits the middle of the thumb and moves nothing, and focus must end on the slider, not on the
    // thumb.
    juce::Component::unfocusAllComponents();
    s.window.click (s.at (20, 12)); // on the thumb at the track's start
    EXPECT_TRUE (s.slider.hasKeyboardFocus (false));
    ASSERT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.events.codes.front(), ZEBEffectParam::pressed);

    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::upKey)));
    ASSERT_TRUE (s.events.waitFor (2));
    EXPECT_EQ (s.events.codes.back(), ZEBEffectParam::stepUpSmall);
}

TEST (ZEBSliderComponent, TypedValueBecomesTheSlidersValue)
{
    Slider s;
    s.slider.createValueReadout (readoutSettings());
    s.slider.hasRange = true;
    s.slider.rangeMin = -60.0f;
    s.slider.rangeMax = 6.0f;
    s.slider.rangeChanged();
    s.slider.setValue (0.5f, "-3.0");

    s.window.click (s.window.centreOf (*s.slider.getReadout()));
    EXPECT_TRUE (s.events.waitFor (1));
    // -70 lies below rangeMin, so the entry is accepted but held at -60.
    s.window.type ("-70");
    s.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (s.events.waitFor (2));
    EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::pressed, ZEBEffectParam::valueTyped }));
    EXPECT_FLOAT_EQ (s.slider.getFloatValue(), -60.0f);
}

TEST (ZEBSliderComponent, UnitSwitchesBetweenItsTwoSizes)
{
    Slider s;
    EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (20, 40, 220, 40));
    s.slider.setUnit (1);
    EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (20, 40, 240, 54));
    s.slider.setUnit (0);
    EXPECT_EQ (s.slider.getBounds(), juce::Rectangle<int> (20, 40, 220, 40));
}
