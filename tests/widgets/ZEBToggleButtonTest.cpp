/*
 * Checks a ZEBToggleButton, an image switch with a caption, through simulated clicks and keys,
 * values set by the device, and creation from skin elements. The CheckBox fixture gives the
 * control keyboard focus, so a later click reports no focus event of its own. Input tests send a
 * click or key through the window, wait for the expected total of events, and compare codes and
 * toggle state. Both are needed: a toggle request reports a code and leaves the state alone, while
 * a device value changes the state and reports nothing.
 */
#include "widgets/ZEBToggleButton.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
juce::Image plainImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// A check box of 20 x 16 at (4, 4) inside a 160 x 24 control, with a caption to its right.
struct CheckBox
{
    CheckBox()
    {
        button.setLabel ({ 30, 0, 120, 24 }, juce::Justification::centredLeft, nullptr, juce::Colour (0xFFD8D8D8), 13.0f, "Bypass");
        button.setWantsKeyboardFocus (true);
        window.add (button);
        // Focused already, so a click reports only itself (focus by a click reports event 1).
        window.focus (button);
    }

    // Middle of the 20 x 16 image at (4, 4); the caption point at x = 80 lies inside the control
    // but outside the image.
    juce::Point<int> onButton() { return window.toWindow (button, { 14, 12 }); }
    juce::Point<int> onCaption() { return window.toWindow (button, { 80, 12 }); }

    WidgetTestWindow window;
    // The off image comes before the on image. The recorder follows the button so that it is
    // destroyed first.
    ZEBToggleButton button { { 10, 10, 160, 24 }, 4, 4, plainImage (juce::Colour (0xFF2C2E33), 20, 16), plainImage (juce::Colour (0xFFFFBC00), 20, 16) };
    EventRecorder events { button };
};
} // namespace

TEST (ZEBToggleButton, ClickInsideTheImageTogglesAndTheCaptionDoesNot)
{
    CheckBox box;

    box.window.click (box.onCaption());
    EXPECT_TRUE (box.events.waitFor (0));
    EXPECT_FALSE (box.button.getToggleState());

    box.window.click (box.onButton());
    EXPECT_TRUE (box.events.waitFor (1));
    EXPECT_EQ (box.events.codes, (std::vector<int> { ZEBEffectParam::clicked }));
    EXPECT_TRUE (box.button.getToggleState());
    EXPECT_EQ (box.button.getRawValue(), 1);

    box.window.click (box.onButton());
    // The recorder's count runs on through the test, so the second click is awaited as 2.
    EXPECT_TRUE (box.events.waitFor (2));
    EXPECT_FALSE (box.button.getToggleState());
}

TEST (ZEBToggleButton, RightClickAsksToToggleOnlyWhenTogglable)
{
    CheckBox box;

    box.window.click (box.onButton(), WidgetTestWindow::right);
    EXPECT_TRUE (box.events.waitFor (0));

    box.button.togglable = true;
    // With togglable set, the right click only sends the request; the button does not flip its own
    // state.
    box.window.click (box.onButton(), WidgetTestWindow::right);
    EXPECT_TRUE (box.events.waitFor (1));
    EXPECT_EQ (box.events.codes.back(), ZEBEffectParam::toggleRequest);
    EXPECT_FALSE (box.button.getToggleState());
}

TEST (ZEBToggleButton, DoubleClickTogglesThenReportsTheDoubleClick)
{
    CheckBox box;
    // Two separate clicks would end at off again; here the second press reports doubleClicked
    // without toggling, so the state stays on.
    box.window.doubleClick (box.onButton());
    EXPECT_TRUE (box.events.waitFor (2));
    EXPECT_EQ (box.events.codes, (std::vector<int> { ZEBEffectParam::clicked, ZEBEffectParam::doubleClicked }));
    EXPECT_TRUE (box.button.getToggleState());
}

