#include "widgets/list/ZebScrollableListCtrl.h"
#include "base/NameOrder.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "tests/widgets/XUser.h"
#include "widgets/list/ListDrag.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>

namespace
{
using List = ZebScrollableListCtrl;

// Keeps the code read at each change message of a broadcaster (a burst before
// the loop runs arrives as one); an optional hook runs inside the callback.
struct CodeRecorder : public juce::ChangeListener
{
    CodeRecorder (juce::ChangeBroadcaster& b, std::function<int()> read)
        : source (b), readCode (std::move (read))
    {
        source.addChangeListener (this);
    }
    ~CodeRecorder() override { source.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        codes.push_back (readCode());
        if (onCode)
            onCode (codes.back());
    }

    juce::ChangeBroadcaster& source;
    std::function<int()> readCode;
    std::function<void (int)> onCode;
    std::vector<int> codes;
};

std::vector<ScrollableListItem> namedItems (int count, const juce::String& prefix = "Item ")
{
    std::vector<ScrollableListItem> items ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        items[(size_t) i].number = juce::String (i + 1) + " ";
        items[(size_t) i].name = prefix + juce::String (i);
        items[(size_t) i].id = 100 + i;
    }
    return items;
}

juce::Array<ScrollableListItem*> pointersTo (std::vector<ScrollableListItem>& items)
{
    juce::Array<ScrollableListItem*> pointers;
    for (auto& item : items)
        pointers.add (&item);
    return pointers;
}

// A list at (10, 10) in a real window, cells at least 80 x 20, filled from `items`.
struct ListRig
{
    ListRig (int itemCount, int mode = List::fixedRows, int count = 4, bool multiple = true, int width = 400, int height = 200)
        : window (520, 320),
          list (10, 10, width, height)
    {
        list.setGridLayout (mode, count);
        list.setCellSize (80, 20);
        if (multiple)
            list.enableMultipleSelection();
        window.add (list);
        fill (itemCount);
    }

    void fill (int itemCount, const juce::String& prefix = "Item ")
    {
        items = namedItems (itemCount, prefix);
        list.setItems (pointersTo (items));
        WidgetTestWindow::runFor (20);
        events.codes.clear();
    }

    juce::Point<int> at (int position) { return window.centreOf (*list.getCell (position)); }
    void click (int position, int keys = 0) { window.click (at (position), WidgetTestWindow::left | keys); }

    std::vector<int> selected()
    {
        juce::Array<ScrollableListCell*> cells;
        list.getSelectedCells (cells);
        std::vector<int> positions;
        for (auto* cell : cells)
        {
            int row = 0, column = 0, position = -1;
            cell->getGridPosition (row, column);
            list.getCellIndex (row, column, position);
            positions.push_back (position);
        }
        return positions;
    }

    juce::String nameAt (int position)
    {
        juce::String number, name;
        list.getCell (position)->getTexts (number, name);
        return name;
    }

    int lastCode() const { return events.codes.empty() ? 0 : events.codes.back(); }

    WidgetTestWindow window;
    List list;
    std::vector<ScrollableListItem> items;
    CodeRecorder events { list, [this]
                          { return list.getEventCode(); } };
};

void settle()
{
    WidgetTestWindow::runFor (40);
}

// A drag by the user's hand: the window gets the test's events, and the
// server's pointer follows them with the button held. Drop zones and
// auto-scroll read where the pointer is, and the framework repeats a held
// drag's steps only while the server says the button is down: asked with no
// button held, it takes the drag for ended at the server's next event.
class HandDrag
{
public:
    HandDrag (WidgetTestWindow& w, juce::Point<int> from)
        : window (w)
    {
        hand.holdButton();
        moveHand (from);
        window.press (from);
    }

    void to (juce::Point<int> where)
    {
        moveHand (where);
        window.dragTo (where);
        settle();
    }

    void release (juce::Point<int> where)
    {
        window.release (where);
        hand.letGo();
        settle();
    }

private:
    void moveHand (juce::Point<int> where)
    {
        const auto onScreen = window.getContent().localPointToGlobal (where);
        hand.movePointer (onScreen.x, onScreen.y);
    }

    WidgetTestWindow& window;
    XUser hand;
};
} // namespace

TEST (ZebScrollableListCtrl, GridFollowsTheLayoutMode)
{
    // The list is 200 high: the view holds (200 - scroll bar) / 20 rows in mode 0.
    const auto fittingRows = (200 - juce::Viewport().getScrollBarThickness()) / 20;
    struct Case
    {
        int mode, count, items, listHeight;
        int rows, columns;
    };
    const Case cases[] = {
        { List::fixedRows, 4, 10, 200, 4, 3 },
        { List::fixedRows, 12, 30, 200, fittingRows, (30 + fittingRows - 1) / fittingRows }, // no row under the scroll bar
        { List::fixedColumns, 3, 10, 200, 4, 3 },
        { List::rowsFitTheView, 0, 30, 200, fittingRows, (30 + fittingRows - 1) / fittingRows },
        { List::rowsFitTheView, 0, 10, 12, 1, 10 }, // a view lower than one cell still has a row
        { List::fixedRows, 0, 10, 200, 1, 10 }, // a count of 0 is taken as 1
        { 7, 4, 10, 200, 0, 0 },
        { List::fixedRows, 4, 0, 200, 4, 0 },
        { List::fixedColumns, 3, 0, 200, 0, 3 },
    };

    for (const auto& c : cases)
    {
        ListRig rig (c.items, c.mode, c.count, true, 400, c.listHeight);
        EXPECT_EQ (rig.list.getNumRows(), c.rows) << c.mode << "/" << c.count << "/" << c.items;
        EXPECT_EQ (rig.list.getNumColumns(), c.columns) << c.mode << "/" << c.count << "/" << c.items;
        EXPECT_EQ (rig.list.getNumCells(), c.rows * c.columns);
    }
}

TEST (ZebScrollableListCtrl, TenItemsInFourRowsLeaveTwoEmptyCellsThatNothingReaches)
{
    ListRig rig (10);
    ASSERT_EQ (rig.list.getNumCells(), 12);
    EXPECT_EQ (rig.list.getCell (9)->getId(), 109);
    int row = 0, column = 0;
    rig.list.getCell (9)->getGridPosition (row, column);
    EXPECT_EQ (row, 1);
    EXPECT_EQ (column, 2);
    for (int p : { 10, 11 })
    {
        EXPECT_EQ (rig.list.getCell (p)->getId(), -1);
        EXPECT_FALSE (rig.list.getCell (p)->hasText());
    }

    rig.click (10);
    rig.click (11, WidgetTestWindow::shift);
    settle();
    EXPECT_TRUE (rig.selected().empty());
    EXPECT_TRUE (rig.events.codes.empty());

    // Down from the last item would reach the empty cell below it: nothing moves.
    rig.click (9);
    rig.window.focus (rig.list);
    EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (rig.selected(), std::vector<int> { 9 });
    EXPECT_EQ (rig.list.getCell (12), nullptr);
}

