/*
 * Plays mouse, wheel and key input to a complete knob control and checks its angle, its readout
 * and the events it reports. A position from 0 to 1 maps to an angle from -2.4 to 2.4, with 0.5
 * upright at 0. User input changes the angle or opens the text entry and is reported through
 * events, which a recorder collects while the message loop runs; values set by code move the knob
 * unless it is being dragged or held. The last tests replace parts of the control and read its
 * settings from a skin.
 */
#include "widgets/ZEBRotaryKnob.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"

#include <gtest/gtest.h>

namespace
{
// One flat, opaque colour per image lets a single pixel tell which layer is on top.
juce::Image plainImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Hears the wheel events that a widget passes on to its parent.
struct WheelCatcher : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// A 60 x 90 knob control: a 48 px knob at (6, 4), its name label below and its value field under that.
struct Knob
{
    Knob()
    {
        parent.setBounds (0, 0, 300, 300);
        parent.addAndMakeVisible (knob);
        knob.createNameLabel ({ 0, 54, 60, 16 }, juce::Justification::centred, nullptr, juce::Colour (0xFFD8D8D8), 13.0f);
        knob.createValueReadout ({ 4, 70, 52, 18 }, {}, nullptr, 13.0f, juce::Colour (0xFFD8D8D8), juce::Justification::centred, {}, 1.0f);
        // Set after the name label has been created, so the text has a label to appear in.
        knob.setDisplayText ("Level");
        window.add (parent);
        window.focus (knob); // a click then reports only itself
    }

    juce::Point<int> at (int x, int y) { return window.toWindow (knob, { x, y }); }
    // The knob image is 48 px wide and high at (6, 4), so its middle is (6 + 24, 4 + 24) = (30,
    // 28). This isn't the middle of the control, which is (30, 45).
    juce::Point<int> knobCentre() { return at (30, 28); }

    // Destruction runs from the bottom up, so the recorder goes before the knob, the knob before
    // its parent, and the window last.
    WidgetTestWindow window;
    WheelCatcher parent;
    ZEBRotaryKnob knob { { 40, 160, 60, 90 }, plainImage (juce::Colour (0xFF141517), 48, 48), plainImage (juce::Colour (0xFF34373C), 48, 48), 6, 4, 6, 4 };
    EventRecorder events { knob };
};
} // namespace

// Dragging 120 px upwards gives 120 x 1.5 / 180 = 1.0. With ctrl a pixel counts 0.1 instead of
// 1.5, so the same way gives about 0.067.
TEST (ZEBRotaryKnob, LinearDragTurnsOneAndAHalfDegreesPerPixel)
{
    const struct
    {
        int modifierKeys;
        float turn;
    } cases[] = {
        { 0, 1.0f },
        { WidgetTestWindow::ctrl, 120.0f * 0.1f / 180.0f },
    };

    for (const auto& c : cases)
    {
        Knob k;
        const auto start = k.knobCentre();
        k.window.press (start, WidgetTestWindow::left | c.modifierKeys);
        // Twelve moves of 10 px must add up to the same angle as one move of 120 px, so no step
        // may lose a fraction. They are expected to end in a single event.
        for (int step = 1; step <= 12; ++step)
            k.window.dragTo (start.translated (0, -10 * step));
        EXPECT_NEAR (k.knob.getAngle(), c.turn, 1e-4f) << c.modifierKeys;
        k.window.release (start.translated (0, -120));

        EXPECT_TRUE (k.events.waitFor (1));
        EXPECT_EQ (k.events.codes.front(), ZEBEffectParam::valueDragged);
        EXPECT_FALSE (k.knob.isDragging());
    }
}

