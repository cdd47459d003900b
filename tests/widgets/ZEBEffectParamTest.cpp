/*
 * Tests the part a widget shares with its effect parameter: display text, unit, modifier keys and
 * change events. CountingParam counts the hooks that text and unit changes call, and
 * RecordingListener keeps the event code seen at each callback. Asynchronous events need the
 * message loop, so those tests run it explicitly, both to receive an event and to show that no
 * further one follows.
 */
#include "widgets/ZEBEffectParam.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A widget's binding that counts its hooks.
class CountingParam : public ZEBEffectParam_Impl
{
public:
    void displayTextChanged() override { ++displayTextCalls; }
    void unitChanged() override { ++unitCalls; }

    int displayTextCalls = 0;
    int unitCalls = 0;
};

class RecordingListener : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // The code is read from the source when the callback runs, not when the event was sent, so
        // merged events show the last code. The reference cast throws if the source is not a
        // ZEBEffectParam.
        codes.push_back (dynamic_cast<ZEBEffectParam&> (*source).getEventCode());
    }

    std::vector<int> codes;
};

constexpr int shift = juce::ModifierKeys::shiftModifier;
// JUCE maps commandModifier to Ctrl on Windows and Linux and to Command on macOS.
constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;
} // namespace

TEST (ZEBEffectParam, DisplayTextHookRunsOnlyForADifferentText)
{
    CountingParam param;
    param.setDisplayText ("Level");
    param.setDisplayText ("Level");
    EXPECT_EQ (param.displayTextCalls, 1);

    // The comparison is case-sensitive, so "level" replaces "Level" and runs the hook again.
    param.setDisplayText ("level");
    EXPECT_EQ (param.displayTextCalls, 2);

    juce::String shown;
    param.getDisplayText (shown);
    EXPECT_EQ (shown, "level");
}

TEST (ZEBEffectParam, UnitLooksUpItsTextAndCallsTheHookOncePerChange)
{
    // Ids 1 to 8 have a text. Ids outside that range, such as 9 and -1, give an empty text but
    // still count as a change and run the hook.
    const struct
    {
        int id;
        const char* text;
    } cases[] = { { 1, "dB" }, { 2, "Hz" }, { 3, "sec" }, { 4, "ms" }, { 5, "%" }, { 6, "deg" }, { 7, "ct" }, { 8, "pF" }, { 9, "" }, { -1, "" } };

    for (const auto& c : cases)
    {
        CountingParam param;
        param.setUnit (c.id);
        EXPECT_EQ (param.unitText, c.text) << c.id;
        EXPECT_EQ (param.unitCalls, 1) << c.id;
        param.setUnit (c.id);
        EXPECT_EQ (param.unitCalls, 1) << c.id;
    }

    // Setting unit 0 on a new binding changes nothing, so the hook does not run.
    CountingParam untouched;
    untouched.setUnit (0);
    EXPECT_EQ (untouched.unitCalls, 0);
}

TEST (ZEBEffectParam, StepEventFollowsStepModeAndTheFineKeys)
{
    // Codes 5 and 7 are one pair for up and down, 6 and 8 the other. Mode 1 uses the first pair
    // and switches to the second while ctrl is held, mode 2 does the reverse, and mode 3 stays
    // with the second pair either way.
    const struct
    {
        int stepMode;
        int keys;
        bool increment;
        int expected;
    } cases[] = {
        { 1, 0, true, 5 },
        { 1, 0, false, 7 },
        { 1, ctrl, true, 6 },
        { 1, ctrl, false, 8 },
        { 2, 0, true, 6 },
        { 2, ctrl, true, 5 },
        { 2, ctrl, false, 7 },
        { 3, 0, true, 6 },
        { 3, ctrl, true, 6 },
        { 3, ctrl, false, 8 },
        { 1, ctrl | shift, true, 5 }, // the fine pattern is ctrl alone
        { 1, ctrl | leftButton, true, 6 }, // mouse buttons do not count
    };

    for (const auto& c : cases)
    {
        CountingParam param;
        param.stepMode = c.stepMode;
        // Named so that it lives until the check below is done; an unnamed temporary would be
        // destroyed at the end of this statement.
        HeldModifierKeys held (c.keys);
        EXPECT_EQ (param.getStepEventCode (c.increment), c.expected)
            << "step mode " << c.stepMode << ", keys " << c.keys << ", increment " << c.increment;
    }
}

