/*
 * Drives a cab list inside a test window and checks which rows it shows and which results it
 * reports. The fixture builds eight rows in three banks, hands them to the hidden list through
 * show(), and then acts on it with clicks, keys or direct calls. Results come back as change
 * messages, which a listener stores as pairs of code and row id. Since these arrive through the
 * message loop, a test runs the loop before it looks: until a result appears when one is expected,
 * or for a fixed time when none may come.
 */
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"

#include "resources/EmbeddedSkin.h"
#include "tools/cabs/CabListContent.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
struct ResultCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // getResult fills id by reference. The braces below evaluate left to right, so the call
        // has written id before it is read as the second value; swapping the two would record 0.
        juce::uint16 id = 0;
        results.push_back ({ static_cast<CabListContent*> (source)->getResult (id), id });
    }

    // Result code first, row id second, in order of arrival.
    std::vector<std::pair<int, int>> results;
};

// A model-16-like list, cut short: two user banks of three rows and two pads.
class CabListContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a skin.
        ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
        content = std::make_unique<CabListContent> (&skin);
        window.add (*content);
        content->setVisible (false);

        const char* labels[] = { "U1.0001  ", "U1.0002  ", "U1.0003  ", "U2.0001  ", "U2.0002  ", "U2.0003  ", "S.01  ", "S.02  " };
        // The third name resembles a label on purpose: "u1.01" occurs in it but in none of the
        // labels, which run "U1.00...", so a match proves that names are searched.
        const char* names[] = { "Green 25", "Vintage 30", "u1.01 Fake", "Bass 15", "Studio", "Open Back", "Pad One", "" };
        for (int i = 0; i < 8; ++i)
        {
            ScrollableListItem item;
            item.number = labels[i];
            item.name = names[i];
            // Ids equal row indices, so a reported id can be compared directly with the row that
            // was clicked.
            item.id = i;
            items.push_back (item);
        }
        // The counts split the rows in order and must add up to the eight items: rows 0 to 2, 3 to
        // 5, then 6 and 7.
        banks.add (BankEntry { "User 1", 3 }, BankEntry { "User 2", 3 }, BankEntry { "Scratchpad", 2 });
    }

    void show (juce::uint16 highlight = CabListContent::noRow)
    {
        juce::Array<ScrollableListItem*> rows;
        // These are pointers into the items vector, so items must not grow once a list has been
        // shown.
        for (auto& item : items)
            rows.add (&item);
        content->show (&counter, rows, banks, highlight);
        WidgetTestWindow::runFor (50);
    }

    juce::StringArray shownLabels()
    {
        juce::StringArray labels;
        auto* list = content->getList();
        for (int p = 0; p < list->getNumCells(); ++p)
        {
            juce::String number, name;
            list->getCell (p)->getTexts (number, name);
            // Cells without any text are skipped, so the result counts filled rows rather than
            // cells.
            if (number.isNotEmpty() || name.isNotEmpty())
                labels.add (number.trim());
        }
        return labels;
    }

    juce::Button* saveButton() { return findChildComponent<ZEBDrawableButton> (*content, "SaveBtn"); }

    juce::String bankText()
    {
        juce::String text;
        findChildComponent<ZEBPaintedButton> (*content, "btnBankMenu")->getDisplayText (text);
        return text;
    }

    // Takes a cell position, which equals the row id only while no bank or filter narrows the
    // list.
    juce::Point<int> cellCentre (int position)
    {
        auto* cell = content->getList()->getCell (position);
        return window.centreOf (*cell);
    }

    // The extra 50 ms puts the next click clearly beyond the delay.
    void waitPastTheOpeningClick() { WidgetTestWindow::runFor ((int) CabListContent::chooseDelayMs + 50); }

    // Declared before content, as the window is, so both outlive the list that uses them.
    SkinManager skin;
    WidgetTestWindow window { 1026, 648 };
    std::unique_ptr<CabListContent> content;
    std::vector<ScrollableListItem> items;
    juce::Array<BankEntry> banks;
    ResultCounter counter;
};
} // namespace

TEST_F (CabListContentTest, BanksAndSearchNarrowTheRows)
{
    show();
    EXPECT_EQ (shownLabels().size(), 8);
    EXPECT_EQ (bankText(), CabListContent::allBanksText);

    content->showBank (1);
    EXPECT_EQ (shownLabels(), juce::StringArray ({ "U2.0001", "U2.0002", "U2.0003" }));
    EXPECT_EQ (bankText(), "User 2");

    // Back to all banks first, or the search would stay within User 2.
    content->showBank (CabListContent::allBanks);
    content->applyFilter ("u1.01");
    EXPECT_EQ (shownLabels(), juce::StringArray ({ "U1.0003" })) << "a name, in any case";
    content->applyFilter ("s.0");
    EXPECT_EQ (shownLabels(), juce::StringArray ({ "S.01", "S.02" })) << "a label, in any case";

    content->showBank (1);
    content->applyFilter ("STUDIO");
    EXPECT_EQ (shownLabels(), juce::StringArray ({ "U2.0002" }));
    content->applyFilter ("green");
    EXPECT_TRUE (shownLabels().isEmpty()) << "only the chosen bank is searched";

    content->showBank (7);
    // With the filter cleared, only the bank index can account for the empty list.
    content->applyFilter ({});
    EXPECT_TRUE (shownLabels().isEmpty()) << "a bank that does not exist shows nothing";
}