TEST (ZebScrollableListCtrl, CellSizeComesFromTheTextsTheMinimumAndTheFontSize)
{
    struct Case
    {
        int minimumWidth, minimumHeight, spacer;
        float numberSize, nameSize;
        bool wideName;
        int expectedHeight;
    };
    const Case cases[] = {
        { 80, 20, 0, 12.0f, 12.0f, false, 20 },
        { 80, 10, 6, 12.0f, 12.5f, false, 12 }, // an exact half rounds to the even size
        { 80, 10, 0, 13.5f, 12.0f, false, 14 },
        { 10, 0, 4, 12.0f, 12.0f, true, 12 },
        { 10, 0, 0, 0.2f, 0.3f, false, 1 }, // no height at all is taken as 1
    };

    for (const auto& c : cases)
    {
        WidgetTestWindow window;
        List list (10, 10, 300, 100);
        list.setCellSize (c.minimumWidth, c.minimumHeight);
        list.setColumnWidthSpacer (c.spacer);
        list.setNumberFont (juce::Font(), c.numberSize, juce::Colours::black);
        list.setNameFonts (nullptr, nullptr, nullptr, nullptr, c.nameSize, juce::Colours::black);
        window.add (list);

        ScrollableListItem item;
        item.number = "12 ";
        item.name = c.wideName ? "A rather long impulse response name" : "Cab";
        list.setItems ({ &item });

        const auto textWidth = (int) juce::Font().withHeight (c.numberSize).getStringWidthFloat (item.number)
                               + (int) juce::Font().withHeight (c.nameSize).getStringWidthFloat (item.name + "W");
        EXPECT_EQ (list.getCellWidth(), juce::jmax (c.minimumWidth, textWidth) + c.spacer) << item.name;
        EXPECT_EQ (list.getCellHeight(), c.expectedHeight) << c.nameSize;
        EXPECT_GE (list.getNumRows(), 1);
    }
}

TEST (ZebScrollableListCtrl, SetItemsFromArraysNeedsFourArraysOfOneLength)
{
    ListRig rig (3);
    const juce::StringArray numbers { "1", "2" }, names { "Alpha", "Beta" };
    EXPECT_FALSE (rig.list.setItemsFromArrays (numbers, names, { 7, 8 }, { true }));
    EXPECT_FALSE (rig.list.setItemsFromArrays (numbers, { "Alpha" }, { 7, 8 }, { true, false }));
    EXPECT_EQ (rig.nameAt (2), "Item 2") << "a refused call leaves the list as it was";

    EXPECT_TRUE (rig.list.setItemsFromArrays (numbers, names, { 7, 65535 }, { true, false }));
    EXPECT_EQ (rig.list.getNumCells(), 4);
    EXPECT_EQ (rig.nameAt (1), "Beta");
    EXPECT_EQ (rig.list.getCell (1)->getId(), 65535);
    EXPECT_EQ (rig.list.getCell (2)->getId(), -1);
}

TEST (ZebScrollableListCtrl, MultipleSelectionFollowsShiftCtrlAndTheAnchor)
{
    const int shift = WidgetTestWindow::shift;
    const int ctrl = WidgetTestWindow::ctrl;
    struct Step
    {
        int position, keys;
    };
    struct Case
    {
        const char* what;
        std::vector<int> preselected;
        std::vector<Step> clicks;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        { "shift after a rebuild starts at 0", {}, { { 4, shift } }, { 0, 1, 2, 3, 4 } },
        { "shift runs from the anchor of the last plain click", {}, { { 6, 0 }, { 3, shift } }, { 3, 4, 5, 6 } },
        { "shift keeps the anchor", {}, { { 6, 0 }, { 3, shift }, { 8, shift } }, { 6, 7, 8 } },
        { "ctrl with shift adds the range", {}, { { 1, 0 }, { 8, ctrl }, { 9, shift | ctrl } }, { 1, 8, 9 } },
        { "ctrl adds and its release keeps it", {}, { { 2, 0 }, { 5, ctrl } }, { 2, 5 } },
        { "a second ctrl click removes it", {}, { { 2, 0 }, { 5, ctrl }, { 5, ctrl } }, { 2 } },
        { "a plain click on one of several selects it alone", { 1, 2, 3 }, { { 2, 0 } }, { 2 } },
        { "a plain click elsewhere selects only it", { 1, 2, 3 }, { { 7, 0 } }, { 7 } },
    };

    for (const auto& c : cases)
    {
        ListRig rig (10);
        for (auto p : c.preselected)
            rig.list.setCellSelected (p, true, false, false);
        for (const auto& step : c.clicks)
            rig.click (step.position, step.keys);
        settle();
        EXPECT_EQ (rig.selected(), c.expected) << c.what;
        EXPECT_EQ (rig.lastCode(), List::selectionChanged) << c.what;
    }
}