TEST (ZEBRotaryKnob, DragStopsAtTheEndAndTurnsBackFromWhereItStopped)
{
    Knob k;
    const auto start = k.knobCentre();
    k.window.press (start);
    k.window.dragTo (start.translated (300, 0)); // 2.5 rad asked, 2.4 given
    EXPECT_FLOAT_EQ (k.knob.getAngle(), ZEBRotaryKnob::maximumAngle);
    EXPECT_TRUE (k.events.waitFor (1));

    // Another 60 px beyond the end change nothing, so the event count stays at 1.
    k.window.dragTo (start.translated (360, 0));
    EXPECT_TRUE (k.events.waitFor (1)) << "no event while held at the end";

    // The way back is counted from x 300, where the knob reached its end, not from the furthest
    // point at 360. The 20 px give 20 x 1.5 / 180 = 0.167, so the angle is about 2.233. Counting
    // from the press instead would give 280 x 1.5 / 180 = 2.333.
    k.window.dragTo (start.translated (280, 0));
    EXPECT_NEAR (k.knob.getAngle(), ZEBRotaryKnob::maximumAngle - 20 * 1.5f / 180.0f, 1e-4f);
    EXPECT_TRUE (k.events.waitFor (2));
    k.window.release (start.translated (280, 0));
}

TEST (ZEBRotaryKnob, CircularDragFollowsThePointerAndHoldsStillAtTheCentre)
{
    Knob k;
    k.knob.setDragMode (ZEBRotaryKnob::DragMode::circular);
    const auto centre = k.at (30, 45); // the control's centre, which the circular drag turns about
    // Straight above the centre, which is angle 0 for the circular drag.
    k.window.press (k.at (30, 10));
    k.window.dragTo (centre.translated (30, 0)); // 3 o'clock
    EXPECT_NEAR (k.knob.getAngle(), juce::MathConstants<float>::halfPi, 1e-3f);

    // About 4 px from the centre a tiny movement would swing the direction widely: this point
    // alone would mean 135 degrees. Inside the dead zone the last angle is kept instead.
    k.window.dragTo (centre.translated (3, 3)); // inside the dead zone
    EXPECT_NEAR (k.knob.getAngle(), juce::MathConstants<float>::halfPi, 1e-3f);
    k.window.release (centre);
    EXPECT_TRUE (k.events.waitFor (1));

    // Alt swaps the mode for the drag: a circular knob drags linearly.
    k.window.press (k.knobCentre(), WidgetTestWindow::left | WidgetTestWindow::alt);
    // 12 px upwards add 12 x 1.5 / 180 = 0.1 to the angle left by the first drag. Following the
    // pointer around the centre would give a quite different angle.
    k.window.dragTo (k.knobCentre().translated (0, -12));
    EXPECT_NEAR (k.knob.getAngle(), juce::MathConstants<float>::halfPi + 0.1f, 1e-3f);
    k.window.release (k.knobCentre());
}

// Positions beyond 0 and 1 end at the limits, so 1.5 gives 2.4 and -1 gives -2.4. The text is
// shown exactly as passed, whatever the position was clamped to.
TEST (ZEBRotaryKnob, SetValueClampsAndWaitsForTheDragToEnd)
{
    Knob k;
    k.knob.setValue (1.5f, "12.0");
    EXPECT_FLOAT_EQ (k.knob.getAngle(), 2.4f);
    EXPECT_EQ (k.knob.getReadout()->getText(), "12.0");

    k.knob.setValue (-1.0f, "-12.0");
    EXPECT_FLOAT_EQ (k.knob.getAngle(), -2.4f);

    k.window.press (k.knobCentre());
    // During a drag the user's hand decides the angle, so just the text follows. The position
    // isn't caught up on release either: the angle is still -2.4 in the next check, not the 0 that
    // 0.5 would give.
    k.knob.setValue (0.5f, "0.0");
    EXPECT_FLOAT_EQ (k.knob.getAngle(), -2.4f);
    EXPECT_EQ (k.knob.getReadout()->getText(), "0.0");
    k.window.release (k.knobCentre());

    // holdPosition blocks device values even without a drag. Once it is cleared, the identical
    // call moves the knob to its upper end.
    k.knob.holdPosition = true;
    k.knob.setDeviceValue (0, 200, "12.0");
    EXPECT_FLOAT_EQ (k.knob.getAngle(), -2.4f);
    k.knob.holdPosition = false;
    k.knob.setDeviceValue (0, 200, "12.0");
    EXPECT_FLOAT_EQ (k.knob.getAngle(), 2.4f);
}

