/*
 * Drives a readout with simulated mouse and key events in a test window, then compares the text it
 * shows, the events it reports and the number it holds. Field joins a window, a readout and a
 * recorder listening to that readout; its open() clicks the readout and waits for the press to be
 * reported. The editing tests then change the editor's text, close it by a key or through
 * cancelTextEntry, and check what is left. Tests that count later events clear the recorder first,
 * since opening has already filled it. The last test builds a readout from a skin element instead.
 */
#include "widgets/VortanReadout.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
// A free-standing value field of 80 x 20, editable, with the unit "dB".
struct Field
{
    Field()
    {
        readout.setUnit ("dB");
        readout.setValueText ("-6.0");
        window.add (readout);
    }

    // True only if the click was reported and the editor is open. The press leaves one event in
    // the recorder, so a test that counts what follows must clear it after this call.
    bool open()
    {
        window.click (window.centreOf (readout));
        return events.waitFor (1) && readout.isTextEntryActive();
    }

    // Null while no editor is open, so call it only after open() has succeeded.
    juce::TextEditor* editor() { return readout.getInnerLabel().getCurrentTextEditor(); }

    // The order matters: the recorder needs a finished readout, and destruction runs backwards, so
    // the readout is gone before the window that shows it.
    WidgetTestWindow window;
    VortanReadout readout { 20, 20, 80, 20, "level", {}, juce::Font(), 14.0f, juce::Colour (0xFFD8D8D8), juce::Justification::centred, {} };
    EventRecorder events { readout };
};
} // namespace

TEST (VortanReadout, UnitFollowsTheValueOnceAndLeavesTheEditor)
{
    Field f;
    EXPECT_EQ (f.readout.getText(), "-6.0 dB");
    EXPECT_EQ (f.readout.unitId, 1);

    // The text already carries its unit here, which must not be doubled into "-3.5 dB dB".
    f.readout.setValueText ("-3.5 dB");
    EXPECT_EQ (f.readout.getText(), "-3.5 dB");

    // The same value given again after a change of unit shows the new unit.
    f.readout.setValueText ("-3.5");
    f.readout.setUnit ("ms");
    f.readout.setValueText ("-3.5");
    EXPECT_EQ (f.readout.getText(), "-3.5 ms");
    f.readout.setUnit ("dB");
    f.readout.setValueText ("-3.5 dB");

    ASSERT_TRUE (f.open());
    EXPECT_EQ (f.events.codes.front(), ZEBEffectParam::pressed);
    ASSERT_NE (f.editor(), nullptr);
    // The unit is stripped for editing: the field shows "-3.5 dB", the editor holds "-3.5".
    EXPECT_EQ (f.editor()->getText(), "-3.5");
}

TEST (VortanReadout, EditingCycle)
{
    // Rows with an empty event list are refusals: the old text returns and nothing is reported.
    // Their value is 0 although the field shows -6.0, because setValueText is expected to leave
    // getFloatValue alone; only a committed entry changes it. "-3" with signs disallowed is
    // refused whole, not read as 3.
    const struct
    {
        const char* name;
        bool clamp;
        bool signAllowed;
        const char* typed; // nullptr: nothing typed
        int closingKey;
        std::vector<int> events; // after the press's event 1
        const char* shown;
        float value;
    } cases[] = {
        { "typed value", false, true, "4.5", juce::KeyPress::returnKey, { ZEBEffectParam::valueTyped }, "4.5 dB", 4.5f },
        { "clamped to the range", true, true, "12", juce::KeyPress::returnKey, { ZEBEffectParam::valueTyped }, "10", 10.0f },
        { "unchanged text still counts", false, true, nullptr, juce::KeyPress::returnKey, { ZEBEffectParam::valueTyped }, "-6.0 dB", -6.0f },
        { "escape", false, true, "3", juce::KeyPress::escapeKey, { ZEBEffectParam::textEntryCancelled }, "-6.0 dB", 0.0f },
        { "sign refused", false, false, "-3", juce::KeyPress::returnKey, {}, "-6.0 dB", 0.0f },
        { "a sign alone is no number", false, true, "-", juce::KeyPress::returnKey, {}, "-6.0 dB", 0.0f },
        { "a point alone is no number", false, true, ".", juce::KeyPress::returnKey, {}, "-6.0 dB", 0.0f },
        { "two points", false, true, "1.2.3", juce::KeyPress::returnKey, {}, "-6.0 dB", 0.0f },
        { "a comma is the decimal mark", false, true, "-2,5", juce::KeyPress::returnKey, { ZEBEffectParam::valueTyped }, "-2.5 dB", -2.5f },
        { "a comma within the range", true, true, "9,5", juce::KeyPress::returnKey, { ZEBEffectParam::valueTyped }, "9.5", 9.5f },
        { "a comma after a point", false, true, "1.2,3", juce::KeyPress::returnKey, {}, "-6.0 dB", 0.0f },
    };

    for (const auto& c : cases)
    {
        Field f;
        // The range is passed in each row but counts only where clamp is true: 12 becomes 10
        // there, while -2.5 and -6.0 are accepted unchanged in rows without clamping.
        f.readout.setInputChecks (c.clamp, 0.0f, 10.0f);
        f.readout.setSignAllowed (c.signAllowed);
        ASSERT_TRUE (f.open()) << c.name;
        f.events.clear();

        if (c.typed != nullptr)
        {
            // Selecting everything makes the typed characters replace the old number instead of
            // being added to it.
            f.editor()->selectAll();
            f.window.type (c.typed);
        }
        f.window.key (juce::KeyPress (c.closingKey));

        EXPECT_TRUE (f.events.waitFor (c.events.size())) << c.name;
        EXPECT_EQ (f.events.codes, c.events) << c.name;
        EXPECT_FALSE (f.readout.isTextEntryActive()) << c.name;
        EXPECT_FALSE (f.readout.getInnerLabel().isVisible()) << c.name;
        // Only the start is compared, so the clamped rows, which expect "10" and "9.5", leave open
        // what follows the number.
        EXPECT_TRUE (f.readout.getText().startsWith (c.shown)) << c.name << ": " << f.readout.getText();
        EXPECT_FLOAT_EQ (f.readout.getFloatValue(), c.value) << c.name;
    }
}