TEST (ZebScrollableListCtrl, PressOnOneOfSeveralSelectedCellsWaitsForTheRelease)
{
    ListRig rig (10);
    for (auto p : { 1, 2, 3 })
        rig.list.setCellSelected (p, true, false, false);

    rig.window.press (rig.at (2));
    settle();
    EXPECT_EQ (rig.selected(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE (rig.events.codes.empty());
    rig.window.release (rig.at (2));
    settle();
    EXPECT_EQ (rig.selected(), std::vector<int> { 2 });
}

TEST (ZebScrollableListCtrl, AnchorReturnsToTheFirstCellAfterEachRebuild)
{
    ListRig rig (10);
    rig.click (7);
    rig.fill (10, "Other ");
    rig.click (4, WidgetTestWindow::shift);
    settle();
    EXPECT_EQ (rig.selected(), (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST (ZebScrollableListCtrl, PressesReportTheirEvents)
{
    {
        // Single selection: the press that selects sends event 1, with no selection event.
        ListRig rig (10, List::fixedRows, 4, false);
        rig.click (3);
        settle();
        EXPECT_EQ (rig.events.codes, std::vector<int> { List::pressed });
        EXPECT_EQ (rig.selected(), std::vector<int> { 3 });
        rig.click (3);
        settle();
        EXPECT_EQ (rig.events.codes.size(), 1u) << "a press on the selected cell sends nothing";
    }
    {
        // Multiple selection: a press on the only selected cell sends event 1, its
        // release asks for a rename when the cell may be renamed.
        ListRig rig (10);
        rig.list.setRenameEnabled (true);
        rig.click (3);
        settle();
        rig.events.codes.clear();
        rig.click (3);
        settle();
        EXPECT_EQ (rig.events.codes, (std::vector<int> { List::pressed, List::renameRequested }));
    }
    {
        ListRig rig (10);
        rig.list.setCellSelected (2, true, false, false);
        rig.list.setCellSelected (2, true, false, true);
        settle();
        EXPECT_EQ (rig.events.codes, std::vector<int> { List::selectionChanged }) << "notified even when nothing changed";

        rig.window.click (rig.at (5), WidgetTestWindow::right);
        settle();
        EXPECT_EQ (rig.selected(), std::vector<int> { 5 });
        EXPECT_EQ (rig.lastCode(), List::rightReleased);
    }
}

TEST (ZebScrollableListCtrl, DoubleClickSendsPressReleaseAndActivate)
{
    ListRig rig (10, List::fixedRows, 4, false);
    auto* cell = rig.list.getCell (5);
    bool detail = false;
    CodeRecorder cellEvents (*cell, [cell, &detail]
                             { return cell->getEventCode (detail); });

    const auto where = rig.at (5);
    rig.window.press (where);
    settle();
    rig.window.release (where);
    settle();
    rig.window.pressAgain (where);
    settle();
    rig.window.release (where);
    settle();

    EXPECT_EQ (cellEvents.codes, (std::vector<int> { ScrollableListCell::leftPress, ScrollableListCell::leftRelease, ScrollableListCell::activate }));
    EXPECT_FALSE (detail) << "a cell without an icon has no icon column";
    EXPECT_EQ (rig.events.codes, (std::vector<int> { List::pressed, List::activated }));
    EXPECT_FALSE (rig.list.wasActivatedByKey());
}

// Quick clicks pair up as the second of each pair activates: a third click
// is a single click, so three quick clicks activate once, four twice, and
// past the four clicks the framework counts, seven still only three times.
TEST (ZebScrollableListCtrl, QuickClicksActivateOncePerPair)
{
    const auto activations = [] (int count)
    {
        std::vector<int> codes { List::pressed };
        codes.insert (codes.end(), (size_t) count, List::activated);
        return codes;
    };
    const std::pair<int, std::vector<int>> cases[] = {
        { 3, activations (1) },
        { 4, activations (2) },
        { 5, activations (2) },
        { 6, activations (3) },
        { 7, activations (3) },
    };
    for (const auto& [clicks, expected] : cases)
    {
        ListRig rig (10, List::fixedRows, 4, false);
        const auto where = rig.at (5);
        rig.window.press (where);
        rig.window.release (where);
        for (int i = 1; i < clicks; ++i)
        {
            rig.window.pressAgain (where);
            rig.window.release (where);
            settle();
        }
        EXPECT_EQ (rig.events.codes, expected) << clicks << " clicks";
    }
}

// A click the entry never had (on the list before it was filled, or on the
// listing it showed before) pairs with no quick click on the entry after it:
// the quick click is a first click, which selects and activates nothing.
TEST (ZebScrollableListCtrl, AQuickClickAfterTheListingChangedIsAFirstClick)
{
    const std::pair<const char*, int> cases[] = { { "an empty list", 0 }, { "the listing before", 10 } };
    for (const auto& [before, itemsBefore] : cases)
    {
        ListRig rig (10, List::fixedRows, 4, false);
        const auto where = rig.at (5);
        rig.fill (itemsBefore, "Old ");
        rig.window.press (where);
        rig.window.release (where);
        settle();
        rig.fill (10);
        rig.window.pressAgain (where);
        rig.window.release (where);
        settle();
        EXPECT_EQ (rig.events.codes, std::vector<int> { List::pressed }) << "the first click on " << before;
        EXPECT_EQ (rig.selected(), std::vector<int> { 5 }) << "the first click on " << before;
    }
}

TEST (ZebScrollableListCtrl, KeysMoveTheSelectionAndStopAtTheEdges)
{
    // 12 items in 4 rows: positions 0..3 in column 0, 8..11 in column 2.
    struct Case
    {
        int from;
        int key;
        int expected;
    };
    const Case cases[] = {
        { 0, juce::KeyPress::upKey, 3 }, // from the top of the first column to its last row
        { 11, juce::KeyPress::downKey, 8 }, // past the end: row 0 of the last column
        { 3, juce::KeyPress::downKey, 4 }, // from the last row to the next column
        { 4, juce::KeyPress::upKey, 3 }, // from the first row to the previous column
        { 1, juce::KeyPress::leftKey, 1 }, // no column before the first
        { 9, juce::KeyPress::rightKey, 9 }, // no column after the last
        { 1, juce::KeyPress::rightKey, 5 },
        { -1, juce::KeyPress::downKey, 0 }, // without a selection the first cell is taken
        { -1, juce::KeyPress::rightKey, 0 },
    };

    for (const auto& c : cases)
    {
        ListRig rig (12);
        if (c.from >= 0)
            rig.list.setCellSelected (c.from, true, true, false);
        ASSERT_TRUE (rig.window.focus (rig.list));
        EXPECT_TRUE (rig.window.key (juce::KeyPress (c.key)));
        settle();
        EXPECT_EQ (rig.selected(), std::vector<int> { c.expected }) << c.from << " key " << c.key;
        EXPECT_EQ (rig.lastCode(), List::selectionChanged);
    }
}

// A long list of columns is crossed with the wheel, a column a notch, over
// the cells and over the scroll bar alike.
TEST (ZebScrollableListCtrl, TheWheelMovesTheColumnsOneANotch)
{
    // 9998 items in 4 rows, cells 80 wide (no text is wider), 5 columns in the 400-wide view.
    ListRig rig (0);
    rig.fill (9998, {});
    auto& view = rig.list.getViewport();
    ASSERT_EQ (rig.list.getCellWidth(), 80);
    const auto furthest = rig.list.getNumColumns() * 80 - view.getViewWidth();
    const auto overBar = juce::Point<int> (210, 10 + view.getHeight() - 3);
    ASSERT_TRUE (view.getHorizontalScrollBar().getBounds().contains (overBar - juce::Point<int> (10, 10)));

    struct Case
    {
        int fromX;
        float notches; // down or right when negative, as a wheel reports it
        bool onBar;
        int expectedX;
    };
    const Case cases[] = {
        { 0, -1.0f, false, 80 },
        { 0, -3.0f, false, 240 }, // three notches in one event
        { 240, 1.0f, false, 160 },
        { 100, -1.0f, false, 160 }, // from inside a column to the next one's start
        { 100, 1.0f, false, 80 }, // back to the start of the column in view
        { 0, -1.0f, true, 80 },
        { 0, 1.0f, false, 0 },
        { furthest, -1.0f, false, furthest },
        { 0, -0.2f, false, 80 }, // a small step of a notched wheel is still a column
    };
    for (const auto& c : cases)
    {
        view.setViewPosition (c.fromX, 0);
        rig.window.wheel (c.onBar ? overBar : rig.window.toWindow (rig.list, { 150, 30 }), 0.0f, c.notches * List::wheelNotch);
        EXPECT_EQ (view.getViewPositionX(), c.expectedX) << "from " << c.fromX << ", " << c.notches << " notches" << (c.onBar ? " on the bar" : "");
    }

    // A sideways wheel moves the columns the same way.
    view.setViewPosition (0, 0);
    rig.window.wheel (rig.window.toWindow (rig.list, { 150, 30 }), -List::wheelNotch, 0.0f);
    EXPECT_EQ (view.getViewPositionX(), 80);

    // A list whose columns fit its view scrolls its rows as a view does.
    ListRig column (100, List::fixedColumns, 1, false);
    auto& columnView = column.list.getViewport();
    column.window.wheel (column.window.toWindow (column.list, { 40, 30 }), 0.0f, -List::wheelNotch);
    EXPECT_EQ (columnView.getViewPositionX(), 0);
    EXPECT_GT (columnView.getViewPositionY(), 0);
}

// Page keys move the selection by the columns in view (by the rows in view in
// a list of one column), Home and End to the first and last item, and the
// view follows; past either end the first or the last item is taken.
TEST (ZebScrollableListCtrl, PageHomeAndEndKeysMoveTheSelectionAndTheView)
{
    struct Case
    {
        int columns; // 0: 4 rows of 9998 items; else that many columns of 100 items
        int from;
        int key;
        int expected;
    };
    const Case cases[] = {
        { 0, 1, juce::KeyPress::pageDownKey, 21 }, // five columns of four on
        { 0, 21, juce::KeyPress::pageUpKey, 1 },
        { 0, 2, juce::KeyPress::pageUpKey, 0 },
        { 0, 9990, juce::KeyPress::pageDownKey, 9997 }, // the last column holds two
        { 0, -1, juce::KeyPress::pageDownKey, 20 }, // without a selection from the first
        { 0, 5, juce::KeyPress::endKey, 9997 },
        { 0, 9997, juce::KeyPress::homeKey, 0 },
        { 1, 3, juce::KeyPress::pageDownKey, 13 }, // ten rows in view
        { 1, 95, juce::KeyPress::pageDownKey, 99 },
        { 1, 0, juce::KeyPress::endKey, 99 },
    };
    for (const auto& c : cases)
    {
        ListRig rig (c.columns == 0 ? 9998 : 100, c.columns == 0 ? List::fixedRows : List::fixedColumns, c.columns == 0 ? 4 : c.columns);
        if (c.from >= 0)
        {
            rig.list.setCellSelected (c.from, true, true, false);
            rig.list.scrollToCell (rig.list.getCell (c.from));
        }
        ASSERT_TRUE (rig.window.focus (rig.list));
        EXPECT_TRUE (rig.window.key (juce::KeyPress (c.key)));
        settle();
        EXPECT_EQ (rig.selected(), std::vector<int> { c.expected }) << c.from << " key " << c.key;
        EXPECT_EQ (rig.lastCode(), List::selectionChanged);
        const auto shown = rig.list.getCell (c.expected)->getBounds();
        EXPECT_TRUE (rig.list.getViewport().getViewArea().contains (shown.getCentre())) << c.from << " key " << c.key << ": the view follows";
    }

    // The keys reach the list past the view while a cell has the focus.
    ListRig rig (9998);
    rig.click (6);
    settle();
    EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_EQ (rig.selected(), std::vector<int> { 9997 });
}

TEST (ZebScrollableListCtrl, EnterSpaceAndCtrlKeys)
{
    const auto ctrlA = juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a');
    {
        ListRig rig (10);
        rig.list.setCellSelected (1, true, false, false);
        rig.list.setCellSelected (2, true, false, false);
        ASSERT_TRUE (rig.window.focus (rig.list));
        EXPECT_FALSE (rig.window.key (juce::KeyPress (juce::KeyPress::returnKey))) << "Enter with two selected";
        EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_FALSE (rig.window.key (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0)));
        settle();
        EXPECT_EQ (rig.events.codes, std::vector<int> { List::spaceOrIconClicked });

        EXPECT_TRUE (rig.window.key (ctrlA));
        settle();
        EXPECT_EQ (rig.selected(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 })) << "the empty cells stay out";

        rig.list.setCellSelected (4, true, true, false);
        EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::returnKey)));
        settle();
        EXPECT_EQ (rig.lastCode(), List::activated);
    }
    {
        ListRig rig (10, List::fixedRows, 4, false);
        rig.list.disableSpaceKeyEvent();
        rig.list.setCellSelected (1, true, false, false);
        ASSERT_TRUE (rig.window.focus (rig.list));
        EXPECT_FALSE (rig.window.key (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_FALSE (rig.window.key (ctrlA)) << "select-all needs multiple selection";
    }
    {
        // Arrows reach the list past the view's scroll bars while a cell has the focus.
        ListRig rig (300, List::rowsFitTheView, 0);
        ASSERT_TRUE (rig.list.getViewport().getHorizontalScrollBar().isVisible());
        rig.click (6);
        EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::rightKey)));
        EXPECT_EQ (rig.selected(), std::vector<int> { 7 + rig.list.getNumRows() });
        EXPECT_EQ (rig.list.getViewport().getViewPositionX(), 0);
    }
    {
        // Enter on a focused cell reaches the list, which activates that cell
        // and tells a key from a second click.
        ListRig rig (10);
        rig.click (6);
        settle();
        rig.events.codes.clear();
        EXPECT_TRUE (rig.window.key (juce::KeyPress (juce::KeyPress::returnKey)));
        settle();
        EXPECT_EQ (rig.events.codes, std::vector<int> { List::activated });
        EXPECT_TRUE (rig.list.wasActivatedByKey());
    }
}