// Mode 0 spreads the position over 0 to 65534. Mode 1 uses the range, so 0.5 between -12 and 12
// gives -12 + 0.5 x 24 = 0. When both limits are 0 there is no range to use, and mode 1 falls back
// to the scale of mode 0.
TEST (ZEBRotaryKnob, RawValueMapsTheWholeRange)
{
    const struct
    {
        int mode;
        float rangeMin, rangeMax, position;
        int raw;
    } cases[] = {
        { 0, 0.0f, 0.0f, 1.0f, 65534 },
        { 0, 0.0f, 0.0f, 0.5f, 32767 },
        { 1, 0.0f, 0.0f, 1.0f, 65534 },
        { 1, -12.0f, 12.0f, 0.5f, 0 },
        { 1, -12.0f, 12.0f, 1.0f, 12 },
        { 1, -12.0f, 12.0f, 0.0f, -12 },
        { 1, 0.0f, 10.0f, 1.0f, 10 },
        { 1, 0.0f, 10.0f, 0.0f, 0 },
        { 1, 20.0f, 20000.0f, 1.0f, 20000 },
    };

    for (const auto& c : cases)
    {
        // Empty images and no window are enough here, since nothing is drawn.
        ZEBRotaryKnob knob ({ 0, 0, 48, 48 }, {}, {}, 0, 0, 0, 0);
        knob.rawValueMode = c.mode;
        knob.rangeMin = c.rangeMin;
        knob.rangeMax = c.rangeMax;
        knob.setPosition (c.position);
        EXPECT_EQ (knob.getRawValue(), c.raw) << c.rangeMin << ".." << c.rangeMax << " at " << c.position;
    }
}

// A right click becomes a toggle request only if the knob is togglable and clicks may toggle it.
// On the name, the first press reports itself and a second one adds the double click; on the knob,
// a press without movement reports nothing. With ctrl, a double click opens the text entry and
// sends no event.
TEST (ZEBRotaryKnob, PressesByButtonAndPlace)
{
    const struct
    {
        const char* name;
        bool togglable, rightClickToggles;
        bool right, onLabel, twice;
        int modifierKeys;
        std::vector<int> events;
        bool opensEntry;
    } cases[] = {
        { "right click", false, true, true, false, false, 0, { ZEBEffectParam::rightClicked }, false },
        { "right click, togglable", true, true, true, false, false, 0, { ZEBEffectParam::toggleRequest }, false },
        { "right click, togglable but not by clicks", true, false, true, false, false, 0, { ZEBEffectParam::rightClicked }, false },
        { "click on the name", false, true, false, true, false, 0, { ZEBEffectParam::pressed }, false },
        { "double click on the name", false, true, false, true, true, 0, { ZEBEffectParam::pressed, ZEBEffectParam::doubleClicked }, false },
        { "double click on the knob", false, true, false, false, true, 0, { ZEBEffectParam::doubleClicked }, false },
        { "double click with ctrl", false, true, false, false, true, WidgetTestWindow::ctrl, {}, true },
    };

    for (const auto& c : cases)
    {
        Knob k;
        k.knob.togglable = c.togglable;
        k.knob.rightClickToggles = c.rightClickToggles;
        // The name label covers y 54 to 70, so (30, 62) is in its middle.
        const auto where = c.onLabel ? k.at (30, 62) : k.knobCentre();
        const auto buttons = (c.right ? WidgetTestWindow::right : WidgetTestWindow::left) | c.modifierKeys;

        if (c.twice)
            k.window.doubleClick (where, buttons);
        else
            k.window.click (where, buttons);

        // An empty list waits for 0 events, so the last case also checks that none is sent.
        EXPECT_TRUE (k.events.waitFor (c.events.size())) << c.name;
        EXPECT_EQ (k.events.codes, c.events) << c.name;
        EXPECT_EQ (k.knob.isTextEntryActive(), c.opensEntry) << c.name;
        // Pressing without moving must leave the knob where it was.
        EXPECT_FLOAT_EQ (k.knob.getAngle(), 0.0f) << c.name;
    }
}