TEST (VortanReadout, EmptyTextFailsWhenNumbersOnly)
{
    Field f;
    f.readout.setInputChecks (false, 0.0f, 0.0f);
    ASSERT_TRUE (f.open());
    f.events.clear();
    // The text is set directly, with the editor's change message switched off, so Return is the
    // first thing the readout has to react to.
    f.editor()->setText ({}, false);
    f.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (f.events.waitFor (0));
    EXPECT_EQ (f.readout.getText(), "-6.0 dB");
}

TEST (VortanReadout, ValueArrivingWhileEditingWaitsUntilTheEditorClosesWithoutACommit)
{
    // Each row closes the editor in its own way. The first three commit nothing, so the waiting
    // "-2.0" appears; in the last the user's 5 wins and the waiting value must not overwrite it.
    const struct
    {
        const char* name;
        std::function<void (Field&)> close;
        const char* shown;
    } cases[] = {
        { "escape", [] (Field& f)
          { f.window.key (juce::KeyPress (juce::KeyPress::escapeKey)); },
          "-2.0 dB" },
        { "cancelled by the owner", [] (Field& f)
          { f.readout.cancelTextEntry(); },
          "-2.0 dB" },
        { "refused text", [] (Field& f)
          { f.editor()->setText ("x", false); f.window.key (juce::KeyPress (juce::KeyPress::returnKey)); },
          "-2.0 dB" },
        { "committed", [] (Field& f)
          { f.editor()->setText ("5", false); f.window.key (juce::KeyPress (juce::KeyPress::returnKey)); },
          "5 dB" },
    };

    for (const auto& c : cases)
    {
        Field f;
        f.readout.setInputChecks (false, 0.0f, 0.0f);
        ASSERT_TRUE (f.open()) << c.name;

        f.readout.setValueText ("-2.0");
        // The new value must not show yet, or it would replace the text under the user's hands.
        EXPECT_EQ (f.readout.getText(), "-6.0 dB") << c.name;

        c.close (f);
        f.window.runFor (30);
        EXPECT_FALSE (f.readout.isTextEntryActive()) << c.name;
        EXPECT_EQ (f.readout.getText(), c.shown) << c.name;
    }
}

TEST (VortanReadout, CancelledEntrySendsNoEvent)
{
    Field f;
    ASSERT_TRUE (f.open());
    f.events.clear();
    f.window.type ("7");
    // Cancelling from code is silent, unlike Escape, which reports textEntryCancelled in the
    // editing cycle above.
    f.readout.cancelTextEntry();
    EXPECT_TRUE (f.events.waitFor (0));
    EXPECT_FALSE (f.readout.getInnerLabel().isVisible());
    EXPECT_EQ (f.readout.getText(), "-6.0 dB");
}

TEST (VortanReadout, PressOpensNothingWhenNotEditable)
{
    Field f;
    f.readout.setEditable (false);
    f.window.click (f.window.centreOf (f.readout));
    EXPECT_TRUE (f.events.waitFor (0));
    EXPECT_FALSE (f.readout.isTextEntryActive());
}

TEST (VortanReadout, HiddenUntilEditedShowsOnlyWhileEditing)
{
    Field f;
    f.readout.setHiddenUntilEdited (true);
    f.readout.setVisible (false);
    // The readout is invisible and cannot be clicked, so the editor is opened from code, which
    // must also make the readout visible.
    f.readout.showEditor();
    EXPECT_TRUE (f.readout.isVisible());
    EXPECT_TRUE (f.readout.isTextEntryActive());
    f.window.key (juce::KeyPress (juce::KeyPress::escapeKey));
    // Hiding may follow the key only after further messages, hence the wait instead of a direct
    // check.
    EXPECT_TRUE (f.window.runUntil ([&]
                                    { return ! f.readout.isVisible(); }));
}

TEST (VortanReadout, ReaderBuildsTheFieldAndAddsTheListener)
{
    // The element below gives no width or height; the expected 64 x 18 comes from this background
    // picture.
    TestSkin test ({ { "w14-field.png", juce::Colour (0xFF141517), 64, 18 } });
    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } listener;

    const auto element = widgetElement (R"(positionX="3" positionY="4" background="w14-field.png" fontSize="13" fontColor="FFD8D8D8" toolTip="Delay")");
    auto readout = test.skin.createReadout (element.get(), "delay", &listener);

    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (3, 4, 64, 18));
    EXPECT_EQ (readout->getTextRect(), juce::Rectangle<int> (0, 0, 64, 18));
    EXPECT_EQ (readout->getName(), "delay");
    EXPECT_EQ (readout->getTooltip(), "Delay");
    EXPECT_FLOAT_EQ (readout->getMinimumHorizontalScale(), 1.0f);
    EXPECT_FLOAT_EQ (readout->getFont().getHeight(), 13.0f);

    readout->sendEvent (ZEBEffectParam::valueTyped, false, 0);
    // The change message may be delivered later by the message loop, so the loop has to run before
    // the call is counted.
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return listener.calls == 1; }));
    readout->removeChangeListener (&listener);
    // Without an element there is nothing to build, and the result is null.
    EXPECT_EQ (test.skin.createReadout (nullptr, "x", nullptr), nullptr);
}