TEST (ZebScrollableListCtrl, ATextTooWideRebuildsTheListAfterTheCellsEventKeepingTheSelection)
{
    ListRig rig (10);
    rig.list.relayoutWhenTextTooWide = true;
    rig.list.setCellSelected (6, true, false, false);
    const auto narrow = rig.list.getCellWidth();

    rig.list.getCell (1)->setTexts ("2 ", "A name far wider than any cell of this list");
    settle();
    EXPECT_GT (rig.list.getCellWidth(), narrow);
    EXPECT_EQ (rig.nameAt (1), "A name far wider than any cell of this list");
    EXPECT_EQ (rig.nameAt (9), "Item 9");
    EXPECT_EQ (rig.selected(), std::vector<int> { 6 });
    EXPECT_TRUE (rig.events.codes.empty());
}

TEST (ZebScrollableListCtrl, DropModeFollowsTheKeysAndThePermissions)
{
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        bool mode3, mode2, mode1;
        int keys;
        int expected;
    };
    const Case cases[] = {
        { true, true, true, 0, 3 },
        { true, true, true, ctrl, 1 },
        { true, true, true, shift, 2 },
        { true, true, true, ctrl | shift, 3 },
        { true, true, false, ctrl, 3 },
        { true, false, true, shift, 3 },
        { false, true, true, shift, 2 },
        { false, true, true, ctrl | shift, 1 },
        { false, true, true, 0, 1 },
        { false, false, true, shift, 1 },
        { false, true, false, ctrl, 2 },
        { false, false, false, 0, 0 },
        { false, false, false, shift, 0 },
    };

    for (const auto& c : cases)
    {
        ScrollableListCell cell (0, 0);
        cell.setDragModes (c.mode3, c.mode2, c.mode1);
        const HeldModifierKeys held (c.keys);
        EXPECT_EQ (cell.getDragMode(), c.expected) << c.mode3 << c.mode2 << c.mode1 << " keys " << c.keys;
    }
}

namespace
{
// Hands files to the window as the window system does when they are dropped on it.
void dropFiles (WidgetTestWindow& window, juce::Point<int> where, const juce::StringArray& files, bool release = true)
{
    juce::ComponentPeer::DragInfo info;
    info.files = files;
    info.position = where;
    auto* peer = window.getContent().getPeer();
    peer->handleDragMove (info);
    settle();
    if (release)
        peer->handleDragDrop (info);
    settle();
}
} // namespace

