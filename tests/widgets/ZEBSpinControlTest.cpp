/*
 * Checks a ZEBSpinControl, a number editor with an up and a down button, through simulated clicks
 * and keys: how typed text is filtered and clamped, how the buttons step and repeat, and how the
 * disabled control wakes under a click. The Spin fixture loads the skin, opens a window and places
 * the control in it, with a ChangeCounter listening. Effects may arrive through the message loop,
 * so tests send input, let the loop run with settle() or until a condition holds, and then read
 * value, text or focus.
 */
#include "widgets/ZEBSpinControl.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct ChangeCounter : public juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : source (b) { source.addChangeListener (this); }
    ~ChangeCounter() override { source.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& source;
    // JUCE merges change messages still waiting for delivery, so one callback may stand for
    // several changes; tests ask for more than 0, not for an exact number.
    int count = 0;
};

// The program's own skin, loaded before any control takes its images from it.
struct LoadedSkin
{
    // EXPECT is used because googletest's fatal ASSERT macros cannot be used in a constructor.
    LoadedSkin() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }

    SkinManager skin;
};

// A spin control 60 wide (editor 58, buttons at x 58) at (20, 20) on the program's own skin.
struct Spin
{
    Spin (int minimum, int maximum, const juce::String& initial, int interval = 1)
        : spin (&loaded.skin, 60, minimum, maximum, interval, initial)
    {
        spin.setBounds (20, 20, 82, 28);
        window.add (spin);
    }

    juce::Point<int> at (int x, int y) { return window.toWindow (spin, { x, y }); }
    juce::Point<int> upperButton() { return at (70, 6); }
    juce::Point<int> lowerButton() { return at (70, 21); }
    juce::Point<int> editorArea() { return at (20, 13); }

    // Runs the message loop for 40 ms so that posted messages, such as change callbacks, can be
    // delivered before the checks.
    void settle() { WidgetTestWindow::runFor (40); }

    // Declared first because spin is built with a pointer to this skin; changes comes last so that
    // it stops listening before spin is destroyed.
    LoadedSkin loaded;
    WidgetTestWindow window;
    ZEBSpinControl spin;
    ChangeCounter changes { spin };
};
} // namespace

TEST (ZEBSpinControl, TypedTextIsFilteredWhileTypingAndClampedOnReturn)
{
    struct Case
    {
        int minimum, maximum;
        const char* typed;
        const char* whileTyping;
        int afterReturn;
    };
    // Typing only filters, and the range waits for Return: 9999 stays visible and then becomes
    // 100, while 0 and an empty field become 1. The filter drops the minus sign and keeps four
    // characters, so 12345 shows 1234 even with a maximum of 99999.
    const Case cases[] = {
        { 1, 100, "0", "0", 1 },
        { 1, 100, "", "", 1 },
        { 1, 100, "9999", "9999", 100 },
        { 10, 500, "25", "25", 25 },
        { 0, 9999, "-7", "7", 7 },
        { 0, 99999, "12345", "1234", 1234 },
    };

    for (const auto& c : cases)
    {
        Spin s (c.minimum, c.maximum, "50");
        s.window.click (s.editorArea());
        ASSERT_TRUE (s.spin.getEditor().hasKeyboardFocus (false)) << c.typed;
        // Delete has to empty the field in one go, which needs the whole initial text to be
        // selected after the click; the empty case would otherwise still show a digit.
        s.window.key (juce::KeyPress (juce::KeyPress::deleteKey));
        s.window.type (c.typed);
        s.settle();
        EXPECT_EQ (s.spin.getEditor().getText(), juce::String (c.whileTyping)) << c.typed;

        s.window.key (juce::KeyPress (juce::KeyPress::returnKey));
        s.settle();
        EXPECT_EQ (s.spin.getValue(), c.afterReturn) << c.typed;
        EXPECT_EQ (s.spin.getEditor().getText(), juce::String (c.afterReturn)) << c.typed;
    }
}

