/*
 * Drives a painted button with mouse and keys in a test window, or loads one from skin XML, and
 * compares its current look, state and events. In toggle mode, state 0 is the latched one that
 * shows the down colours and state 1 is the resting one, the reverse of the raw device value.
 * Events are gathered by a recorder and arrive through the message loop, so a test waits for the
 * expected number before reading codes and details. The look can be read at once, without waiting.
 */
#include "widgets/ZEBPaintedButton.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
// The three fills differ, so the fill alone tells which look is in use.
const juce::Colour normalFill (0xFF34373C), downFill (0xFF202225), overFill (0xFF3A3D42);

// A button in a window with its recorder attached, in toggle or push mode. Its over fill is set
// too, so a test that wants the resting fill has to move the pointer away first.
struct PaintedButton
{
    explicit PaintedButton (bool toggles)
    {
        button.setToggleMode (toggles);
        button.setFillColours (normalFill, downFill);
        button.setOverLook (juce::Colour (0xFF5A5E64), overFill, juce::Colour (0xFFD8D8D8));
        window.add (button);
        // Focused already, so a click reports only itself (focus by a click reports event 1).
        window.focus (button);
    }

    juce::Point<int> centre() { return window.centreOf (button); }

    // The members are destroyed in reverse order: the recorder goes before the button it listens
    // to, and the button before the window that shows it.
    WidgetTestWindow window;
    ZEBPaintedButton button { 20, 20, 100, 30 };
    EventRecorder events { button };
};
} // namespace

TEST (ZEBPaintedButton, ToggleModeStartsOnAndAClickTurnsItOffWithItsState)
{
    PaintedButton p (true);
    EXPECT_EQ (p.button.getToggleState(), 0);
    EXPECT_EQ (p.button.getCurrentLook().fill, downFill);

    p.window.click (p.centre());
    EXPECT_TRUE (p.events.waitFor (1));
    EXPECT_EQ (p.events.codes.front(), ZEBEffectParam::clicked);
    // The event's detail carries the state after the click: 1 for off here, and 0 once the second
    // click has latched it again.
    EXPECT_EQ (p.events.details.front(), 1);

    // While the pointer is still over the button, the over look would hide the resting fill.
    p.window.moveTo ({ 400, 300 });
    EXPECT_EQ (p.button.getCurrentLook().fill, normalFill);

    p.window.click (p.centre());
    EXPECT_TRUE (p.events.waitFor (2));
    EXPECT_EQ (p.events.details.back(), 0);
}

// The pressed look doesn't end with the release but a little later, with no further input. The
// pointer-over state is cleared along with it, although the pointer hasn't moved, and so the
// resting fill returns instead of the over fill.
TEST (ZEBPaintedButton, PushButtonKeepsItsPressedLookBrieflyAfterAClick)
{
    PaintedButton p (false);
    p.window.press (p.centre());
    EXPECT_TRUE (p.button.isPressed());
    EXPECT_EQ (p.button.getCurrentLook().fill, downFill);

    p.window.release (p.centre());
    EXPECT_TRUE (p.events.waitFor (1));
    // A push button has no state to report, so its click carries 0.
    EXPECT_EQ (p.events.details.front(), 0);
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return ! p.button.isPressed() && ! p.button.isPointerOver(); },
                                             1000));
    EXPECT_EQ (p.button.getCurrentLook().fill, normalFill);
}

// The button spans 20 to 120 across and 20 to 50 down, so the release at (300, 200) cancels the
// click. The pressed look must be gone without the delay that follows a real click.
TEST (ZEBPaintedButton, ReleaseOutsideSendsNothingAndClearsThePressedLook)
{
    PaintedButton p (false);
    p.window.press (p.centre());
    p.window.dragTo ({ 300, 200 });
    p.window.release ({ 300, 200 });
    EXPECT_TRUE (p.events.waitFor (0));
    EXPECT_FALSE (p.button.isPressed());
}

// A right click sends one event, and the togglable flag chooses which. The button is in toggle
// mode, so an unwanted click would show as state 1.
TEST (ZEBPaintedButton, RightClickAsksToToggleOrReportsItself)
{
    for (const auto togglable : { false, true })
    {
        PaintedButton p (true);
        p.button.togglable = togglable;
        p.window.click (p.centre(), WidgetTestWindow::right);
        EXPECT_TRUE (p.events.waitFor (1));
        EXPECT_EQ (p.events.codes.front(), togglable ? ZEBEffectParam::toggleRequest : ZEBEffectParam::rightClicked);
        EXPECT_EQ (p.button.getToggleState(), 0) << "a right click never clicks";
    }
}