TEST (ZebScrollableListCtrl, FilesDroppedOnACellOrBesideTheCells)
{
    ListRig rig (10);
    rig.list.setDragSourceDescription ("irs");
    const juce::StringArray files { "/tmp/a.wav", "/tmp/b.wav" };

    dropFiles (rig.window, rig.at (5), files);
    EXPECT_EQ (rig.lastCode(), List::filesDroppedOnCell);
    EXPECT_EQ (rig.list.getDropPosition(), 5);
    EXPECT_EQ (rig.list.getCell (5)->getDroppedFiles(), files);
    EXPECT_FALSE (rig.list.getCell (5)->isDragOver());

    // An empty cell takes no files: the list takes them, as beside the cells.
    dropFiles (rig.window, rig.at (11), { "/tmp/c.wav" });
    EXPECT_EQ (rig.lastCode(), List::filesDroppedOnList);
    EXPECT_EQ (rig.list.getDropPosition(), -1);
    EXPECT_EQ (rig.list.getDroppedFiles(), juce::StringArray { "/tmp/c.wav" });

    rig.events.codes.clear();
    ListRig closed (10);
    dropFiles (closed.window, closed.window.toWindow (closed.list, { 350, 150 }), files);
    EXPECT_TRUE (closed.events.codes.empty()) << "without drag and drop the list refuses files";
}

TEST (ZebScrollableListCtrl, FilesOverACellMarkTheRunTheyWouldFill)
{
    // 12 items: three files fit from position 9 to 11, not from 10.
    struct Case
    {
        int over;
        std::vector<int> marked;
    };
    const Case cases[] = { { 10, { 10 } }, { 9, { 9, 10, 11 } } };

    for (const auto& c : cases)
    {
        ListRig rig (12);
        dropFiles (rig.window, rig.at (c.over), { "/a.wav", "/b.wav", "/c.wav" }, false);
        std::vector<int> marked;
        for (int p = 0; p < rig.list.getNumCells(); ++p)
            if (rig.list.getCell (p)->isDragOver())
                marked.push_back (p);
        EXPECT_EQ (marked, c.marked) << c.over;
    }
}

namespace
{
// Opens the editor of a cell of a rename-enabled list the way the user does:
// a click selects it, a second click asks for the rename and the owner begins it.
void openRename (ListRig& rig, int position)
{
    rig.list.setRenameEnabled (true);
    rig.events.onCode = [&rig] (int code)
    {
        if (code == List::renameRequested)
            rig.list.getFirstSelectedCell()->beginRename();
    };
    rig.click (position);
    settle();
    rig.click (position);
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&rig, position]
                                             { return rig.list.getCell (position)->getRenameLabel().isBeingEdited(); }));
    rig.events.onCode = nullptr;
    rig.events.codes.clear();
}

juce::AlertWindow* openAlert()
{
    WidgetTestWindow::runUntil ([]
                                { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr; });
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}
} // namespace

TEST (ZebScrollableListCtrl, RenameReachesTheOwnerAtOnceAndAReloadWaitsForTheCell)
{
    ListRig rig (10);
    openRename (rig, 2);
    std::vector<juce::String> namesSeenInCallback;
    auto reloaded = namedItems (5, "Reloaded ");
    rig.events.onCode = [&] (int code)
    {
        if (code != List::renamed)
            return;
        namesSeenInCallback.push_back (rig.nameAt (2));
        rig.list.setItems (pointersTo (reloaded));
        namesSeenInCallback.push_back (rig.nameAt (2));
    };

    // A selection event queued just behind the cell's own message is superseded by the rename.
    struct QueueSelectionEvent : public juce::Label::Listener
    {
        explicit QueueSelectionEvent (List& l) : list (l) {}
        void labelTextChanged (juce::Label*) override
        {
            juce::MessageManager::callAsync ([this]
                                             { list.setCellSelected (2, true, false, true); });
        }
        List& list;
    } queue { rig.list };
    juce::Component::SafePointer<juce::Label> label (&rig.list.getCell (2)->getRenameLabel());
    label->addListener (&queue);

    rig.window.type ("Crunch");
    rig.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    if (label != nullptr)
        label->removeListener (&queue);

    EXPECT_EQ (rig.events.codes, std::vector<int> { List::renamed });
    // The reload asked for inside the owner's callback waited until the cell had finished sending.
    EXPECT_EQ (namesSeenInCallback, (std::vector<juce::String> { "Crunch", "Crunch" }));
    EXPECT_EQ (rig.list.getNumCells(), 8);
    EXPECT_EQ (rig.nameAt (2), "Reloaded 2");
}

TEST (ZebScrollableListCtrl, ReservedNameIsRefusedInAnyCaseAndEscapeSendsNothing)
{
    ListRig rig (10);
    rig.list.setReservedNames ({ "Factory" });
    openRename (rig, 3);

    rig.window.type ("fACTORY");
    rig.window.key (juce::KeyPress (juce::KeyPress::returnKey));
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Warning");
    EXPECT_EQ (rig.nameAt (3), "Item 3");

    alert->exitModalState (0);
    auto& label = rig.list.getCell (3)->getRenameLabel();
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&label]
                                             { return label.isBeingEdited(); }))
        << "editing resumes once the warning is read";
    EXPECT_EQ (label.getText (true), "fACTORY");

    rig.window.key (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_FALSE (label.isVisible());
    EXPECT_EQ (rig.nameAt (3), "Item 3");
    EXPECT_TRUE (rig.events.codes.empty());
    EXPECT_TRUE (rig.list.hasKeyboardFocus (false)) << "the list takes the keyboard back";
}

TEST (ZebScrollableListCtrl, DraggingCellsOntoACellReportsTheDrop)
{
    ListRig rig (12);
    rig.list.setDragSourceDescription ("irs");
    rig.items[6].allowDropMode3 = false; // mode 1 only, with drop zones
    rig.items[6].allowDropMode2 = false;
    rig.items[6].dropZones = true;
    rig.list.setItems (pointersTo (rig.items));
    rig.list.setCellSelected (1, true, false, false);
    rig.list.setCellSelected (2, true, false, false);

    // The drag image follows the pointer over the right of the target; its left stays clear.
    auto* target = rig.list.getCell (6);
    const auto topQuarter = rig.window.toWindow (*target, { 75, target->getHeight() / 4 });
    HandDrag drag (rig.window, rig.at (2));
    drag.to (rig.at (2) + juce::Point<int> (6, 0));
    drag.to (rig.at (4));
    drag.to (topQuarter);
    EXPECT_TRUE (target->isDragOver());
    EXPECT_EQ (target->getDropZone(), 1);
    const auto shot = rig.window.snapshot();
    const auto line = rig.window.toWindow (*target, { 5, 1 });
    const auto inside = rig.window.toWindow (*target, { 5, target->getHeight() / 2 });
    EXPECT_LT (shot.getPixelAt (line.x, line.y).getBrightness(), shot.getPixelAt (inside.x, inside.y).getBrightness() - 0.3f) << "a dark line along the top";

    drag.release (topQuarter);
    EXPECT_EQ (rig.lastCode(), List::droppedInMode1);
    EXPECT_EQ (rig.list.getDropPosition(), 6);
    EXPECT_TRUE (rig.list.wasInternalDrop());
    EXPECT_EQ (rig.list.getDropZone(), 1);
    EXPECT_EQ (rig.list.getDraggedPositions(), (juce::Array<int> { 1, 2 }));
    EXPECT_FALSE (target->isDragOver());
}

