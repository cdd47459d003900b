/*
 * Times the list control in two tasks, filling and scrolling, each beside a plain framework
 * version of the same task. The items are built before the timed loop, and the list is given
 * pointers into their vector, so that vector is declared before the list and left unresized. Every
 * benchmark makes its own Framework first, so that it is destroyed after the components that need
 * it. Both scrolling benchmarks bounce between the ends, so any number of iterations keeps moving
 * the view.
 */
#include "widgets/list/ZebScrollableListCtrl.h"

#include <benchmark/benchmark.h>

// The IR browser's list with a folder of 10,000 IRs: filling it and laying out
// the first view, and scrolling it by one page. Beside each, the framework's
// floor: laying out the rows in view alone, a plain label per cell given its
// item's text and the width that text takes (what any list must do to show
// its first view), and moving a plain viewport's content by a page.
namespace
{
constexpr int itemCount = 10000;
constexpr int listWidth = 600;
constexpr int listHeight = 400;

struct Framework
{
    juce::ScopedJuceInitialiser_GUI initialiser;
};

std::vector<ScrollableListItem> folderOfIRs()
{
    std::vector<ScrollableListItem> items (itemCount);
    for (int i = 0; i < itemCount; ++i)
    {
        // Five digits hold every number up to itemCount: the first item gets "00001 ", the last
        // "10000 ".
        items[(size_t) i].number = juce::String (i + 1).paddedLeft ('0', 5) + " ";
        // Item 100 becomes "Cab 3 SM57 cap edge 100.wav"; the full index keeps every name
        // different.
        items[(size_t) i].name = "Cab " + juce::String (i % 97) + " SM57 cap edge " + juce::String (i) + ".wav";
        items[(size_t) i].id = i;
    }
    return items;
}

juce::Array<ScrollableListItem*> pointersTo (std::vector<ScrollableListItem>& items)
{
    juce::Array<ScrollableListItem*> pointers;
    // By reference, so the addresses are those of the vector's own elements; growing the vector
    // later would leave them dangling.
    for (auto& item : items)
        pointers.add (&item);
    return pointers;
}

void BM_ScrollableList_SetItemsAndFirstLayout (benchmark::State& state)
{
    Framework framework;
    auto items = folderOfIRs();
    const auto pointers = pointersTo (items);
    ZebScrollableListCtrl list (0, 0, listWidth, listHeight);
    list.setCellSize (200, 20);
    for (auto _ : state)
    {
        // The same list is filled again each time, so iterations after the first time a refill.
        list.setItems (pointers);
        benchmark::DoNotOptimize (list.getCell (0));
    }
    state.counters["cells"] = list.getNumCellComponents();
}

void BM_ScrollableList_FloorLayOutTheVisibleRows (benchmark::State& state)
{
    Framework framework;
    auto items = folderOfIRs();
    constexpr int cellWidth = 200, cellHeight = 20;
    constexpr int rows = listHeight / cellHeight;
    // Rounds up so that a column partly in view counts: 600 gives 799 / 200 = 3, and 650 would
    // give 4. With 400 / 20 = 20 rows that makes 60 labels.
    constexpr int columns = (listWidth + cellWidth - 1) / cellWidth;
    const juce::Font font (14.0f);
    for (auto _ : state)
    {
        juce::Component parent;
        juce::OwnedArray<juce::Label> labels;
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
            {
                // Items run down a column before the next begins: column 1, row 0 is item 20, and
                // the last one used is 2 * 20 + 19 = 59.
                const auto& item = items[(size_t) (column * rows + row)];
                auto* label = labels.add (new juce::Label());
                label->setFont (font);
                label->setText (item.number + item.name, juce::dontSendNotification);
                // A long text widens its label beyond the cell; a short one keeps the cell's 200.
                const auto width = juce::jmax (cellWidth, font.getStringWidth (label->getText()));
                label->setBounds (column * cellWidth, row * cellHeight, width, cellHeight);
                parent.addAndMakeVisible (label);
            }
        benchmark::DoNotOptimize (parent.getNumChildComponents());
        // Only detaches the labels; the OwnedArray deletes them at the end of the iteration, so
        // their making and deleting are both timed.
        parent.removeAllChildren();
    }
    state.counters["cells"] = rows * columns;
}

// Each step moves the view by one page, turning back at either end.
void BM_ScrollableList_ScrollByOnePage (benchmark::State& state)
{
    Framework framework;
    auto items = folderOfIRs();
    ZebScrollableListCtrl list (0, 0, listWidth, listHeight);
    list.setCellSize (200, 20);
    list.setItems (pointersTo (items));
    auto& view = list.getViewport();
    const auto page = view.getViewWidth();
    // The furthest left edge at which a whole page is still in view.
    const auto end = view.getViewedComponent()->getWidth() - page;
    auto step = page;
    for (auto _ : state)
    {
        auto x = view.getViewPositionX() + step;
        // A step past either end is not clamped but taken the other way, so each iteration moves a
        // full page.
        if (x > end || x < 0)
        {
            step = -step;
            x = view.getViewPositionX() + step;
        }
        view.setViewPosition (x, 0);
        benchmark::DoNotOptimize (list.getCell (0));
    }
    state.counters["cells"] = list.getNumCellComponents();
}

void BM_ScrollableList_FloorMoveAPlainViewport (benchmark::State& state)
{
    Framework framework;
    juce::Viewport view;
    juce::Component content;
    // The integer division comes first: 10000 / 19 is 526, and 526 * 200 makes the content 105200
    // wide. The height leaves room for the horizontal scroll bar, so no vertical one is needed.
    content.setSize (itemCount / 19 * 200, listHeight - view.getScrollBarThickness());
    // The false keeps ownership here, as the content lives on the stack.
    view.setViewedComponent (&content, false);
    view.setSize (listWidth, listHeight);
    const auto page = view.getViewWidth();
    auto step = page;
    for (auto _ : state)
    {
        auto x = view.getViewPositionX() + step;
        // With a page of 600 the limit is 104600: from 104400 the next step would reach 105000, so
        // the view goes back to 103800.
        if (x > content.getWidth() - page || x < 0)
        {
            step = -step;
            x = view.getViewPositionX() + step;
        }
        view.setViewPosition (x, 0);
        benchmark::DoNotOptimize (view.getViewPositionX());
    }
    // The content is declared after the view and so destroyed before it; it is detached while both
    // still exist.
    view.setViewedComponent (nullptr, false);
}
} // namespace

BENCHMARK (BM_ScrollableList_SetItemsAndFirstLayout)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScrollableList_FloorLayOutTheVisibleRows)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScrollableList_ScrollByOnePage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScrollableList_FloorMoveAPlainViewport)->Unit (benchmark::kMillisecond);