TEST (ZEBSpinControl, FocusLossClampsTheText)
{
    Spin s (1, 100, "50");
    juce::TextButton elsewhere ("elsewhere");
    elsewhere.setBounds (200, 20, 80, 24);
    s.window.add (elsewhere);

    s.window.click (s.editorArea());
    s.window.type ("700");
    // No Return is sent: this click takes the focus away, and that loss alone must turn 700 into
    // 100.
    s.window.click (s.window.centreOf (elsewhere));
    s.settle();
    EXPECT_EQ (s.spin.getEditor().getText(), "100");
}

// A caret runs a blink timer for as long as it exists, so the editor has one
// only while it holds the keyboard focus.
TEST (ZEBSpinControl, TheCaretExistsOnlyWhileTheEditorHasFocus)
{
    const auto hasCaret = [] (juce::Component& editor)
    {
        // A std::function captured by reference can call itself, which a plain auto lambda cannot.
        // The search goes below the direct children because a TextEditor nests its caret inside
        // other components.
        std::function<bool (juce::Component&)> search = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
                if (dynamic_cast<juce::CaretComponent*> (child) != nullptr || search (*child))
                    return true;
            return false;
        };
        return search (editor);
    };
    Spin s (1, 100, "50");
    juce::TextButton elsewhere ("elsewhere");
    elsewhere.setBounds (200, 20, 80, 24);
    s.window.add (elsewhere);
    s.settle();
    EXPECT_FALSE (hasCaret (s.spin.getEditor())) << "disabled";

    s.window.click (s.editorArea());
    s.settle();
    ASSERT_TRUE (s.spin.getEditor().hasKeyboardFocus (false));
    EXPECT_TRUE (hasCaret (s.spin.getEditor())) << "focused";

    s.window.click (s.window.centreOf (elsewhere));
    s.settle();
    ASSERT_FALSE (s.spin.getEditor().hasKeyboardFocus (false));
    EXPECT_FALSE (hasCaret (s.spin.getEditor())) << "focus gone, caret gone";
}

TEST (ZEBSpinControl, StepsByOneAndStopsAtTheLimits)
{
    struct Case
    {
        int minimum, maximum, interval;
        const char* initial;
        bool up;
        int expected;
    };
    // With interval 5 the value 4 steps to 5 or 3, so a button click moves by one whatever the
    // interval. A step at a limit leaves the value there, and even then a change must be reported.
    const Case cases[] = {
        { 1, 10, 1, "10", true, 10 },
        { 1, 10, 1, "1", false, 1 },
        { 1, 10, 5, "4", true, 5 },
        { 1, 10, 5, "4", false, 3 },
        { 10, 500, 1, "3", true, 10 }, // a typed value out of range is brought in by the step
    };

    for (const auto& c : cases)
    {
        Spin s (c.minimum, c.maximum, c.initial, c.interval);
        // Enabled beforehand, so the click is an ordinary button press and not the one that wakes
        // a disabled control.
        s.spin.setControlsEnabled (true);
        s.window.click (c.up ? s.upperButton() : s.lowerButton());
        s.settle();
        EXPECT_EQ (s.spin.getValue(), c.expected) << c.initial << (c.up ? " up" : " down");
        EXPECT_GT (s.changes.count, 0);
    }
}

TEST (ZEBSpinControl, HoldingAButtonRepeatsTheStep)
{
    // Held, the button steps again and again with no further press; released,
    // it stops. The steps are awaited as they come, so a busy machine that
    // delays the repeat timer only makes the test wait.
    for (const int direction : { 1, -1 })
    {
        Spin s (1, 100, "50");
        s.spin.setControlsEnabled (true);
        const auto button = direction > 0 ? s.upperButton() : s.lowerButton();
        // A held button repeats only while the pointer itself stays on it.
        // The pointer's own move reaches the window before the press, not in
        // the middle of the hold, where it would let the button go.
        auto* stepButton = direction > 0 ? s.spin.getIncrementButton() : s.spin.getDecrementButton();
        juce::Desktop::setMousePosition (s.window.getContent().localPointToGlobal (button));
        ASSERT_TRUE (WidgetTestWindow::runUntilTheServerSays ([stepButton]
                                                              { return stepButton->isMouseOver(); }));
        s.window.press (button);
        // A single step would not be enough: a distance of 3 needs repeats. Multiplying by
        // direction lets 53 and 47 pass the same test.
        EXPECT_TRUE (runMessagesUntil ([&s, direction]
                                       { return (s.spin.getValue() - 50) * direction >= 3; },
                                       10000))
            << "held at " << s.spin.getValue() << ", direction " << direction;
        s.window.release (button);
        const auto held = s.spin.getValue();
        // Five of the 100 ms repeats, past the 300 ms wait before the first.
        WidgetTestWindow::runFor (500);
        EXPECT_EQ (s.spin.getValue(), held) << "the release stops the repeat";
    }
}