// The click that opened the list cannot choose; a later double click does,
// with the row's id, and the row is highlighted when the list opens again.
TEST_F (CabListContentTest, ADoubleClickChoosesOnlyAfterTheOpeningMoment)
{
    show();
    // Only the 50 ms run inside show() has passed, so this still falls within the delay.
    window.doubleClick (cellCentre (4));
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (counter.results.empty());

    waitPastTheOpeningClick();
    window.doubleClick (cellCentre (4));
    ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                             { return ! counter.results.empty(); }));
    EXPECT_EQ (counter.results.back(), std::make_pair (CabListContent::resultChosen, 4));

    content->hide();
    show (4);
    EXPECT_EQ (content->getList()->getHighlightedCellIndex(), 4);
}

TEST_F (CabListContentTest, SaveChoosesTheSelectedRowAndNothingWithoutOne)
{
    content->setConnected (true);
    show();
    waitPastTheOpeningClick();
    saveButton()->triggerClick();
    // triggerClick delivers its click asynchronously; without this run the check would pass before
    // the click happened.
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (counter.results.empty());

    content->getList()->setCellSelected (2, true, true, false);
    saveButton()->triggerClick();
    ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                             { return ! counter.results.empty(); }));
    EXPECT_EQ (counter.results.back(), std::make_pair (CabListContent::resultChosen, 2));
}

// Escape, Close, Cancel and a click outside the dialog each cancel.
TEST_F (CabListContentTest, EveryWayOutCancels)
{
    const std::function<void()> ways[] = {
        [this]
        { window.key (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [this]
        { window.click (window.centreOf (*findChildComponent<ZEBDrawableButton> (*content, "Close"))); },
        [this]
        { window.click (window.centreOf (*findChildComponent<ZEBDrawableButton> (*content, "CancelBtn"))); },
        [this]
        { window.click ({ 40, 300 }); },
    };
    for (size_t i = 0; i < std::size (ways); ++i)
    {
        // Otherwise the wait below would end at once on the previous way's result.
        counter.results.clear();
        show();
        // No wait for the choosing delay here: cancelling has to work right after opening.
        ways[i]();
        ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                                 { return ! counter.results.empty(); }))
            << i;
        EXPECT_EQ (counter.results.back().first, CabListContent::resultCancelled) << i;
        content->hide();
    }
}

// Showing the list never turns Save on: only a unit does, and it stays on
// across showings until the unit goes.
TEST_F (CabListContentTest, WithoutAUnitSaveIsDimmedAndTheListLooksAsReferenced)
{
    // The last false checks that Save goes dim again after being on, and leaves the list
    // unconnected for the reference image and the click below.
    for (const bool connected : { false, true, false })
    {
        content->setConnected (connected);
        content->hide();
        show (1);
        EXPECT_EQ (saveButton()->isEnabled(), connected);
        EXPECT_NEAR (saveButton()->getAlpha(), connected ? 1.0f : ZEBDrawableButton::dimmedAlpha, 0.01f);
    }
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot(), "CabListContent"));

    // A selected row and an elapsed delay meet the other conditions for choosing, so only the
    // missing unit can hold Save back.
    content->getList()->setCellSelected (2, true, true, false);
    waitPastTheOpeningClick();
    saveButton()->triggerClick();
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (counter.results.empty()) << "a dimmed Save chooses nothing";
}

// Enter on a selected row, from the list or from the row itself, chooses
// nothing: a row is written to only by a double click or Save.
TEST_F (CabListContentTest, EnterOnASelectedRowChoosesNothing)
{
    content->setConnected (true);
    show();
    waitPastTheOpeningClick();
    window.click (cellCentre (3));
    WidgetTestWindow::runFor (100);
    // Without a selection the Enter checks would pass for the wrong reason.
    ASSERT_EQ (content->getList()->getNumSelectedCells(), 1);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    // Moves the focus from wherever the click left it to the row itself, so the second Enter
    // starts there.
    ASSERT_TRUE (window.focus (*content->getList()->getCell (3)));
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    WidgetTestWindow::runFor (200);
    EXPECT_TRUE (counter.results.empty());

    // The same row can be chosen at this point, which shows that the silence above came from Enter
    // and not from the delay or the row.
    window.doubleClick (cellCentre (3));
    ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                             { return ! counter.results.empty(); }));
    EXPECT_EQ (counter.results.back(), std::make_pair (CabListContent::resultChosen, 3));
}