TEST (ZEBEffectParam, ModifierPatternsMatchExactlyTheirKeys)
{
    CountingParam param;
    {
        HeldModifierKeys held (0);
        // The double-click pattern is no key at all, so it matches here and fails below as soon as
        // alt is held.
        EXPECT_TRUE (param.isDoubleClickModifierDown());
        EXPECT_FALSE (param.isDragModeModifierDown());
        EXPECT_FALSE (param.isFineModifierDown());
    }
    {
        HeldModifierKeys held (alt | leftButton);
        EXPECT_TRUE (param.isDragModeModifierDown());
        EXPECT_FALSE (param.isDoubleClickModifierDown());
    }
    {
        HeldModifierKeys held (alt | shift);
        // An extra key breaks the match: alt alone selects drag mode, alt with shift does not.
        EXPECT_FALSE (param.isDragModeModifierDown());
    }
}

TEST (ZEBEffectParam, AsynchronousEventsBeforeTheLoopRunsReachTheListenerOnceWithTheLastCode)
{
    CountingParam param;
    RecordingListener listener;
    param.addChangeListener (&listener);

    // Both events wait for the message loop and merge into one callback, which finds the code 4 of
    // valueDragged and its detail 7. The code of pressed is overwritten before anyone reads it.
    param.sendEvent (ZEBEffectParam::pressed, false, 0);
    param.sendEvent (ZEBEffectParam::valueDragged, false, 7);
    EXPECT_TRUE (listener.codes.empty());

    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return ! listener.codes.empty(); },
                                   2000));
    // The condition never holds, so this just runs the loop for 50 ms, in which a second callback
    // would show up.
    runMessagesUntil ([]
                      { return false; },
                      50);
    EXPECT_EQ (listener.codes, std::vector<int> { 4 });
    EXPECT_EQ (param.getEventDetail(), 7);
    // The listener is destroyed before param, so it is taken off the list first.
    param.removeChangeListener (&listener);
}

TEST (ZEBEffectParam, SynchronousEventArrivesBeforeItReturnsAndCancelsAPendingOne)
{
    CountingParam param;
    RecordingListener listener;
    param.addChangeListener (&listener);

    param.sendEvent (ZEBEffectParam::pressed, false, 0);
    // Delivered inside the call with code 10. The pressed event still waiting must be dropped, or
    // the loop below would add a second entry.
    param.sendEvent (ZEBEffectParam::valueTyped, true, 0);
    EXPECT_EQ (listener.codes, std::vector<int> { 10 });

    runMessagesUntil ([]
                      { return false; },
                      50);
    EXPECT_EQ (listener.codes, std::vector<int> { 10 });
    param.removeChangeListener (&listener);
}

TEST (ZEBEffectParam, OwnMouseEventIsTheLabelsWhenThereIsOneElseTheWidgets)
{
    struct Widget : public juce::Component, public CountingParam
    {
        juce::Component* getLabelComponent() override { return label; }
        juce::Component* label = nullptr;
    };

    Widget widget;
    juce::Component label, other;
    const auto eventOn = [] (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time(), {}, juce::Time(), 1, false);
    };

    EXPECT_TRUE (widget.isOwnMouseEvent (eventOn (widget)));
    EXPECT_FALSE (widget.isOwnMouseEvent (eventOn (other)));

    // Once there is a label it replaces the widget as the source of own events, so the widget's
    // own mouse events are refused.
    widget.label = &label;
    EXPECT_TRUE (widget.isOwnMouseEvent (eventOn (label)));
    EXPECT_FALSE (widget.isOwnMouseEvent (eventOn (widget)));
}