TEST (ZEBSpinControl, ClickOnTheDisabledControlEnablesItAndActsUnderTheClick)
{
    {
        Spin s (1, 100, "50");
        EXPECT_FALSE (s.spin.getEditor().isEnabled());
        EXPECT_FALSE (s.spin.getDecrementButton()->isEnabled());

        // One click both enables the control and makes exactly one step, 50 to 49.
        s.window.click (s.lowerButton());
        s.settle();
        EXPECT_EQ (s.spin.getValue(), 49) << "the lower half decrements once";
        EXPECT_TRUE (s.spin.getEditor().isEnabled());
        EXPECT_TRUE (s.spin.getIncrementButton()->isEnabled());
        EXPECT_GT (s.changes.count, 0);
    }
    {
        Spin s (1, 100, "50");
        s.window.click (s.upperButton());
        s.settle();
        EXPECT_EQ (s.spin.getValue(), 51);
    }
    {
        Spin s (1, 100, "50");
        s.window.click (s.editorArea());
        s.settle();
        EXPECT_EQ (s.spin.getValue(), 50);
        EXPECT_TRUE (s.spin.getEditor().hasKeyboardFocus (false));
    }
}

TEST (ZEBSpinControl, ButtonsDoNothingWhileTheComponentIsDisabled)
{
    Spin s (1, 100, "50");
    s.spin.setControlsEnabled (true);
    s.spin.setEnabled (false);
    // triggerClick works through a posted message, so the check has to wait for settle(). The
    // controls were enabled first, which leaves the disabled component as the reason for the value
    // to stay at 50.
    s.spin.getIncrementButton()->triggerClick();
    s.settle();
    EXPECT_EQ (s.spin.getValue(), 50);
}

TEST (ZEBSpinControl, WithoutASkinThereAreNoButtonsAndTheEditorStaysDisabled)
{
    ZEBSpinControl spin (nullptr, 60, 1, 10, 1, "3");
    EXPECT_EQ (spin.getIncrementButton(), nullptr);
    EXPECT_EQ (spin.getNumChildComponents(), 1);
    EXPECT_FALSE (spin.getEditor().isEnabled());
    EXPECT_EQ (spin.getValue(), 3);
}

TEST (ZEBSpinControl, Screenshot)
{
    Spin s (1, 100, "42");
    s.spin.setControlsEnabled (true);
    Spin pressed (1, 100, "7");
    pressed.spin.setControlsEnabled (true);
    pressed.window.press (pressed.lowerButton());
    const auto shot = s.window.snapshot();
    // Taken before the release, so the picture shows the lower button held down.
    const auto down = pressed.window.snapshot();
    pressed.window.release (pressed.lowerButton());

    juce::Image sheet (juce::Image::ARGB, 240, 50, true);
    juce::Graphics g (sheet);
    g.drawImageAt (shot.getClippedImage ({ 10, 10, 110, 40 }), 0, 5);
    g.drawImageAt (down.getClippedImage ({ 10, 10, 110, 40 }), 120, 5);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/spin-control.png");
    file.getParentDirectory().createDirectory();
    // A JUCE FileOutputStream continues at the end of an existing file, so an old picture has to
    // go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));

    // The plus and minus glyphs are drawn in the text colour on the button face.
    const auto plusCentre = s.upperButton();
    EXPECT_GT (shot.getPixelAt (plusCentre.x + 0, plusCentre.y + 1).getBrightness(), 0.6f);
}