TEST (ZEBToggleButton, KeysToggleByTheirRules)
{
    const auto ctrlM = juce::KeyPress ('M', juce::ModifierKeys::commandModifier, 'm');
    // Up only switches on and down only switches off; when there is nothing to change, the key is
    // reported as unused. Space and Return are each tried in one direction. M sends a request
    // without changing the state, and needs togglable set and no command modifier.
    const struct
    {
        const char* name;
        juce::KeyPress key;
        bool startsOn;
        bool togglable;
        bool used;
        bool endsOn;
        int event; // -1: none
    } cases[] = {
        { "up while off", juce::KeyPress (juce::KeyPress::upKey), false, false, true, true, ZEBEffectParam::clicked },
        { "up while on", juce::KeyPress (juce::KeyPress::upKey), true, false, false, true, -1 },
        { "down while on", juce::KeyPress (juce::KeyPress::downKey), true, false, true, false, ZEBEffectParam::clicked },
        { "down while off", juce::KeyPress (juce::KeyPress::downKey), false, false, false, false, -1 },
        { "space", juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), false, false, true, true, ZEBEffectParam::clicked },
        { "return", juce::KeyPress (juce::KeyPress::returnKey), true, false, true, false, ZEBEffectParam::clicked },
        { "m, togglable", juce::KeyPress ('M', {}, 'm'), false, true, true, false, ZEBEffectParam::toggleRequest },
        { "m, not togglable", juce::KeyPress ('M', {}, 'm'), false, false, false, false, -1 },
        { "ctrl+m, togglable", ctrlM, false, true, false, false, -1 },
        { "x", juce::KeyPress ('X', {}, 'x'), false, true, false, false, -1 },
    };

    for (const auto& c : cases)
    {
        CheckBox box;
        box.button.setToggleState (c.startsOn);
        box.button.togglable = c.togglable;
        ASSERT_TRUE (box.window.focus (box.button));
        // Gives anything reported during setup a chance to arrive and then discards it, so that
        // front() below is the key's own event.
        box.events.waitFor (0);
        box.events.clear();

        EXPECT_EQ (box.window.key (c.key), c.used) << c.name;
        EXPECT_TRUE (box.events.waitFor (c.event < 0 ? 0 : 1)) << c.name;
        if (c.event >= 0 && ! box.events.codes.empty())
        {
            EXPECT_EQ (box.events.codes.front(), c.event) << c.name;
        }
        EXPECT_EQ (box.button.getToggleState(), c.endsOn) << c.name;
    }
}

TEST (ZEBToggleButton, DisabledOrHiddenButtonIgnoresClicksAndDims)
{
    CheckBox box;
    box.button.setEnabled (false);
    EXPECT_FLOAT_EQ (box.button.getAlpha(), 0.6f);
    box.window.click (box.onButton());
    EXPECT_TRUE (box.events.waitFor (0));

    box.button.setEnabled (true);
    EXPECT_FLOAT_EQ (box.button.getAlpha(), 1.0f);
    // Focus is set again so that the next click could not add a focus report; the total is still
    // expected to be 0.
    box.window.focus (box.button);
    box.button.setButtonShown (false);
    box.window.click (box.onButton());
    EXPECT_TRUE (box.events.waitFor (0));
    EXPECT_FALSE (box.button.getToggleState());
}

TEST (ZEBToggleButton, DeviceValueSetsTheStateSilently)
{
    CheckBox box;
    // A device value of 5 just means on: the raw value reads 1, not 5. The final wait covers both
    // calls and expects no event from either.
    box.button.setDeviceValue (5, 0, {});
    EXPECT_TRUE (box.button.getToggleState());
    EXPECT_EQ (box.button.getRawValue(), 1);
    box.button.setDeviceValue (0, 0, {});
    EXPECT_FALSE (box.button.getToggleState());
    EXPECT_TRUE (box.events.waitFor (0));
}

TEST (ZEBToggleButton, OwnMouseEventsAreThoseOnTheCaption)
{
    CheckBox box;
    const auto eventAt = [&box] (juce::Point<int> p)
    {
        // Built by hand with the button as both event and originating component, so p is in the
        // button's own coordinates and needs no conversion to the window.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box.button, &box.button, juce::Time(), p.toFloat(), juce::Time(), 1, false);
    };
    EXPECT_TRUE (box.button.isOwnMouseEvent (eventAt ({ 80, 12 })));
    EXPECT_FALSE (box.button.isOwnMouseEvent (eventAt ({ 14, 12 })));
}