// The sign of the vertical movement, turned round by wheelReversed, picks the direction, and ctrl
// picks the large step. Sideways movement, a wheel that is switched off and a disabled knob give
// no step. The parent gets the event in all these cases, so a surrounding view can still scroll.
TEST (ZEBRotaryKnob, WheelStepsVerticallyAndAlwaysReachesTheParent)
{
    const struct
    {
        const char* name;
        float dx, dy;
        bool reversed, enabled, knobEnabled;
        int modifierKeys;
        std::vector<int> events;
    } cases[] = {
        { "up", 0.0f, 0.5f, false, true, true, 0, { ZEBEffectParam::stepUpSmall } },
        { "down", 0.0f, -0.5f, false, true, true, 0, { ZEBEffectParam::stepDownSmall } },
        { "down, reversed", 0.0f, -0.5f, true, true, true, 0, { ZEBEffectParam::stepUpSmall } },
        { "up with ctrl", 0.0f, 0.5f, false, true, true, WidgetTestWindow::ctrl, { ZEBEffectParam::stepUpLarge } },
        { "sideways", 0.5f, 0.0f, false, true, true, 0, {} },
        { "wheel switched off", 0.0f, 0.5f, false, false, true, 0, {} },
        { "knob disabled", 0.0f, 0.5f, false, true, false, 0, {} },
    };

    for (const auto& c : cases)
    {
        Knob k;
        k.knob.wheelReversed = c.reversed;
        k.knob.wheelEnabled = c.enabled;
        k.knob.setEnabled (c.knobEnabled);
        k.window.moveTo (k.knobCentre(), c.modifierKeys);
        k.window.wheel (k.knobCentre(), c.dx, c.dy);
        EXPECT_TRUE (k.events.waitFor (c.events.size())) << c.name;
        EXPECT_EQ (k.events.codes, c.events) << c.name;
        EXPECT_EQ (k.parent.wheels, 1) << c.name;
        // The current modifiers are global in JUCE, so a ctrl left over from one case would turn
        // the next one's small step into a large one.
        juce::ModifierKeys::currentModifiers = {};
    }
}

TEST (ZEBRotaryKnob, Keys)
{
    // JUCE's command modifier is ctrl on Windows and Linux and the command key on macOS.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const struct
    {
        const char* name;
        juce::KeyPress key;
        bool togglable;
        // The return value matters as much as the event: a key that the knob has no use for must
        // be left to other components. That holds for m when the knob isn't togglable and for g
        // when it has no secondary button.
        bool used;
        std::vector<int> events;
        bool opensEntry;
    } cases[] = {
        { "up", juce::KeyPress (juce::KeyPress::upKey), false, true, { ZEBEffectParam::stepUpSmall }, false },
        { "ctrl+up", juce::KeyPress (juce::KeyPress::upKey, ctrl, 0), false, true, { ZEBEffectParam::stepUpLarge }, false },
        { "down", juce::KeyPress (juce::KeyPress::downKey), false, true, { ZEBEffectParam::stepDownSmall }, false },
        { "m, togglable", juce::KeyPress ('M', {}, 'm'), true, true, { ZEBEffectParam::toggleRequest }, false },
        { "m", juce::KeyPress ('M', {}, 'm'), false, false, {}, false },
        { "g without a button", juce::KeyPress ('G', {}, 'g'), false, false, {}, false },
        { "return", juce::KeyPress (juce::KeyPress::returnKey), false, true, {}, true },
    };

    for (const auto& c : cases)
    {
        Knob k;
        k.knob.togglable = c.togglable;
        EXPECT_EQ (k.window.key (c.key), c.used) << c.name;
        EXPECT_TRUE (k.events.waitFor (c.events.size())) << c.name;
        EXPECT_EQ (k.events.codes, c.events) << c.name;
        EXPECT_EQ (k.knob.isTextEntryActive(), c.opensEntry) << c.name;
    }
}