TEST (ZebScrollableListCtrl, CellsAcceptItemsOnlyFromCellsOrAcceptedDescriptions)
{
    ListRig rig (6);
    rig.list.setDragSourceDescription ("irs");
    rig.list.acceptedDragDescriptions = { "cab-slots" };
    ListRig other (6);
    other.list.setDragSourceDescription ("irs");
    juce::Component plain;

    auto* target = rig.list.getCell (2);
    struct Case
    {
        const char* what;
        juce::Component* source;
        const char* description;
        bool accepted;
    };
    const Case cases[] = {
        { "itself", target, "irs", false },
        { "a cell of the same list", rig.list.getCell (4), "irs", true },
        { "a cell of another list", other.list.getCell (1), "irs", true },
        { "not a cell, with the list's description", &plain, "irs", false },
        { "not a cell, with an accepted description", &plain, "cab-slots", true },
        { "an unknown description", other.list.getCell (1), "presets", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (target->isInterestedInDragSource ({ juce::String (c.description), c.source, {} }), c.accepted) << c.what;

    const juce::DragAndDropTarget::SourceDetails fromCell { juce::String ("irs"), rig.list.getCell (4), {} };
    target->setDragEnabled (false);
    EXPECT_FALSE (target->isInterestedInDragSource (fromCell)) << "drag disabled";
    target->setDragEnabled (true);
    rig.list.setEnabled (false);
    EXPECT_FALSE (target->isInterestedInDragSource (fromCell)) << "list disabled";
}

// A window part that holds the list and, beside it, a place that takes
// whatever is dropped on it, as the main window holds the browser and the slots.
struct DragStage : public juce::Component,
                   public juce::DragAndDropContainer
{
    struct Place : public juce::Component,
                   public juce::DragAndDropTarget
    {
        bool isInterestedInDragSource (const SourceDetails&) override { return true; }
        void itemDropped (const SourceDetails& details) override { dropped = ListDrag::sourceOf (details.description); }
        juce::String dropped;
    };

    DragStage()
    {
        setBounds (0, 0, 520, 320);
        list.setGridLayout (List::fixedRows, 4);
        list.setCellSize (80, 20);
        list.setDragSourceDescription ("irs");
        place.setBounds (430, 230, 80, 80); // right of and below the list
        addAndMakeVisible (list);
        addAndMakeVisible (place);
    }

    List list { 10, 10, 400, 200 };
    Place place;
};

TEST (ZebScrollableListCtrl, ADragStartsOnceThePointerHasMovedEvenIfItLeftTheListAtOnce)
{
    WidgetTestWindow window (520, 320);
    DragStage stage;
    window.add (stage);
    auto items = namedItems (12);
    stage.list.setItems (pointersTo (items));
    settle();

    // The first step the window reports is already over the place.
    const auto over = window.centreOf (stage.place);
    HandDrag drag (window, window.centreOf (*stage.list.getCell (1)));
    drag.to (over);
    drag.to (over + juce::Point<int> (3, 3));
    drag.release (over + juce::Point<int> (3, 3));
    EXPECT_EQ (stage.place.dropped, "irs");
    EXPECT_EQ (stage.list.getDraggedPositions(), (juce::Array<int> { 1 }));
}

TEST (ZebScrollableListCtrl, APressHeldStillWithATrembleIsAClickNotADrag)
{
    ListRig rig (12);
    rig.list.setDragSourceDescription ("irs");
    for (const auto p : { 1, 2, 3 })
        rig.list.setCellSelected (p, true, false, false);

    // Well past the framework's long press, never more than a pixel from the press.
    const auto at = rig.at (2);
    HandDrag drag (rig.window, at);
    for (int step = 0; step < 30; ++step)
        drag.to (at + juce::Point<int> (step % 2, 0));
    drag.release (at);
    EXPECT_TRUE (rig.list.getDraggedPositions().isEmpty());
    EXPECT_EQ (rig.selected(), (std::vector<int> { 2 })) << "the click on one of several selected keeps it alone";
}

TEST (ZebScrollableListCtrl, DragHeldNearTheEdgeScrollsTheView)
{
    ListRig rig (400, List::rowsFitTheView, 0);
    rig.list.setDragSourceDescription ("irs");
    rig.click (1);
    settle();
    auto* held = rig.list.getCell (1);
    const auto edge = rig.window.toWindow (rig.list, { rig.list.getWidth() - 4, 40 });

    HandDrag drag (rig.window, rig.at (1));
    drag.to (rig.at (1) + juce::Point<int> (8, 0));
    drag.to (rig.at (1) + juce::Point<int> (120, 0));
    drag.to (edge);
    // The held button keeps the drag steps coming with the pointer still, each one scrolling.
    const auto afterTheSteps = rig.list.getViewport().getViewPositionX();
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return rig.list.getViewport().getViewPositionX() > afterTheSteps; },
                                             5000))
        << "the view did not scroll on while the drag was held";
    EXPECT_EQ (rig.list.getCell (1), held) << "the cell being dragged keeps its position";
    drag.release (edge);
}