TEST (ZEBPaintedButton, ReturnAndSpaceClickLikeAMouseRelease)
{
    for (const auto keyCode : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
    {
        PaintedButton p (true);
        ASSERT_TRUE (p.window.focus (p.button));
        // Lets an event caused by taking the focus arrive, then drops it, so that the key's event
        // is the first one recorded.
        p.events.waitFor (0);
        p.events.clear();

        EXPECT_TRUE (p.window.key (juce::KeyPress (keyCode))) << keyCode;
        EXPECT_TRUE (p.events.waitFor (1)) << keyCode;
        EXPECT_EQ (p.events.codes.front(), ZEBEffectParam::clicked) << keyCode;
        EXPECT_EQ (p.events.details.front(), 1) << keyCode;

        p.button.setEnabled (false);
        // A disabled button must report the key as unused, which leaves it free for another
        // component.
        EXPECT_FALSE (p.window.key (juce::KeyPress (keyCode))) << keyCode;
    }
}

// Any value other than 0 counts as on and reads back as 1, so 7 gives 1. The repeated 0 at the end
// checks that the button also turns off again after such a value.
TEST (ZEBPaintedButton, RawValueReadsBackWhatTheDeviceSet)
{
    PaintedButton p (true);
    for (const auto raw : { 1, 0, 7, 0 })
    {
        p.button.setDeviceValue ((juce::uint16) raw, 0, {});
        EXPECT_EQ (p.button.getRawValue(), raw != 0 ? 1 : 0) << raw;
        // The device's "on" is the latched look.
        EXPECT_EQ (p.button.getCurrentLook().fill, raw != 0 ? downFill : normalFill) << raw;
    }
    // Setting the value from the device must not send an event, or the change would be echoed back
    // as if the user had made it.
    EXPECT_TRUE (p.events.waitFor (0));
}

TEST (ZEBPaintedButton, CaptionFallsBackToTheInnerAreaWhenItsRectangleIsEmpty)
{
    ZEBPaintedButton button (0, 0, 100, 30);
    // Fill and border are black in both states, so a bright pixel can come only from the white
    // caption.
    button.setFillColours (juce::Colours::black, juce::Colours::black);
    button.setBorderColours (juce::Colours::black, juce::Colours::black);
    button.setLabelColours (juce::Colours::white, juce::Colours::white);
    button.setLabelFont (16.0f, {}, juce::Justification::centred);
    button.setDisplayText ("MMMM");
    // A rectangle without width is empty despite its height of 10. Used literally, it would leave
    // no room for the text.
    button.setLabelRect ({ 0, 0, 0, 10 });

    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    auto brightest = 0;
    // Row 15 is the middle of the 30 px height, and the columns lie around the centre, where the
    // caption is placed.
    for (int x = 30; x < 70; ++x)
        brightest = juce::jmax (brightest, (int) image.getPixelAt (x, 15).getRed());
    EXPECT_GT (brightest, 200);
}

// Attributes that are absent give plain defaults, such as a corner size and border thickness of 0.
// The gradient is set for the normal fill alone, so the latched look stays flat and the gradient
// appears once the state is 1.
TEST (ZEBPaintedButton, ReaderTakesTheSkinsLookAndDefaults)
{
    SkinManager skin;
    const auto element = widgetElement (R"(positionX="4" positionY="8" width="90" height="26" toggleMode="1" labelText="Live" )"
                                        R"(borderNormalColor="FF4A4D52" borderDownColor="FFFFBC00" fillNormalColor1="FF34373C" fillNormalColor2="FF2A2C30" )"
                                        R"(fillNormalGradient="true" labelNormalColor="FFD8D8D8" labelDownColor="FFFFBC00" labelFontSize="13" toolTip="Hear the mix")");
    const auto button = skin.createPaintedButton (element.get(), true);

    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (4, 8, 90, 26));
    EXPECT_TRUE (button->isToggleMode());
    EXPECT_FLOAT_EQ (button->getCornerSize(), 0.0f);
    EXPECT_FLOAT_EQ (button->getBorderThickness(), 0.0f);
    EXPECT_EQ (button->displayText, "Live");
    EXPECT_EQ (button->getTooltip(), "Hear the mix");
    EXPECT_TRUE (button->getWantsKeyboardFocus());

    const auto latched = button->getCurrentLook(); // toggle state 0
    EXPECT_EQ (latched.border, juce::Colour (0xFFFFBC00));
    EXPECT_EQ (latched.label, juce::Colour (0xFFFFBC00));
    EXPECT_FALSE (latched.gradient);

    button->setToggleState (1);
    const auto resting = button->getCurrentLook();
    EXPECT_EQ (resting.border, juce::Colour (0xFF4A4D52));
    EXPECT_TRUE (resting.gradient);
    EXPECT_EQ (resting.fill2, juce::Colour (0xFF2A2C30));

    EXPECT_EQ (skin.createPaintedButton (nullptr, true), nullptr);
}

// Without an over colour in the skin, hovering must leave the normal fill in place instead of
// switching to some default.
TEST (ZEBPaintedButton, OverLookOnlyWhenTheSkinGivesOne)
{
    SkinManager skin;
    for (const auto withOver : { false, true })
    {
        const auto element = widgetElement (juce::String (R"(width="90" height="26" fillNormalColor1="FF34373C" )") + (withOver ? R"(fillOverColor1="FF3A3D42")" : ""));
        auto button = skin.createPaintedButton (element.get(), false);
        WidgetTestWindow window;
        window.add (*button);
        window.moveTo (window.centreOf (*button));
        EXPECT_EQ (button->getCurrentLook().fill, withOver ? juce::Colour (0xFF3A3D42) : juce::Colour (0xFF34373C)) << withOver;
    }
}