TEST (ZEBRotaryKnob, DisabledKnobIgnoresTheUserButDrawsItsTop)
{
    Knob k;
    k.knob.setEnabled (false);
    EXPECT_FLOAT_EQ (k.knob.getAlpha(), 0.6f);
    EXPECT_FALSE (k.knob.getReadout()->isEditable());

    // A drag, a right click and a key are tried in turn; 60 px upwards would have turned an
    // enabled knob by 0.5.
    k.window.press (k.knobCentre());
    k.window.dragTo (k.knobCentre().translated (0, -60));
    k.window.release (k.knobCentre().translated (0, -60));
    k.window.click (k.knobCentre(), WidgetTestWindow::right);
    EXPECT_FALSE (k.window.key (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (k.events.waitFor (0));
    EXPECT_FLOAT_EQ (k.knob.getAngle(), 0.0f);

    // The top's colour shows in the middle of the knob, unless it hides when disabled.
    const auto topShown = [&k]
    {
        const auto image = k.knob.createComponentSnapshot (k.knob.getLocalBounds());
        // The background's red is 0x14 and the top's is 0x34, so 0x28 separates them.
        return image.getPixelAt (30, 28).getRed() > 0x28;
    };
    EXPECT_TRUE (topShown());
    k.knob.setHideTopWhenDisabled (true);
    EXPECT_FALSE (topShown());

    // Enabling must undo both effects of disabling, the faded look and the locked readout.
    k.knob.setEnabled (true);
    EXPECT_FLOAT_EQ (k.knob.getAlpha(), 1.0f);
    EXPECT_TRUE (k.knob.getReadout()->isEditable());
}

TEST (ZEBRotaryKnob, TypedValueReachesTheKnobsListener)
{
    Knob k;
    k.knob.hasRange = true;
    k.knob.rangeMin = -12.0f;
    k.knob.rangeMax = 12.0f;
    // The range members are plain fields, so this call comes after they are written, to let the
    // knob take them up.
    k.knob.rangeChanged();
    k.knob.setUnit (1);
    k.knob.setValue (0.5f, "0.0");
    EXPECT_EQ (k.knob.getReadout()->getText(), "0.0 dB");

    k.window.click (k.window.centreOf (*k.knob.getReadout()));
    EXPECT_TRUE (k.events.waitFor (1));
    EXPECT_EQ (k.events.codes.back(), ZEBEffectParam::pressed);
    // The keys typed next need an open editor, so going on without one would make no sense.
    ASSERT_TRUE (k.knob.isTextEntryActive());

    // 40 lies above the range of -12 to 12, so the value that reaches the listener is 12.
    k.window.type ("40");
    k.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (k.events.waitFor (2));
    EXPECT_EQ (k.events.codes.back(), ZEBEffectParam::valueTyped);
    EXPECT_FLOAT_EQ (k.knob.getFloatValue(), 12.0f);
}

// Creating a part a second time must remove the first one, or both would be drawn on top of each
// other. The new name label also takes over the display text set earlier.
TEST (ZEBRotaryKnob, ReplacedPartsLeaveOneOfEach)
{
    Knob k;
    k.knob.createValueReadout ({}, {}, nullptr, 13.0f, {}, 0, {}, 1.0f);
    k.knob.createNameLabel ({}, 0, nullptr, {}, 13.0f);
    int readouts = 0, labels = 0;
    for (auto* child : k.knob.getChildren())
    {
        readouts += dynamic_cast<VortanReadout*> (child) != nullptr ? 1 : 0;
        labels += dynamic_cast<ZEBLabelComponent*> (child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ (readouts, 1);
    EXPECT_EQ (labels, 1);
    EXPECT_EQ (k.knob.getNameLabel()->getBounds(), k.knob.getLocalBounds()) << "an empty rectangle takes the knob's size";
    EXPECT_EQ (k.knob.getNameLabel()->getText(), "Level");
}

TEST (ZEBRotaryKnob, SecondaryButtonReportsItsClicksAndItsState)
{
    Knob k;
    auto button = std::make_unique<ZEBDrawableButton> ("enable", juce::DrawableButton::ImageStretched);
    button->setBounds (44, 0, 16, 16);
    button->setClickingTogglesState (true);
    // Ownership moves to the knob below, so a plain pointer is kept for looking at the button
    // afterwards. It stays valid as long as the knob keeps the button.
    auto* raw = button.get();
    k.knob.setSecondaryButton (std::move (button));

    // The g key was refused without a secondary button; now it presses that button. Clicking
    // toggles its state, hence the value 1.
    EXPECT_TRUE (k.window.key (juce::KeyPress ('G', {}, 'g')));
    EXPECT_TRUE (k.events.waitFor (1));
    EXPECT_EQ (k.events.codes.front(), ZEBEffectParam::secondaryPressed);
    EXPECT_EQ (k.knob.getSecondaryValue(), 1);

    // Setting the value from code changes the button without reporting it, so the event count
    // below is still 1.
    k.knob.setSecondaryValue (0);
    EXPECT_FALSE (raw->getToggleState());
    // The button is compared through its ZEBEffectParam base because that is the type the knob
    // returns; with several base classes the addresses may differ.
    EXPECT_EQ (k.knob.getSecondaryControl(), static_cast<ZEBEffectParam*> (raw));
    EXPECT_TRUE (k.events.waitFor (1));
}

TEST (ZEBRotaryKnob, KnobSettingsFromTheSkin)
{
    TestSkin test ({ { "w14-knob-bg.png", juce::Colour (0xFF141517), 48, 48 }, { "w14-knob-top.png", juce::Colour (0xFF34373C), 40, 40 } });
    const auto element = widgetElement (R"(controlWidth="60" controlHeight="90" background="w14-knob-bg.png" knobTop="w14-knob-top.png" )"
                                        R"(knobPlacementX="6" knobPlacementY="4" knobTopOffsetX="10" knobTopOffsetY="8" fieldPositionX="4" fieldPositionY="70" )"
                                        R"(fieldFont="_BGM.stf" fieldFontColor="FFD8D8D8" fieldFontSize="13" fieldTextRect="0,0,52,18" labelFontSize="12.5")");

    KnobSkinSettings settings;
    // These are filled in before reading, to show that attributes missing from the element leave
    // the record's values alone.
    settings.fieldTextJustify = 33;
    settings.labelTextJustify = 36;
    test.skin.readKnobSettings (element.get(), settings);

    EXPECT_TRUE (settings.valid);
    EXPECT_EQ (settings.controlBounds, juce::Rectangle<int> (0, 0, 60, 90));
    EXPECT_EQ (settings.background.getWidth(), 48);
    EXPECT_EQ (settings.knobTop.getWidth(), 40);
    EXPECT_EQ (settings.knobPlacementX, 6);
    EXPECT_EQ (settings.knobTopOffsetY, 8);
    // The element gives just the position of the field. Its size stays 0 here, and the separate
    // text rectangle doesn't fill it in.
    EXPECT_EQ (settings.fieldPosition, juce::Rectangle<int> (4, 70, 0, 0));
    EXPECT_EQ (settings.fieldFont, "_BGM.stf");
    EXPECT_EQ (settings.fieldFontColour, juce::Colour (0xFFD8D8D8));
    EXPECT_FLOAT_EQ (settings.labelFontSize, 12.5f);
    EXPECT_EQ (settings.fieldTextJustify, 33) << "absent justifications keep the record's";
    EXPECT_EQ (settings.labelTextJustify, 36);
    EXPECT_FALSE (settings.fieldBackground.isValid());

    KnobSkinSettings untouched;
    // A null element is accepted and leaves the record marked as not valid, which is how a caller
    // can tell that nothing was read.
    test.skin.readKnobSettings (nullptr, untouched);
    EXPECT_FALSE (untouched.valid);
}