TEST (ZebScrollableListCtrl, CellsAreMadeOnlyForTheViewAndKeepEveryPositionsState)
{
    ListRig rig (10000, List::rowsFitTheView, 0);
    const auto perColumn = rig.list.getNumRows();
    ASSERT_GT (perColumn, 1);
    EXPECT_LT (rig.list.getNumCellComponents(), 100);

    rig.click (1);
    settle();
    auto& view = rig.list.getViewport();
    const auto far = 9000 / perColumn * rig.list.getCellWidth();
    view.setViewPosition (far, 0);
    // The cells widen as wider numbers come into view, keeping the left column.
    const auto farPosition = (view.getViewPositionX() / rig.list.getCellWidth() + 1) * perColumn + 2;
    EXPECT_EQ (rig.nameAt (farPosition), "Item " + juce::String (farPosition));
    rig.click (farPosition, WidgetTestWindow::shift);
    settle();
    EXPECT_EQ (rig.list.getNumSelectedCells(), farPosition - 1 + 1);

    view.setViewPosition (0, 0);
    EXPECT_TRUE (rig.list.getCell (1)->isSelected());
    EXPECT_FALSE (rig.list.getCell (0)->isSelected());
    EXPECT_LT (rig.list.getNumCellComponents(), 200);

    // Keys reach the far end, the view follows.
    rig.list.setCellSelected (9999, true, true, false);
    ASSERT_TRUE (rig.window.focus (rig.list));
    rig.window.key (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (rig.selected(), std::vector<int> { 9998 });
    const auto shown = rig.list.getCell (9998)->getBounds();
    EXPECT_EQ (view.getViewArea().getHorizontalRange().getIntersectionWith (shown.getHorizontalRange()), shown.getHorizontalRange());
}

// Texts are measured for the cells shown, not for every item: names far off
// view wider than the rest widen the cells only once they come into view,
// whether the view is moved there or scrolled to one of them, and the column
// at the view's left edge stays in place.
TEST (ZebScrollableListCtrl, CellsWidenWhenAWiderTextComesIntoView)
{
    ListRig rig (0, List::rowsFitTheView, 0);
    rig.list.setNumberFont (juce::Font(), 12.0f, juce::Colours::black);
    rig.list.setNameFonts (nullptr, nullptr, nullptr, nullptr, 12.0f, juce::Colours::black);
    auto items = namedItems (10000);
    items[6000].name = "A name wider than any cell of this list";
    items[9000].name = "A name wider still than the one at position six thousand";
    const auto widthFor = [&] (int position)
    {
        const juce::Font font (12.0f);
        return (int) font.getStringWidthFloat (items[(size_t) position].number) + (int) font.getStringWidthFloat (items[(size_t) position].name + "W");
    };
    rig.list.setItems (pointersTo (items));
    auto& view = rig.list.getViewport();
    const auto perColumn = rig.list.getNumRows();
    ASSERT_EQ (rig.list.getCellWidth(), 80) << "no name in view is wider than the minimum";

    const auto column = 6000 / perColumn - 1;
    view.setViewPosition (column * 80 + 7, 0);
    EXPECT_EQ (rig.list.getCellWidth(), widthFor (6000));
    EXPECT_EQ (view.getViewPositionX(), column * widthFor (6000) + 7) << "the left column stays at the left edge";
    EXPECT_EQ (rig.list.getCell (6000)->getWidth(), widthFor (6000));
    EXPECT_EQ (rig.list.getCell (column * perColumn)->getX(), column * widthFor (6000));

    rig.list.highlightItemWithId (100 + 9000);
    const auto shown = rig.list.getCell (9000)->getBounds();
    EXPECT_EQ (shown.getWidth(), widthFor (9000));
    EXPECT_TRUE (view.getViewArea().contains (shown)) << "the view fits the cell at its new width";

    view.setViewPosition (0, 0);
    EXPECT_EQ (rig.list.getCellWidth(), widthFor (9000)) << "cells do not narrow again while scrolling";
    rig.fill (10000);
    EXPECT_EQ (rig.list.getCellWidth(), 80) << "new items are measured afresh";
}

// A name longer than the view makes no column wider than the view, and the
// thumb, dragged along the bar, leaves the view at a column's start.
TEST (ZebScrollableListCtrl, NoColumnIsWiderThanTheViewAndTheThumbStopsAtColumnStarts)
{
    ListRig rig (0);
    auto items = namedItems (400);
    items[150].name = juce::String::repeatedString ("A very long name ", 15);
    rig.list.setItems (pointersTo (items));
    auto& view = rig.list.getViewport();
    view.setViewPosition (rig.list.getCellWidth() * 37, 0);
    settle();
    EXPECT_EQ (rig.list.getCellWidth(), view.getMaximumVisibleWidth());

    view.setViewPosition (0, 0);
    settle();
    auto& bar = view.getHorizontalScrollBar();
    const auto thumb = rig.window.toWindow (bar, { 4, bar.getHeight() / 2 });
    rig.window.press (thumb);
    for (int step = 1; step <= 6; ++step)
    {
        rig.window.dragTo (thumb + juce::Point<int> (step * 7, 0));
        settle();
    }
    rig.window.release (thumb + juce::Point<int> (42, 0));
    settle();
    const auto x = view.getViewPositionX();
    EXPECT_GT (x, 0) << "the drag did not move the view";
    EXPECT_EQ (x % rig.list.getCellWidth(), 0) << "the view stopped " << x % rig.list.getCellWidth() << " pixels into a column";
}

// Four files of one long name that differ only at their ends: each cell
// keeps its name's end, so no two of them look alike.
TEST (ZebScrollableListCtrl, LongNamesKeepTheirEnds)
{
    ListRig rig (0);
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    const auto font = skin.makeFont ("_s.stf");
    rig.list.setNameFonts (&font, &font, &font, &font, 14.0f, juce::Colours::white);
    auto items = namedItems (4);
    const auto stem = "Greenback 4x12 " + juce::String::repeatedString ("close mic ", 20) + "cap edge";
    const char* endings[] = { ".wav", ".syx", "_c.ir", "_c.syx" };
    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i].number = {};
        items[i].name = stem + endings[i];
    }
    rig.list.setItems (pointersTo (items));
    settle();

    std::vector<juce::Image> cells;
    for (int position = 0; position < 4; ++position)
    {
        auto* cell = rig.list.getCell (position);
        ASSERT_NE (cell, nullptr);
        cells.push_back (cell->createComponentSnapshot (cell->getLocalBounds()));
    }
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    for (size_t a = 0; a < cells.size(); ++a)
        for (size_t b = a + 1; b < cells.size(); ++b)
            EXPECT_FALSE (same (cells[a], cells[b])) << endings[a] << " and " << endings[b] << " read the same";
}

// Twelve rows asked of a list 200 high, with names wide enough for the
// horizontal scroll bar: every row of every column the wheel brings into
// view lies above the bar.
TEST (ZebScrollableListCtrl, EveryRowShowsAboveTheScrollBar)
{
    ListRig rig (0, List::fixedRows, 12);
    auto items = namedItems (29);
    items[3].name = items[27].name = juce::String::repeatedString ("A very long name ", 15);
    rig.list.setItems (pointersTo (items));
    settle();
    auto& view = rig.list.getViewport();
    ASSERT_TRUE (view.getHorizontalScrollBar().isVisible());
    for (int column = 0; column < rig.list.getNumColumns(); ++column)
    {
        const auto lastRow = juce::jmin (rig.list.getNumRows(), 29 - column * rig.list.getNumRows()) - 1;
        auto* cell = rig.list.getCell (column * rig.list.getNumRows() + lastRow);
        ASSERT_NE (cell, nullptr) << column;
        const juce::Rectangle<int> aboveTheBar { view.getViewPositionX(), view.getViewPositionY(), view.getMaximumVisibleWidth(), view.getMaximumVisibleHeight() };
        EXPECT_TRUE (aboveTheBar.contains (cell->getBoundsInParent())) << "column " << column << ": row " << lastRow << " lies under the scroll bar";
        rig.window.wheel (rig.window.toWindow (rig.list, { 40, 30 }), 0.0f, -List::wheelNotch);
        settle();
    }
}

TEST (ZebScrollableListCtrl, ACellHeldByTheMouseKeepsItsPositionWhileTheViewScrolls)
{
    ListRig rig (2000, List::rowsFitTheView, 0, false);
    auto* pressed = rig.list.getCell (3);
    rig.window.press (rig.at (3));
    settle();
    rig.list.getViewport().setViewPosition (rig.list.getCellWidth() * 60, 0);
    EXPECT_EQ (rig.list.getCell (3), pressed);
    EXPECT_EQ (rig.nameAt (3), "Item 3");
    rig.window.release (rig.window.toWindow (*pressed, { 2, 2 }));
    settle();
    EXPECT_EQ (rig.selected(), std::vector<int> { 3 });
}

