/*
 * Drives the cab setup dialog through a real test window and checks what it shows, what record it
 * gives back and which results it announces. The fixture loads the embedded skin, puts the hidden
 * dialog in the window and prepares a record with two of four cab locations in use. A test hands
 * that record to showWithInfo with a pad count, then reads widgets by skin name and choices
 * through getInfo. Results come by change callback into a log, so tests run the message loop until
 * the expected one is there.
 */
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"

#include "resources/EmbeddedSkin.h"
#include "tools/cabs/CabEasySetupDlg.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
// Stores the result the dialog holds when the callback runs. The cast is unchecked, so this
// listener may only be registered with a CabEasySetupDlg.
struct ResultLog : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override { results.push_back (static_cast<CabEasySetupDlg*> (source)->getResult()); }
    std::vector<int> results;
};

class CabEasySetupDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skin has to be loaded before the dialog is built from it; if loading fails, the
        // fatal assertion ends SetUp and the test body does not run.
        ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
        dialog = std::make_unique<CabEasySetupDlg> (&skin);
        dialog->addChangeListener (&log);
        window.add (*dialog);
        // Starts hidden, so that a visible dialog later proves showWithInfo showed it.
        dialog->setVisible (false);

        // A preset that uses the left side of both cab blocks.
        info.presetNumber = 7;
        // The spaces around the name are deliberate: the preset label is expected to read "007:
        // Clean".
        info.presetName = " Clean ";
        info.used[0] = info.used[2] = true;
        info.currentCab[0] = "4x12 Green";
        info.currentCab[2] = "2x12 Blue";
        // Location 1 is unused but brings a choice of its own. Choices count from 0, so 3 must
        // appear as "Scratchpad 4" and survive the proposal.
        info.choice[1] = 3;
    }

    // The dialog's widgets, found by the skin's names as it shows them; a
    // row's are numbered from 1 or named for the cab side it sets.
    ZEBPaintedButton* choiceButton (int row) { return findChildComponent<ZEBPaintedButton> (*dialog, "btnScratchpad" + juce::String (row + 1)); }
    ZEBLabelComponent* arrow (int row) { return findChildComponent<ZEBLabelComponent> (*dialog, "arrowScratchpad" + juce::String (row + 1)); }
    ZEBLabelComponent* valueLabel (int row)
    {
        // The order matches the record's indices, so row 2 is Cab2L.
        const char* const sides[] = { "Cab1L", "Cab1R", "Cab2L", "Cab2R" };
        return findChildComponent<ZEBLabelComponent> (*dialog, "label" + juce::String (sides[row]) + "Value");
    }
    ZEBPaintedButton* button (const char* skinName) { return findChildComponent<ZEBPaintedButton> (*dialog, skinName); }

    juce::String buttonText (int row)
    {
        juce::String text;
        choiceButton (row)->getDisplayText (text);
        return text;
    }

    // Members are destroyed in reverse order, so the dialog goes before the window and the skin it
    // points to.
    SkinManager skin;
    WidgetTestWindow window { 1026, 648 };
    std::unique_ptr<CabEasySetupDlg> dialog;
    CabEasySetupInfo info;
    ResultLog log;
};
} // namespace

// Used locations get the pads in order; the others read as unused, keep the
// choice they came with and cannot be changed.
TEST_F (CabEasySetupDlgTest, ProposesPadsForTheUsedLocations)
{
    dialog->showWithInfo (info, 4);
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (findChildComponent<ZEBLabelComponent> (*dialog, "labelPresetValue")->getText(), "007: Clean");

    // One row per location; the leading space is part of the button's text. Used rows 0 and 2 take
    // pads 1 and 2, skipping the unused row between them.
    const struct
    {
        const char* button;
        const char* value;
        bool enabled;
    } rows[] = { { " Scratchpad 1", "4x12 Green", true }, { " Scratchpad 4", CabEasySetupDlg::notUsedText, false }, { " Scratchpad 2", "2x12 Blue", true }, { " No Change", CabEasySetupDlg::notUsedText, false } };
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (buttonText (row), rows[row].button) << row;
        EXPECT_EQ (valueLabel (row)->getText(), rows[row].value) << row;
        EXPECT_EQ (choiceButton (row)->isEnabled(), rows[row].enabled) << row;
        EXPECT_EQ (arrow (row)->isEnabled(), rows[row].enabled) << row;
    }
    const auto accepted = dialog->getInfo();
    EXPECT_EQ (accepted.choice[0], 0);
    EXPECT_EQ (accepted.choice[1], 3);
    EXPECT_EQ (accepted.choice[2], 1);
    EXPECT_EQ (accepted.choice[3], CabEasySetupInfo::noChange);

    ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                             { return ! log.results.empty(); }));
    EXPECT_EQ (log.results.back(), EasySetupPanel::resultShown);
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot(), "CabEasySetupDlg"));
}

// Sixteen pads give sixteen items and "No Change" after them; a pick past the
// pads means no change.
TEST_F (CabEasySetupDlgTest, TheMenuOffersEveryPadAndNoChange)
{
    dialog->showWithInfo (info, 16);
    juce::PopupMenu::MenuItemIterator items (dialog->getScratchpadMenu());
    juce::StringArray texts;
    int lastId = 0;
    while (items.next())
    {
        texts.add (items.getItem().text);
        lastId = items.getItem().itemID;
    }
    ASSERT_EQ (texts.size(), 17);
    EXPECT_EQ (texts[0], "Scratchpad 1");
    EXPECT_EQ (texts[15], "Scratchpad 16");
    EXPECT_EQ (texts[16], "No Change");
    // Item ids start at 1, unlike the stored choices, so with 16 pads "No Change" has id 17.
    EXPECT_EQ (lastId, 17);

    dialog->chooseScratchpad (2, 16);
    EXPECT_EQ (buttonText (2), " Scratchpad 16");
    dialog->chooseScratchpad (2, 17);
    EXPECT_EQ (buttonText (2), " No Change");
    EXPECT_EQ (dialog->getInfo().choice[2], CabEasySetupInfo::noChange);
}

// Escape and Cancel end with 2, OK with 3; the check box is what the record says.
TEST_F (CabEasySetupDlgTest, EscapeAndCancelCancelAndOkAccepts)
{
    const std::function<void()> ends[] = {
        [this]
        { window.key (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [this]
        { window.click (window.centreOf (*button ("btnCancel"))); },
        [this]
        { window.click (window.centreOf (*button ("btnOK"))); },
    };
    // Paired by index with the actions above.
    const int expected[] = { EasySetupPanel::resultCancelled, EasySetupPanel::resultCancelled, EasySetupPanel::resultAccepted };
    for (size_t i = 0; i < std::size (ends); ++i)
    {
        dialog->showWithInfo (info, 4);
        WidgetTestWindow::runFor (50);
        EXPECT_TRUE (findChildComponent<ZEBToggleButton> (*dialog)->getToggleState()) << "a fresh record does not show again";
        // Without this, the second round would find the first round's cancel result still in the
        // log and pass its wait at once.
        log.results.clear();
        ends[i]();
        ASSERT_TRUE (WidgetTestWindow::runUntil ([this, i, &expected]
                                                 { return ! log.results.empty() && log.results.back() == expected[i]; }))
            << i;
        EXPECT_FALSE (dialog->isVisible()) << i;
    }
}