TEST (ZEBToggleButton, CaptionColourFollowsTheState)
{
    CheckBox box;
    // Four different colours, so a match identifies the state. The steps build on each other:
    // hover, press, then the release that switches the button on.
    const juce::Colour off (0xFF909090), over (0xFFD8D8D8), down (0xFFA47C16), on (0xFFFFBC00);
    box.button.setLabelColours (off, over, down, on);

    EXPECT_EQ (box.button.getCurrentLabelColour(), off);
    box.window.moveTo (box.onButton());
    EXPECT_EQ (box.button.getCurrentLabelColour(), over);
    box.window.press (box.onButton());
    EXPECT_EQ (box.button.getCurrentLabelColour(), down);
    box.window.release (box.onButton());
    // The pointer leaves first, because hovering has a colour of its own that could hide the on
    // colour.
    box.window.moveTo ({ 400, 300 });
    EXPECT_EQ (box.button.getCurrentLabelColour(), on);
}

TEST (ZEBToggleButton, DisplayTextBecomesTheCaption)
{
    CheckBox box;
    box.button.setDisplayText ("Solo");
    EXPECT_EQ (box.button.getLabelText(), "Solo");
}

TEST (ZEBToggleButton, ReadersPlaceTheButtonAndItsCaption)
{
    TestSkin test ({ { "w14-toggle-off.png", juce::Colour (0xFF2C2E33), 20, 16 }, { "w14-toggle-on.png", juce::Colour (0xFFFFBC00), 20, 16 } });
    auto& skin = test.skin;

    // No size is given here, so it comes from the off image: 20 x 16, placed at (7, 9).
    const auto plainElement = widgetElement (R"(positionX="7" positionY="9" imageOff="w14-toggle-off.png" imageOn="w14-toggle-on.png")");
    const auto plain = skin.createToggleButton (plainElement.get());
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (7, 9, 20, 16));
    EXPECT_EQ (plain->getButtonRect(), juce::Rectangle<int> (0, 0, 20, 16));
    EXPECT_TRUE (plain->getWantsKeyboardFocus());

    const auto noImage = widgetElement (R"(positionX="7" positionY="9")");
    // Without an image there is no size to take, so a button is still made but with empty bounds
    // at the origin.
    EXPECT_EQ (skin.createToggleButton (noImage.get())->getBounds(), juce::Rectangle<int>());

    // A zero width and height in labelTextRect take the control's own 160 x 24 while the offset 30
    // is kept, so the caption rectangle runs to x = 190, past the control's right edge.
    const auto labelledElement = widgetElement (R"(ctrlBounds="10,20,160,24" positionBtnX="2" positionBtnY="4" imageOff="w14-toggle-off.png" )"
                                                R"(labelFont="_s.stf" labelFontSize="13" labelTextRect="30,0,0,0" text="Bypass" labelFontColorOn="FFFFBC00")");
    const auto labelled = skin.createLabelledToggleButton (labelledElement.get());
    EXPECT_EQ (labelled->getBounds(), juce::Rectangle<int> (10, 20, 160, 24));
    EXPECT_EQ (labelled->getButtonRect(), juce::Rectangle<int> (2, 4, 20, 16));
    EXPECT_EQ (labelled->getLabelRect(), juce::Rectangle<int> (30, 0, 160, 24));
    EXPECT_EQ (labelled->getLabelText(), "Bypass");
    EXPECT_EQ (labelled->getCurrentLabelColour(), juce::Colour (0xFFFFBC00)); // the on colour stands for all four
    labelled->setToggleState (true);
    EXPECT_EQ (labelled->getCurrentLabelColour(), juce::Colour (0xFFFFBC00));

    EXPECT_EQ (skin.createToggleButton (nullptr), nullptr);
    EXPECT_EQ (skin.createLabelledToggleButton (nullptr), nullptr);
}

TEST (ZEBToggleButton, ZeroSizedBoundsTakeTheOffImage)
{
    // A zero size drops the given position too: (5, 5) becomes (0, 0), and the size is that of the
    // off image. The on image is empty and not needed for this.
    ZEBToggleButton button ({ 5, 5, 0, 0 }, 0, 0, plainImage (juce::Colours::grey, 20, 16), {});
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 20, 16));
}