TEST (ZebScrollableListCtrl, HighlightScrollsToTheItemAndStartsTheKeys)
{
    ListRig rig (3000, List::rowsFitTheView, 0, false);
    rig.list.highlightItemWithId (100 + 2500);
    EXPECT_EQ (rig.list.getHighlightedCellIndex(), 2500);
    const auto shown = rig.list.getCell (2500)->getBounds();
    EXPECT_EQ (rig.list.getViewport().getViewArea().getHorizontalRange().getIntersectionWith (shown.getHorizontalRange()), shown.getHorizontalRange());
    ASSERT_TRUE (rig.window.focus (rig.list));
    rig.window.key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (rig.selected(), std::vector<int> { 2500 }) << "without a selection the highlighted cell is taken";
    rig.list.clearHighlight();
    EXPECT_EQ (rig.list.getHighlightedCellIndex(), -1);

    // Cells made to hand out a long selection are let go once the view moves on.
    rig.list.setCellSelected (-1, true, false, false);
    juce::Array<ScrollableListCell*> cells;
    rig.list.getSelectedCells (cells);
    EXPECT_EQ (cells.size(), rig.list.getNumCells()); // -1 selects the empty cells too
    rig.list.getViewport().setViewPosition (0, 0);
    settle();
    EXPECT_LT (rig.list.getNumCellComponents(), 200);
}

TEST (ZebScrollableListCtrl, NaturalNameOrder)
{
    struct Case
    {
        const char* first;
        const char* second;
        int sign;
    };
    const Case cases[] = {
        { "Cab 2", "Cab 10", -1 },
        { "cab 2", "CAB 2", 0 },
        { "Greenback", "Alnico", 1 },
        { "V30 Mix", "V30 Mix", 0 },
        { "Cab 007", "Cab 7", -1 },
        { "-Cab", "Cab", -1 },
        // Accented letters sort with their base letters, composed or not;
        // other scripts after Z.
        { "1x10 Tweed", "\xc3\x96hm 4x12", -1 },
        { "\xc3\x96hm 4x12", "OHM upper", -1 },
        { "Ohm 4x12", "O\xcc\x88hm 4x12", 0 },
        { "\xc3\x89l\xc3\xa9gie", "Emperor", -1 },
        { "Zebra", "\xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc", -1 },
        { "\xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc 2", "\xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc 10", -1 },
    };
    for (const auto& c : cases)
    {
        ScrollableListItem a, b;
        a.name = juce::String::fromUTF8 (c.first);
        b.name = juce::String::fromUTF8 (c.second);
        a.id = 1; // the other fields play no part
        a.number = "9";
        const auto sign = [] (int result)
        { return (result > 0) - (result < 0); };
        EXPECT_EQ (sign (compareItemNamesNatural (a, b)), c.sign) << c.first << " / " << c.second;
        EXPECT_EQ (sign (compareItemNamesNatural (b, a)), -c.sign) << c.second << " / " << c.first;
    }
}

// Sorting a list by name puts it in that same order; names that sort alike
// keep the order they came in.
TEST (ZebScrollableListCtrl, SortingByNameKeepsNamesThatSortAlikeInTheirOrder)
{
    std::vector<std::pair<juce::String, int>> items { { "cab 10", 0 }, { "OHM", 1 }, { "Cab 2", 2 }, { "ohm", 3 }, { juce::String::fromUTF8 ("\xc3\x96hm"), 4 }, { "-Cab", 5 } };
    NameOrder::sortByName (items, [] (const auto& item)
                           { return item.first; });
    std::vector<int> order;
    for (const auto& item : items)
        order.push_back (item.second);
    EXPECT_EQ (order, (std::vector<int> { 5, 2, 0, 1, 3, 4 }));
}

TEST (ZebScrollableListCtrl, Screenshot)
{
    WidgetTestWindow window (520, 320);
    List list (20, 20, 460, 120);
    list.setGridLayout (List::fixedRows, 4);
    list.setCellSize (140, 22);
    list.setColumnWidthSpacer (8);
    list.setBackgroundColour (juce::Colour (0xFF141517));
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    list.setNumberFont (skin.makeFont ("_BGM.stf"), 13.0f, juce::Colour (0xFF909090));
    const auto regular = skin.makeFont ("_s.stf"), bold = skin.makeFont ("_sb.stf"), italic = skin.makeFont ("_si.stf"), boldItalic = skin.makeFont ("_ssbi.stf");
    list.setNameFonts (&regular, &bold, &italic, &boldItalic, 14.0f, juce::Colour (0xFFD8D8D8));
    list.setHighlightColours (juce::Colour (0x0FFFFFFF), juce::Colour (0xFFA47C16), juce::Colour (0xFFFFBC00));
    list.enableMultipleSelection();
    window.add (list);

    const char* names[] = { "Greenback 4x12", "V30 Mix", "Alnico Blue", "Creamback", "Jensen C12N", "Celestion G12H", "Fane Crescendo", "Oversize Bass" };
    std::vector<ScrollableListItem> items (std::size (names));
    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i].number = juce::String ((int) i + 1).paddedLeft ('0', 2) + " ";
        items[i].name = names[i];
        items[i].id = (int) i;
    }
    items[3].italic = true;
    items[5].useNameColour = true;
    items[5].nameColour = juce::Colour (0xFFE0533D);
    list.setItems (pointersTo (items));
    list.setCellSelected (1, true, false, false);
    list.setCellSelected (2, true, false, false);
    list.highlightItemWithId (6);

    // An empty list shows its background and its text, centred.
    List empty (20, 160, 460, 60);
    empty.setBackgroundColour (juce::Colour (0xFF141517));
    empty.emptyListText = "No IRs in this folder";
    empty.emptyListFont = regular.withHeight (14.0f);
    empty.emptyListColour = juce::Colour (0xFF909090);
    window.add (empty);
    empty.setItems ({});

    window.moveTo (window.centreOf (*list.getCell (4)));
    window.runFor (100);

    const auto shot = window.snapshot();
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/scrollable-list.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));

    // Selected cells are filled with the selection colour, the hovered one with the wash.
    const auto inCell = [&] (int position)
    { return shot.getPixelAt (window.toWindow (*list.getCell (position), { 3, 3 }).x, window.toWindow (*list.getCell (position), { 3, 3 }).y); };
    EXPECT_EQ (inCell (1), juce::Colour (0xFFA47C16));
    EXPECT_EQ (inCell (0), juce::Colour (0xFF141517));
    EXPECT_NE (inCell (4), juce::Colour (0xFF141517));

    auto textPixels = 0;
    for (int x = 20; x < 480; ++x)
        textPixels += shot.getPixelAt (x, 190).getBrightness() > 0.3f ? 1 : 0;
    EXPECT_GT (textPixels, 10);
    EXPECT_EQ (shot.getPixelAt (30, 190), juce::Colour (0xFF141517));
}
