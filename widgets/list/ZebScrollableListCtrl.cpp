/*
 * Lays items out in a grid filled column by column, with one slot per position holding its state,
 * and shows the part around the view through a pool of reusable cells. A rebuild takes back the
 * cells, replaces the slots and works out cell size and grid; updateShownCells() then measures
 * texts, releases cells that went out of range and shows the missing ones. Cells report presses,
 * drops and renames by change messages, which the list turns into changes to its slots and into
 * one event code with a change message of its own. Most methods therefore work on positions and
 * ask for a cell only when they need one. Items given while a cell's event is being handled are
 * copied and wait for an asynchronous rebuild.
 */
#include "widgets/list/ZebScrollableListCtrl.h"

#include "base/ThreadCheck.h"
#include "widgets/list/ListDrag.h"

#include <cmath>
#include <functional>

namespace
{
constexpr juce::uint32 autoScrollRestMs = 1000; // a pause this long starts a new auto-scroll gesture

// Seven items in columns of three rows give (7 + 2) / 3 = 3 columns, and no items give 0. A
// divisor of zero gives 0 instead of dividing.
int divideRoundingUp (int n, int d)
{
    return d > 0 ? (n + d - 1) / d : 0;
}

// Takes the times in either order. Once the millisecond counter has wrapped, the newer time is the
// smaller one and the large difference reads as a long pause.
juce::uint32 elapsedBetween (juce::uint32 a, juce::uint32 b)
{
    return a > b ? a - b : b - a;
}
} // namespace

// Returning false leaves the key unused, so it goes on up to the list's own keyPressed(), which
// moves the selection instead of the view.
bool ZebScrollableListCtrl::ListViewport::keyPressed (const juce::KeyPress& key)
{
    for (auto listKey : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey, juce::KeyPress::homeKey, juce::KeyPress::endKey })
        if (key.getKeyCode() == listKey)
            return false;
    return juce::Viewport::keyPressed (key);
}

// The list gets the wheel first. It declines when its columns all fit in the view, and the wheel
// then scrolls in the ordinary way, for instance down the rows.
void ZebScrollableListCtrl::ListViewport::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! list.scrollColumnsByWheel (wheel))
        juce::Viewport::mouseWheelMove (event, wheel);
}

void ZebScrollableListCtrl::ListViewport::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    // Only the user's own moves snap: the view set in code reaches the bar too.
    if (bar == &getHorizontalScrollBar() && bar->isMouseButtonDown())
        newRangeStart = list.nearestColumnStart (newRangeStart);
    // The base class moves the view to the value it is given, so the snapping has to come before
    // this call.
    juce::Viewport::scrollBarMoved (bar, newRangeStart);
}

juce::ScrollBar* ZebScrollableListCtrl::ListViewport::createScrollBarComponent (bool isVertical)
{
    // The viewport takes ownership of the bar.
    return new ListScrollBar (isVertical, list);
}

// Lets the base class finish the drag, then settles the view on a column. With columns 100 wide, a
// view left at 260 goes to 300, or to the furthest position if that is less.
void ZebScrollableListCtrl::ListScrollBar::mouseUp (const juce::MouseEvent& e)
{
    juce::ScrollBar::mouseUp (e);
    if (! isVertical())
    {
        auto& view = list.getViewport();
        view.setViewPosition (list.nearestColumnStart (view.getViewPositionX()), view.getViewPositionY());
    }
}

// The kept copies must live until rebuild() has copied them into slots. Null entries are passed on
// as null, so that empty positions keep their place.
void ZebScrollableListCtrl::DeferredRebuild::handleAsyncUpdate()
{
    juce::Array<ScrollableListItem*> pointers;
    for (auto& item : items)
        pointers.add (item.get());

    // Read before the stored id is reset, but used last: the search has to run over the new slots,
    // where the item may stand at another position.
    const auto id = reselectId;
    list.rebuild (pointers);
    items.clear();
    reselectId.reset();
    if (id.has_value())
        list.reselectItemWithId (*id);
}

//==============================================================================
ZebScrollableListCtrl::ZebScrollableListCtrl (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    setSkinBounds (x, y, width, height);
    setWantsKeyboardFocus (true);
    setHasFocusOutline (true);
    // Its cells take the focus of a click, never of Tab.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    look.editorOutlineColour = getLookAndFeel().findColour (juce::Label::outlineColourId);

    // With the viewport and its bars refusing the focus, a click on them cannot take the keys away
    // from the list.
    viewport.setWantsKeyboardFocus (false);
    viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
    viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
    // The content is a member of the list, so the viewport is told not to delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setBounds (getLocalBounds());
    addAndMakeVisible (viewport);
}

ZebScrollableListCtrl::~ZebScrollableListCtrl()
{
    // A rebuild or trim still waiting would otherwise call back into a list that is being
    // destroyed.
    deferredRebuild.cancelPendingUpdate();
    idleCellTrim.cancelPendingUpdate();
    // Detached first, so the viewport holds no pointer to the content while the members are
    // destroyed.
    viewport.setViewedComponent (nullptr, false);
    for (auto* cell : cells)
        cell->removeChangeListener (this);
}

//==============================================================================
void ZebScrollableListCtrl::setItems (const juce::Array<ScrollableListItem*>& items)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Rebuilding now would release the cell whose events changeListenerCallback() is still going
    // through, so the new items wait until that has returned.
    if (handlingCellEvent)
    {
        deferRebuild (items, std::nullopt);
        return;
    }

    // These items are newer than those of a waiting rebuild, which would otherwise run later and
    // replace them.
    deferredRebuild.cancelPendingUpdate();
    deferredRebuild.items.clear();
    deferredRebuild.reselectId.reset();
    rebuild (items);
}

// Arrays of different lengths are refused and leave the list as it was. The ids are 16 bits wide,
// so none of them can equal the -1 that marks a position without an item.
bool ZebScrollableListCtrl::setItemsFromArrays (const juce::StringArray& numbers, const juce::StringArray& names, const juce::Array<juce::uint16>& ids, const juce::Array<bool>& italics)
{
    const auto n = numbers.size();
    if (names.size() != n || ids.size() != n || italics.size() != n)
        return false;

    // Given its full size at once, so the pointers taken in the loop stay valid.
    std::vector<ScrollableListItem> records ((size_t) n);
    juce::Array<ScrollableListItem*> pointers;
    for (int i = 0; i < n; ++i)
    {
        auto& r = records[(size_t) i];
        r.number = numbers[i];
        r.name = names[i];
        r.id = ids[i];
        r.italic = italics[i];
        pointers.add (&r);
    }
    // The records are local, which is enough: the items are copied before setItems() returns,
    // whether it rebuilds now or later.
    setItems (pointers);
    return true;
}

// Copies the items, since the caller's may be gone by the time the rebuild runs. A second call
// before then replaces both the items and the id to reselect, and a single rebuild follows.
void ZebScrollableListCtrl::deferRebuild (const juce::Array<ScrollableListItem*>& items, std::optional<juce::int32> reselectId)
{
    deferredRebuild.items.clear();
    for (auto* item : items)
        deferredRebuild.items.push_back (item != nullptr ? std::make_unique<ScrollableListItem> (*item) : nullptr);
    deferredRebuild.reselectId = reselectId;
    deferredRebuild.triggerAsyncUpdate();
}

void ZebScrollableListCtrl::rebuild (const juce::Array<ScrollableListItem*>& items)
{
    // No cell may show a position of the old grid once the slots are replaced.
    releaseAllCells();
    // The cells refer to slots, so they are released before this. While there are no slots,
    // updateShownCells() returns at once, even if resizing the content below should lead to it.
    slots.clear();
    shownAt.clear();
    // The order matters: the number of rows depends on the cell height, and the content's size on
    // both dimensions.
    computeCellSize();
    computeGrid (cellWidth, cellHeight, items.size());

    // The grid is always whole columns. Ten items in 4 rows make 3 columns and 12 slots, of which
    // the last 2 hold no item.
    slots.assign ((size_t) (rows * columns), {});
    shownAt.assign (slots.size(), nullptr);
    measuredPositions.assign (slots.size(), false);
    for (int p = 0; p < (int) slots.size(); ++p)
    {
        // Null items and positions past the last item both become empty slots, known by the id -1.
        if (p < items.size() && items[p] != nullptr)
            fillSlot (slots[(size_t) p], *items[p]);
        else
            slots[(size_t) p].item.id = -1;
    }

    // A range selection made with Shift before any other press starts from the first position.
    anchor = 0;
    justPressed = false;
    viewport.setViewPosition (0, 0);
    updateShownCells();
    // A list filled before its window shows cannot take the focus yet.
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

// From here on the slot alone tells how the position may be renamed, whether the settings came
// from the item or from the list.
void ZebScrollableListCtrl::fillSlot (ScrollableListSlot& slot, const ScrollableListItem& item) const
{
    slot.item = item;

    if (! item.useRenameSettings)
    {
        slot.item.useRenameSettings = true;
        slot.item.renameEnabled = renameEnabled;
        slot.item.renameMaxLength = renameMaxLength;
        slot.item.renameAllowedCharacters = renameAllowedCharacters;
    }
}

// Starts the width from the minimum, as if there were no text. Measuring the texts that come into
// view widens it afterwards, so a long list need not be measured as a whole.
void ZebScrollableListCtrl::computeCellSize()
{
    widestText = 0;
    cellWidth = widthForText (widestText);

    // The larger of the two font sizes counts, and only above the minimum height. With a minimum
    // of 10, a size of 12.5 gives cells 12 high and 13.5 gives 14.
    const auto fontSize = juce::jmax (look.numberSize, look.nameSize);
    cellHeight = minimumCellHeight;
    if (fontSize > (float) minimumCellHeight)
        cellHeight = (int) std::nearbyint (fontSize); // an exact half to the even one

    // Font sizes below one half with no minimum height would give cells no height at all.
    cellHeight = juce::jmax (1, cellHeight);
}

// The spacer is added to the larger of minimum and text: a minimum of 80, a text of 120 and a
// spacer of 10 give 130, or 100 in a view 100 wide.
int ZebScrollableListCtrl::widthForText (int textWidth) const
{
    // A list of empty items with no minimum width would give cells no width at all.
    const auto width = juce::jmax (1, juce::jmax (minimumCellWidth, textWidth) + columnWidthSpacer);
    // No column is wider than the view, so a view at a column's start shows
    // its names; a longer name is cut short with an ellipsis.
    const auto view = viewport.getMaximumVisibleWidth();
    // A view that has no width yet sets no limit.
    return view > 0 ? juce::jmin (width, view) : width;
}

void ZebScrollableListCtrl::measureShownCells()
{
    // Widening only ever shows fewer columns, so the end is read again after
    // each column: the first texts set the width that decides how many more
    // columns are in view.
    const auto shownR = shownRows();
    // In a view 500 wide that starts at 0, widening from 100 to 250 moves the last column in view
    // from 5 to 2, before the margin is added.
    for (auto c = shownColumns().getStart(); c < shownColumns().getEnd(); ++c)
        for (auto r = shownR.getStart(); r < shownR.getEnd(); ++r)
            measurePosition (rows * c + r);
}

// Measures a position at most once per rebuild, and widens all columns when its text is the widest
// so far.
void ZebScrollableListCtrl::measurePosition (int position)
{
    if (! isValidPosition (position) || measuredPositions[(size_t) position])
        return;

    // Marked before the width changes, so that coming back here for the same position ends at the
    // check above.
    measuredPositions[(size_t) position] = true;
    const auto& item = slots[(size_t) position].item;

    // Positions without an item take no width.
    if (item.id == -1 && ! slots[(size_t) position].hasText())
        return;

    // The added letter leaves some room after the name. The regular font is used for italic names
    // too, so the width does not depend on the item's style.
    const auto width = (int) look.numberFontAtSize().getStringWidthFloat (item.number)
                       + (int) look.nameFontAtSize (ScrollableListLook::regular).getStringWidthFloat (item.name + "W");

    if (width > widestText)
    {
        widestText = width;
        setCellWidth (widthForText (widestText));
    }
}

// All columns share one width, so the shown cells are placed anew and the view is moved to match.
void ZebScrollableListCtrl::setCellWidth (int width)
{
    if (width == cellWidth)
        return;

    // The column at the view's left edge stays there, as far into it as it was.
    const auto view = viewport.getViewPosition();
    // Worked out with the old width. A view at 230 with columns of 100 is 30 into column 2; at a
    // width of 150 it goes to 2 * 150 + 30 = 330.
    const auto column = view.x / cellWidth;
    const auto intoColumn = view.x - column * cellWidth;
    cellWidth = width;

    // Resizing the content and moving the view can lead to updateShownCells(), which must not
    // release or show cells while some still have their old bounds.
    const juce::ScopedValueSetter<bool> widening (wideningCells, true);
    // The content grows before the view moves, because the viewport keeps its position within the
    // content's present size.
    content.setSize (columns * cellWidth, content.getHeight());
    for (int p = 0; p < (int) shownAt.size(); ++p)
        if (auto* cell = shownAt[(size_t) p])
            placeCell (*cell, p);
    viewport.setViewPosition (column * cellWidth + intoColumn, view.y);
}

void ZebScrollableListCtrl::computeGrid (int width, int height, int itemCount)
{
    // Every row stays above the horizontal scroll bar, where the wheel and the
    // keys can show it.
    const auto available = juce::jmax (0, viewport.getHeight() - viewport.getScrollBarThickness());
    // At least one row, even in a view without height. A viewport 200 high with a bar of 18 and
    // cells of 20 fits 182 / 20 = 9 rows.
    const auto fittingRows = juce::jmax (1, available / height);
    switch (layoutMode)
    {
        case rowsFitTheView:
            rows = fittingRows;
            columns = divideRoundingUp (itemCount, rows);
            break;
        // The one layout whose row count is not held to the view's height, so it can need vertical
        // scrolling.
        case fixedColumns:
            columns = layoutCount;
            rows = divideRoundingUp (itemCount, columns);
            break;
        case fixedRows:
            // The requested count is an upper limit: 12 rows asked for where 9 fit give 9.
            rows = juce::jmin (layoutCount, fittingRows);
            columns = divideRoundingUp (itemCount, rows);
            break;
        // An unknown mode gives a grid without positions, which the rest of the list treats as an
        // empty one.
        default:
            rows = columns = 0;
            break;
    }
    content.setBounds (0, 0, columns * width, rows * height);
}

//==============================================================================
juce::Rectangle<int> ZebScrollableListCtrl::cellBounds (int position) const
{
    // Positions run down a column before the next one starts: with 4 rows, position 9 is in column
    // 2, row 1. There must be at least one row.
    const auto column = position / rows;
    const auto row = position % rows;
    return { cellWidth * column, cellHeight * row + 1, cellWidth, cellHeight };
}

// The columns in view plus a margin on both sides, kept within the grid; the end is not included.
// With columns 100 wide, a view from 250 to 650 covers columns 2 to 6 before the margin.
juce::Range<int> ZebScrollableListCtrl::shownColumns() const
{
    const auto view = viewport.getViewArea();
    const auto first = view.getX() / cellWidth - cellMargin;
    const auto last = view.getRight() / cellWidth + cellMargin;
    return { juce::jlimit (0, columns, first), juce::jlimit (0, columns, last + 1) };
}

juce::Range<int> ZebScrollableListCtrl::shownRows() const
{
    const auto view = viewport.getViewArea();
    // Takes off the one pixel by which cellBounds() sets the cells down.
    const auto first = (view.getY() - 1) / cellHeight - cellMargin;
    const auto last = view.getBottom() / cellHeight + cellMargin;
    return { juce::jlimit (0, rows, first), juce::jlimit (0, rows, last + 1) };
}

void ZebScrollableListCtrl::updateShownCells()
{
    // While the cells widen the view moves; the pass after the widening
    // shows what is then in view.
    if (slots.empty() || wideningCells)
        return;

    // Comes first, since a wider text changes which columns are in view and the ranges below must
    // use the final width.
    measureShownCells();
    const auto shownC = shownColumns();
    const auto shownR = shownRows();
    // Cells are released before new ones are shown, so the second loop can reuse them. A busy
    // cell, or the one a running drag started from, stays at its position even out of view.
    for (int p = 0; p < (int) shownAt.size(); ++p)
        if (auto* cell = shownAt[(size_t) p])
            if (! (shownC.contains (p / rows) && shownR.contains (p % rows)) && ! cell->isBusy() && ! isDragSourceCell (cell))
                releaseCell (cell);

    for (auto c = shownC.getStart(); c < shownC.getEnd(); ++c)
        for (auto r = shownR.getStart(); r < shownR.getEnd(); ++r)
            showPosition (rows * c + r);

    // Deleting is left to an asynchronous call, so no cell disappears under a caller that still
    // holds it.
    if ((int) idleCells.size() > idleCellsKept())
        idleCellTrim.triggerAsyncUpdate();
}

int ZebScrollableListCtrl::idleCellsKept() const
{
    // As many idle cells as there are in use, but at least 16. With 100 cells of which 70 are
    // idle, 30 are kept.
    return juce::jmax (16, cells.size() - (int) idleCells.size());
}

ScrollableListCell* ZebScrollableListCtrl::takeIdleCell()
{
    if (! idleCells.empty())
    {
        auto* cell = idleCells.back();
        idleCells.pop_back();
        return cell;
    }

    // A new cell stays hidden until showPosition() has placed it. The list listens to it from here
    // until the cell or the list is destroyed, also while the cell is idle.
    auto* cell = cells.add (new ScrollableListCell (0, 0));
    cell->addChangeListener (this);
    content.addChildComponent (cell);
    return cell;
}

// Returns the cell already at the position or gives it one. The position must be valid, which
// getCell() checks for callers that cannot be sure.
ScrollableListCell* ZebScrollableListCtrl::showPosition (int position)
{
    if (auto* shown = shownAt[(size_t) position])
        return shown;

    // A cell shown outside the view (asked for by position) is measured as well.
    measurePosition (position);
    auto* cell = takeIdleCell();
    // The cell works directly on the slot and the list's look from now on, so the slots may not be
    // replaced before it is released. It becomes visible last, once it has its content and bounds.
    cell->show (slots[(size_t) position], look, position % rows, position / rows);
    placeCell (*cell, position);
    cell->setEnabled (isEnabled());
    cell->setVisible (true);
    shownAt[(size_t) position] = cell;
    return cell;
}

void ZebScrollableListCtrl::placeCell (ScrollableListCell& cell, int position)
{
    cell.setBounds (cellBounds (position));
    cell.skinBounds = {};
    // applyScale() reaches only shown cells, so a cell that was idle during a change of scale
    // catches up here.
    cell.scaleFactor = scaleFactor;
    cell.applyScale (false);
}

void ZebScrollableListCtrl::releaseCell (ScrollableListCell* cell)
{
    // Looked up before release(), which takes away the grid position that the lookup relies on.
    const auto position = positionOf (cell);
    if (position >= 0)
        shownAt[(size_t) position] = nullptr;
    cell->setVisible (false);
    cell->release();
    idleCells.push_back (cell);
}

// Unlike updateShownCells(), this takes busy cells back too, because their slots are about to go.
void ZebScrollableListCtrl::releaseAllCells()
{
    for (auto*& cell : shownAt)
    {
        if (cell == nullptr)
            continue;
        cell->setVisible (false);
        cell->release();
        idleCells.push_back (cell);
        cell = nullptr;
    }
}

void ZebScrollableListCtrl::trimIdleCells()
{
    // Cells made for a long selection or a far scroll are not kept for ever.
    const auto keep = (size_t) idleCellsKept();
    // Going from the back, an erased entry does not shift those still to be visited. The number to
    // keep holds throughout, since a deletion lowers the total and the idle count alike.
    for (auto i = idleCells.size(); i-- > 0 && idleCells.size() > keep;)
    {
        auto* cell = idleCells[i];
        // A cell can be idle in the pool and still busy, for instance with an event on its way; it
        // is left for a later trim.
        if (cell->isBusy())
            continue;
        idleCells.erase (idleCells.begin() + (std::ptrdiff_t) i);
        // This deletes the cell, so its pointer has to be out of the idle list by now.
        cells.removeObject (cell);
    }
}

//==============================================================================
void ZebScrollableListCtrl::sendEvent (int code, bool synchronous)
{
    {
        // The code is stored before the message goes out, and the lock is let go before listeners
        // run. Asynchronous messages merge, so of several events sent before delivery the
        // listeners find only the last code.
        const juce::ScopedLock sl (eventLock);
        eventCode = code;
    }
    if (synchronous)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

int ZebScrollableListCtrl::getEventCode() const
{
    const juce::ScopedLock sl (eventLock);
    return eventCode;
}

bool ZebScrollableListCtrl::wasActivatedByKey() const
{
    const juce::ScopedLock sl (eventLock);
    return activatedByKey;
}

void ZebScrollableListCtrl::activateFrom (ScrollableListCell* cell, bool byKey)
{
    {
        // Set ahead of the event, so that a listener told of the activation can already ask
        // whether a key caused it.
        const juce::ScopedLock sl (eventLock);
        activatedByKey = byKey;
    }
    cellActivated (cell);
}

void ZebScrollableListCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* cell = dynamic_cast<ScrollableListCell*> (source);
    if (cell == nullptr || ! cells.contains (cell))
        return;

    // While this is set, setItems() puts its rebuild off.
    const juce::ScopedValueSetter<bool> handling (handlingCellEvent, true);
    // A handler can lead to the cell being deleted or given another position. The pointer shows
    // the first, the changed show count the second.
    const juce::Component::SafePointer<ScrollableListCell> stillHere (cell);
    const auto shown = cell->showCount;
    // The events are returned by value, so the loop does not depend on the cell's own queue.
    for (const auto& event : cell->takeEvents())
    {
        // An event of the position the cell showed is not its next one's.
        if (stillHere == nullptr || cell->showCount != shown)
            break;
        handleCellEvent (cell, event.code, event.detail);
    }
}

// The detail tells whether a left press or release was on the icon; the other events do not use
// it.
void ZebScrollableListCtrl::handleCellEvent (ScrollableListCell* cell, int code, bool detail)
{
    switch (code)
    {
        case ScrollableListCell::leftPress:
            cellPressed (cell, detail);
            break;
        case ScrollableListCell::leftRelease:
            cellReleased (cell, detail);
            break;
        case ScrollableListCell::activate:
            activateFrom (cell, false);
            break;
        case ScrollableListCell::filesDrop:
            cellFilesDropped (cell);
            break;
        case ScrollableListCell::nameEdit:
            cellNameEdited (cell);
            break;
        case ScrollableListCell::rightPress:
            cellRightPressed (cell);
            break;
        case ScrollableListCell::rightRelease:
            cellRightReleased (cell);
            break;
        case ScrollableListCell::textTooWide:
            cellTextTooWide();
            break;
        default:
            break;
    }
}

//==============================================================================
void ZebScrollableListCtrl::setGridLayout (int mode, int count)
{
    // Layout and count are read when the grid is next computed, so the present grid stays until
    // the items are set again. The count is at least 1 because computeGrid() divides by it.
    layoutMode = mode;
    layoutCount = juce::jmax (1, count);
}

void ZebScrollableListCtrl::setCellSize (int minimumWidth, int minimumHeight)
{
    // The height takes effect with the next rebuild. The width is also read when a newly measured
    // text widens the columns.
    minimumCellWidth = minimumWidth;
    minimumCellHeight = minimumHeight;
}

void ZebScrollableListCtrl::setColumnWidthSpacer (int pixels)
{
    // One value serves twice: as the extra width of a column and as the room for the icon ahead of
    // the number.
    columnWidthSpacer = pixels;
    look.iconColumnWidth = pixels;
}

void ZebScrollableListCtrl::setIconImage (const juce::Image& image)
{
    look.icon = image;
    content.repaint();
}

void ZebScrollableListCtrl::setNumberFont (const juce::Font& font, float size, juce::Colour colour)
{
    look.numberFont = font;
    look.numberSize = size;
    look.numberColour = colour;
    content.repaint();
}

void ZebScrollableListCtrl::setNameFonts (const juce::Font* regular, const juce::Font* bold, const juce::Font* italic, const juce::Font* boldItalic, float size, juce::Colour colour)
{
    // In the order of NameFontStyle, which indexes the look's fonts. A null pointer sets the
    // default font; it does not keep the earlier one.
    const juce::Font* given[] = { regular, bold, italic, boldItalic };
    for (size_t i = 0; i < look.nameFonts.size(); ++i)
        look.nameFonts[i] = given[i] != nullptr ? *given[i] : juce::Font();
    look.nameSize = size;
    look.nameColour = colour;
    for (auto& slot : slots)
        slot.item.useNameColour = false; // the list's colour replaces every cell's own
    for (auto* cell : shownAt)
        if (cell != nullptr)
            cell->updateEditorLook();
    content.repaint();
}

void ZebScrollableListCtrl::setHighlightColours (juce::Colour mouseOver, juce::Colour selection, juce::Colour overlap)
{
    look.mouseOverColour = mouseOver;
    look.selectionColour = selection;
    look.overlapColour = overlap;
    content.repaint();
}

// Values the skin leaves out fall back to the present ones, so a partial skin changes only what it
// names. Cell size and spacer show fully after the next rebuild.
void ZebScrollableListCtrl::applySkinProperties (const ListSkinProperties& p)
{
    if (! p.valid)
        return;

    setCellSize (p.cellWidth.value_or (minimumCellWidth), p.cellHeight.value_or (minimumCellHeight));
    setColumnWidthSpacer (p.columnWidthSpacer.value_or (columnWidthSpacer));

    if (p.numberFont || p.numbersFontSize || p.numbersColour)
        setNumberFont (p.numberFont.value_or (look.numberFont), p.numbersFontSize.value_or (look.numberSize), p.numbersColour.value_or (look.numberColour));

    const auto anyNameFont = std::any_of (p.nameFonts.begin(), p.nameFonts.end(), [] (const auto& font)
                                          { return font.has_value(); });
    if (anyNameFont || p.namesFontSize || p.namesColour)
    {
        // All four fonts are handed over, since setNameFonts() would reset a missing one to the
        // default.
        std::array<juce::Font, 4> names;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = p.nameFonts[i].value_or (look.nameFonts[i]);
        setNameFonts (&names[0], &names[1], &names[2], &names[3], p.namesFontSize.value_or (look.nameSize), p.namesColour.value_or (look.nameColour));
    }
    // What an empty list says (when its owner gives it something to say) reads as its names do.
    emptyListFont = look.nameFontAtSize (ScrollableListLook::regular);
    emptyListColour = look.nameColour;

    if (p.mouseOverColour || p.selectionColour || p.overlapColour)
        setHighlightColours (p.mouseOverColour.value_or (look.mouseOverColour), p.selectionColour.value_or (look.selectionColour), p.overlapColour.value_or (look.overlapColour));
    if (p.backgroundColour)
        setBackgroundColour (*p.backgroundColour);
    if (p.icon.isValid())
        setIconImage (p.icon);
}

void ZebScrollableListCtrl::setBackgroundColour (juce::Colour colour)
{
    backgroundOn = true;
    backgroundColour = colour;
    repaint();
}

void ZebScrollableListCtrl::setRenameEnabled (bool enabled)
{
    renameEnabled = enabled;
    // Overrides what the items said for themselves. Items set later may again bring their own
    // setting.
    for (auto& slot : slots)
        slot.item.renameEnabled = enabled;
}

void ZebScrollableListCtrl::setRenameRestrictions (int maxLength, const juce::String& allowedCharacters)
{
    // Slots copy these when they are filled, so items already in the list keep the restrictions
    // they have.
    renameMaxLength = maxLength;
    renameAllowedCharacters = allowedCharacters;
}

void ZebScrollableListCtrl::setReservedNames (const juce::StringArray& names)
{
    look.reservedNames = names;
}

void ZebScrollableListCtrl::setDragSourceDescription (const juce::String& description)
{
    // Giving a description is also what turns dragging on, and drags then prefer a drag container
    // around the list to the list itself.
    dragAndDropEnabled = true;
    dragSourceDescription = description;
    useOwnDragContainer = false;
}

juce::var ZebScrollableListCtrl::describeDrag() const
{
    // The files are asked for when a drag starts, so they match the selection of that moment;
    // without a callback the drag names none.
    return ListDrag::describe (dragSourceDescription, draggedFiles ? draggedFiles() : juce::StringArray());
}

void ZebScrollableListCtrl::setDragCursors (std::optional<juce::MouseCursor> otherModes, std::optional<juce::MouseCursor> mode3, std::optional<juce::MouseCursor> mode2)
{
    dragCursors = { std::move (otherModes), std::move (mode3), std::move (mode2) };
}

const juce::MouseCursor* ZebScrollableListCtrl::getDragCursor (int mode) const
{
    // The array is in the order of setDragCursors(): other modes, mode 3, mode 2. A cursor that
    // was not set gives null.
    const auto& cursor = dragCursors[mode == 2 ? 2u : mode == 3 ? 1u
                                                                : 0u];
    return cursor.has_value() ? &*cursor : nullptr;
}

//==============================================================================
int ZebScrollableListCtrl::positionOf (const ScrollableListCell* cell) const
{
    if (cell == nullptr || rows <= 0)
        return -1;

    int row = 0, column = 0;
    cell->getGridPosition (row, column);
    int position = -1;
    // The position a cell reports counts only if the list shows that very cell there. A new cell
    // reports row 0, column 0 without being shown and gives -1.
    if (! getCellIndex (row, column, position) || shownAt[(size_t) position] != cell)
        return -1;
    return position;
}

// The reverse of cellBounds(): with 4 rows, row 1 of column 2 is position 9. The position is left
// untouched when false is returned.
bool ZebScrollableListCtrl::getCellIndex (int row, int column, int& position) const
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return false;
    position = rows * column + row;
    return true;
}

// Gives a position outside the view a cell as well. The next updateShownCells() may release it
// again, so the pointer is not for keeping.
ScrollableListCell* ZebScrollableListCtrl::getCell (int position)
{
    return isValidPosition (position) ? showPosition (position) : nullptr;
}

void ZebScrollableListCtrl::repaintPosition (int position)
{
    // Without a cell there is nothing to draw: the slot keeps the state, and the cell that next
    // shows the position draws it.
    if (auto* cell = shownAt[(size_t) position])
        cell->repaint();
}

void ZebScrollableListCtrl::setSlotSelected (int position, bool selected)
{
    auto& slot = slots[(size_t) position];
    if (slot.selected != selected)
    {
        slot.selected = selected;
        repaintPosition (position);
    }
}

void ZebScrollableListCtrl::setSlotDragOver (int position, bool over)
{
    auto& slot = slots[(size_t) position];
    if (slot.dragOver != over)
    {
        slot.dragOver = over;
        repaintPosition (position);
    }
}

void ZebScrollableListCtrl::clearDragOver()
{
    for (int p = 0; p < (int) slots.size(); ++p)
        setSlotDragOver (p, false);
}

void ZebScrollableListCtrl::setCellSelected (int position, bool selected, bool clearOthers, bool notify)
{
    // Position -1 stands for the whole list, and clearOthers then has no effect.
    if (position == -1)
    {
        for (int p = 0; p < (int) slots.size(); ++p)
            setSlotSelected (p, selected);
    }
    else if (isValidPosition (position))
    {
        setSlotSelected (position, selected);
        if (clearOthers)
            for (int p = 0; p < (int) slots.size(); ++p)
                if (p != position)
                    setSlotSelected (p, false);
    }

    // Sent on request even when no slot changed, so listeners cannot take it as proof of a
    // different selection.
    if (notify)
        sendEvent (selectionChanged);
}

void ZebScrollableListCtrl::selectAll()
{
    // Positions without text are deselected, not just passed over.
    for (int p = 0; p < (int) slots.size(); ++p)
        setSlotSelected (p, slots[(size_t) p].hasText());
    sendEvent (selectionChanged);
}

void ZebScrollableListCtrl::selectOnly (int position, bool notify)
{
    // Both steps change slots, but only the second may notify, so one event is sent for the
    // change.
    setCellSelected (-1, false, false, false);
    setCellSelected (position, true, false, notify);
}

int ZebScrollableListCtrl::getNumSelectedCells() const
{
    auto n = 0;
    for (const auto& slot : slots)
        n += slot.selected ? 1 : 0;
    return n;
}

int ZebScrollableListCtrl::firstSelectedPosition() const
{
    for (int p = 0; p < (int) slots.size(); ++p)
        if (slots[(size_t) p].selected)
            return p;
    return -1;
}

ScrollableListCell* ZebScrollableListCtrl::getFirstSelectedCell()
{
    return getCell (firstSelectedPosition());
}

ScrollableListCell* ZebScrollableListCtrl::getFirstSelectedNonEmptyCell()
{
    for (int p = 0; p < (int) slots.size(); ++p)
        if (slots[(size_t) p].selected && slots[(size_t) p].hasText())
            return getCell (p);
    return nullptr;
}

void ZebScrollableListCtrl::getSelectedCells (juce::Array<ScrollableListCell*>& selected)
{
    // Adds to the array without clearing it. Selected positions out of view get cells too;
    // trimIdleCells() later removes the surplus of a long selection.
    for (int p = 0; p < (int) slots.size(); ++p)
        if (slots[(size_t) p].selected)
            selected.add (getCell (p));
}

void ZebScrollableListCtrl::highlightItemWithId (juce::int32 id)
{
    auto found = -1;
    for (int p = 0; p < (int) slots.size(); ++p)
    {
        // Only the first position with the id is highlighted. The same pass clears the others, so
        // an unknown id leaves no highlight and the view stays where it is.
        const auto match = found < 0 && slots[(size_t) p].item.id == id;
        if (match)
            found = p;
        if (slots[(size_t) p].highlighted != match)
        {
            slots[(size_t) p].highlighted = match;
            repaintPosition (p);
        }
    }
    if (found >= 0)
        scrollToPosition (found);
}

int ZebScrollableListCtrl::getHighlightedCellIndex() const
{
    for (int p = 0; p < (int) slots.size(); ++p)
        if (slots[(size_t) p].highlighted)
            return p;
    return -1;
}

void ZebScrollableListCtrl::clearHighlight()
{
    for (int p = 0; p < (int) slots.size(); ++p)
    {
        if (slots[(size_t) p].highlighted)
        {
            slots[(size_t) p].highlighted = false;
            repaintPosition (p);
        }
    }
}

void ZebScrollableListCtrl::setCellDragOver (int position, bool over)
{
    if (position == -1)
        for (int p = 0; p < (int) slots.size(); ++p)
            setSlotDragOver (p, over);
    else if (isValidPosition (position))
        setSlotDragOver (position, over);
}

//==============================================================================
void ZebScrollableListCtrl::scrollToCell (ScrollableListCell* cell)
{
    // A cell that is not shown at a position of this list has no position and scrolls nothing.
    const auto position = positionOf (cell);
    if (position >= 0)
        scrollToPosition (position);
}

void ZebScrollableListCtrl::scrollToPosition (int position)
{
    // Moving the view can bring wider texts into view and widen the cells,
    // moving this one: the view is fitted again until the width holds.
    for (auto fittedWidth = -1; fittedWidth != cellWidth;)
    {
        measurePosition (position);
        // Noted before the view moves: if that widens the columns, the two widths differ and
        // another pass follows. The loop ends because a position is measured only once.
        fittedWidth = cellWidth;
        fitViewTo (position);
    }
}

void ZebScrollableListCtrl::fitViewTo (int position)
{
    const auto bounds = cellBounds (position);
    const auto view = viewport.getViewPosition();
    // The offsets are the view position negated, so adding one to a position in the content gives
    // its place in the view.
    auto cx = -view.x;
    auto cy = -view.y;

    // Brings one side of the cell to the view's edge, whichever is nearer.
    const auto fit = [] (int& offset, int start, int size, int visible)
    {
        // A cell from 500 to 600 in a view of 400 at position 0 ends 200 too far, so the view
        // moves to 200. A cell larger than the view is aligned by its start.
        const auto low = start + offset;
        const auto high = low + size;
        if (low < 0 || size > visible)
            offset -= low;
        else if (high > visible)
            offset -= high - visible;
    };
    fit (cx, bounds.getX(), bounds.getWidth(), viewport.getViewWidth());
    fit (cy, bounds.getY(), bounds.getHeight(), viewport.getViewHeight());

    if (cx != -view.x || cy != -view.y)
        viewport.setViewPosition (-cx, -cy);
}

bool ZebScrollableListCtrl::scrollColumnsByWheel (const juce::MouseWheelDetails& wheel)
{
    // With nothing to scroll sideways, the viewport handles the wheel itself.
    if (content.getWidth() <= viewport.getViewWidth())
        return false;

    // Up or left goes back towards the first column.
    const auto delta = wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY;
    auto back = 0;
    if (wheel.isSmooth)
    {
        // Small movements add up until they make a whole column, and the rest is kept. Three
        // movements of 0.4 notches give 1.2: one column, with 0.2 left over.
        wheelColumns += delta / wheelNotch;
        back = (int) wheelColumns;
        wheelColumns -= (float) back;
    }
    else if (delta != 0.0f)
    {
        // A notch of any wheel moves at least one column.
        back = juce::jmax (1, juce::roundToInt (std::abs (delta) / wheelNotch)) * (delta > 0.0f ? 1 : -1);
    }
    scrollByColumns (-back);
    // Taken as handled even when no whole column has come together yet, or the viewport would
    // scroll by the same movement.
    return true;
}

int ZebScrollableListCtrl::nearestColumnStart (double x) const
{
    // The last stop need not be a column's start: content 1000 wide in a view of 450 stops at 550.
    // Otherwise 260 with columns of 100 rounds to 300.
    const auto furthest = juce::jmax (0, content.getWidth() - viewport.getViewWidth());
    return juce::jlimit (0, furthest, juce::roundToInt (x / cellWidth) * cellWidth);
}

void ZebScrollableListCtrl::scrollByColumns (int count)
{
    if (count == 0)
        return;
    // From a view that starts inside a column, that column's start is the first step.
    const auto x = viewport.getViewPositionX();
    // With columns of 100 and a view at 250, one step forward counts from column 2 and reaches
    // 300, while one step back counts from column 3 and reaches 200.
    const auto first = count > 0 ? x / cellWidth : divideRoundingUp (x, cellWidth);
    const auto furthest = juce::jmax (0, content.getWidth() - viewport.getViewWidth());
    viewport.setViewPosition (juce::jlimit (0, furthest, (first + count) * cellWidth), viewport.getViewPositionY());
}

//==============================================================================
void ZebScrollableListCtrl::cellPressed (ScrollableListCell* cell, bool onIcon)
{
    const auto p = positionOf (cell);
    if (p < 0)
        return;

    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto selected = slots[(size_t) p].selected;

    // In a single-selection list a press on the selected cell does nothing. A press on the icon
    // sends its event here, whereas with multiple selection it waits for the release.
    if (! multipleSelection)
    {
        if (selected)
            return;
        selectOnly (p, false);
        justPressed = true;
        sendEvent (onIcon && iconClickSendsEvent ? spaceOrIconClicked : pressed);
        return;
    }

    if (mods.isShiftDown())
    {
        // The anchor is not moved, so further Shift presses select from the same starting point.
        selectRangeFromAnchor (p);
        justPressed = true;
        return;
    }

    if (mods.isCtrlDown())
    {
        // A selected cell is deselected only on release, so a drag that begins with this press
        // still carries it.
        if (selected)
            return;
        setCellSelected (p, true, false, true);
        anchor = p;
        justPressed = true;
        return;
    }

    if (selected)
    {
        // A selection of several cells stays whole until the release for the same reason; only a
        // single one reports the press.
        if (getNumSelectedCells() <= 1)
            sendEvent (pressed);
        return;
    }

    selectOnly (p, true);
    anchor = p;
    // Tells the release that this press made the selection, so that it neither undoes it nor asks
    // for a rename.
    justPressed = true;
}

void ZebScrollableListCtrl::selectRangeFromAnchor (int position)
{
    if (anchor >= (int) slots.size())
        anchor = 0;
    // Shift alone replaces the selection, Ctrl with Shift adds to it.
    if (! juce::ModifierKeys::currentModifiers.isCtrlDown())
        setCellSelected (-1, false, false, true);

    // Works in both directions: an anchor at 7 and a press at 3 select 3 to 7. The many
    // notifications merge into one message.
    for (auto q = juce::jmin (anchor, position); q <= juce::jmax (anchor, position); ++q)
        setCellSelected (q, true, false, true);
}

void ZebScrollableListCtrl::cellReleased (ScrollableListCell* cell, bool onIcon)
{
    const auto p = positionOf (cell);
    // Read and cleared ahead of the early returns, so the flag of one press never reaches the
    // release of another.
    const auto wasJustPressed = justPressed;
    justPressed = false;
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (p < 0 || ! multipleSelection || mods.isShiftDown())
        return;

    const auto selected = slots[(size_t) p].selected;
    if (mods.isCtrlDown())
    {
        // Completes the Ctrl toggle: a cell selected by this same press stays selected, one that
        // was selected before is taken out.
        if (selected && ! wasJustPressed)
            setCellSelected (p, false, false, true);
        return;
    }

    if (onIcon && iconClickSendsEvent)
    {
        sendEvent (spaceOrIconClicked);
        return;
    }

    const auto n = getNumSelectedCells();
    if (n == 1)
    {
        // A rename is asked for only by a click on the cell that was already the sole selected
        // one, and only if its slot allows renaming.
        if (selected && ! wasJustPressed && slots[(size_t) p].item.renameEnabled)
            sendEvent (renameRequested);
    }
    else if (n > 1 && selected)
    {
        // A plain click inside a larger selection that did not become a drag reduces it to this
        // cell.
        selectOnly (p, true);
        anchor = p;
    }
}

void ZebScrollableListCtrl::cellRightPressed (ScrollableListCell* cell)
{
    const auto p = positionOf (cell);
    // A right press inside the selection leaves it whole; elsewhere it selects that cell alone.
    if (p >= 0 && ! slots[(size_t) p].selected)
        selectOnly (p, true);
}

void ZebScrollableListCtrl::cellRightReleased (ScrollableListCell*)
{
    sendEvent (rightReleased);
}

void ZebScrollableListCtrl::cellActivated (ScrollableListCell*)
{
    sendEvent (activated);
}

void ZebScrollableListCtrl::cellNameEdited (ScrollableListCell*)
{
    // Synchronous, so the listeners have dealt with the new name before the cell's next event is
    // handled. Items they set meanwhile are deferred.
    sendEvent (renamed, true);
}

void ZebScrollableListCtrl::cellFilesDropped (ScrollableListCell* cell)
{
    const auto p = positionOf (cell);
    if (p < 0)
        return;

    // Stored before the event, so that a listener can tell which cell the files landed on.
    dropPosition = p;
    sendEvent (filesDroppedOnCell);
    clearDragOver();
}

void ZebScrollableListCtrl::cellTextTooWide()
{
    if (! relayoutWhenTextTooWide)
        return;

    // Only the first selected item is selected again after the rebuild, and it is found by its id.
    const auto first = firstSelectedPosition();
    std::vector<ScrollableListItem> records;
    records.reserve (slots.size());
    juce::Array<ScrollableListItem*> pointers;
    // Takes the texts as they are in the slots now, renames included. Pointers are taken in a
    // second loop, when the vector no longer grows.
    for (const auto& slot : slots)
        records.push_back (slot.toItem());
    for (auto& record : records)
        pointers.add (&record);

    // Called while a cell's event is being handled: the rebuild waits for it.
    deferRebuild (pointers, first >= 0 ? std::optional<juce::int32> (slots[(size_t) first].item.id) : std::nullopt);
}

void ZebScrollableListCtrl::reselectItemWithId (juce::int32 id)
{
    // With duplicate ids the first position wins; an id that is gone leaves the selection and the
    // view alone.
    for (int p = 0; p < (int) slots.size(); ++p)
    {
        if (slots[(size_t) p].item.id == id)
        {
            setCellSelected (p, true, false, false);
            scrollToPosition (p);
            return;
        }
    }
}

//==============================================================================
namespace
{
// Tab from the list or from any of its cells goes where the order around the list says.
class LeavingTraverser : public juce::ComponentTraverser
{
public:
    explicit LeavingTraverser (juce::Component& l) : list (l) {}

    // The list itself takes a focus given to it, when it may: no cell is picked for it.
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
    juce::Component* getNextComponent (juce::Component*) override { return around (&juce::ComponentTraverser::getNextComponent); }
    juce::Component* getPreviousComponent (juce::Component*) override { return around (&juce::ComponentTraverser::getPreviousComponent); }
    std::vector<juce::Component*> getAllComponents (juce::Component*) override { return { &list }; }

private:
    // Puts the question to the traverser of the parent, with the list as the starting point
    // whichever cell has the focus. Without a parent there is nowhere to go.
    juce::Component* around (juce::Component* (juce::ComponentTraverser::*step) (juce::Component*) )
    {
        auto* parent = list.getParentComponent();
        auto outer = parent != nullptr ? parent->createKeyboardFocusTraverser() : nullptr;
        return outer != nullptr ? (outer.get()->*step) (&list) : nullptr;
    }

    juce::Component& list;
};
} // namespace

std::unique_ptr<juce::ComponentTraverser> ZebScrollableListCtrl::createKeyboardFocusTraverser()
{
    // Cells are reached by this too: a component asks its nearest keyboard focus container for the
    // traverser, and for them that is the list.
    return std::make_unique<LeavingTraverser> (*this);
}

bool ZebScrollableListCtrl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    const auto code = key.getKeyCode();
    const auto ctrl = key.getModifiers().isCtrlDown();
    const auto navigate = [this] (const std::function<ScrollableListCell*()>& move)
    {
        // Read before the move changes the selection. A move that ends where it began activates
        // nothing, yet the key counts as used.
        const auto before = firstSelectedPosition();
        auto* reached = move();
        if (keyboardNavigationActivates && reached != nullptr && positionOf (reached) != before)
            activateFrom (reached, true);
        return true;
    };

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        return navigate ([this, code]
                         { return moveSelectionAlong (code == juce::KeyPress::downKey); });

    // With Ctrl held, left and right are passed on unused.
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
        return ! ctrl && navigate ([this, code]
                                   { return moveSelectionAcross (code == juce::KeyPress::rightKey); });

    if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
        return navigate ([this, code]
                         { return moveSelectionByPage (code == juce::KeyPress::pageDownKey); });

    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey)
        return navigate ([this, code]
                         { return moveSelectionToEnd (code == juce::KeyPress::endKey); });

    if (ctrl && (code == 'A' || code == 'a'))
    {
        if (multipleSelection)
            selectAll();
        return multipleSelection;
    }

    if (code == juce::KeyPress::returnKey)
    {
        // Enter needs exactly one selected cell; otherwise the key is left for others to use.
        if (getNumSelectedCells() != 1)
            return false;
        activateFrom (getFirstSelectedCell(), true);
        return true;
    }

    if (code == juce::KeyPress::spaceKey)
    {
        if (! spaceKeyEvent || getNumSelectedCells() < 1)
            return false;
        sendEvent (spaceOrIconClicked);
        return true;
    }

    return false;
}

ScrollableListCell* ZebScrollableListCtrl::moveSelectionAlong (bool forward)
{
    if (slots.empty())
        return nullptr;

    const auto first = firstSelectedPosition();
    if (first < 0 || ! slots[(size_t) first].hasText())
    {
        // Without a selected item to start from, the first key press goes to the highlighted
        // position, or to the first one.
        const auto highlighted = getHighlightedCellIndex();
        return finishKeyboardMove (highlighted >= 0 ? highlighted : 0);
    }

    // Runs on from one column to the next: with 4 rows, down from position 3 gives row 0 of column
    // 1, position 4, and up from 4 leads back to 3.
    auto row = first % rows + (forward ? 1 : -1);
    auto column = first / rows;
    if (row >= rows)
    {
        row = 0;
        ++column;
    }
    else if (row < 0)
    {
        row = rows - 1;
        --column;
    }
    // At the ends the column is held while the row still wraps, so a list of one column goes round
    // from its last row to its first.
    column = juce::jlimit (0, columns - 1, column);
    return finishKeyboardMove (rows * column + row);
}

ScrollableListCell* ZebScrollableListCtrl::moveSelectionAcross (bool forward)
{
    if (slots.empty())
        return nullptr;

    const auto first = firstSelectedPosition();
    if (first < 0)
    {
        const auto highlighted = getHighlightedCellIndex();
        return finishKeyboardMove (highlighted >= 0 ? highlighted : 0);
    }

    // Keeps the row and stops at the outer columns.
    const auto column = juce::jlimit (0, columns - 1, first / rows + (forward ? 1 : -1));
    return finishKeyboardMove (rows * column + first % rows);
}

ScrollableListCell* ZebScrollableListCtrl::moveSelectionByPage (bool forward)
{
    const auto last = lastItemPosition();
    if (last < 0)
        return nullptr;

    // A page of columns keeps the row; past either end the first or last item is taken.
    const auto step = columns > 1 ? rows * juce::jmax (1, juce::roundToInt ((float) viewport.getViewWidth() / (float) cellWidth))
                                  : juce::jmax (1, viewport.getViewHeight() / cellHeight);
    // With 4 rows and 5 columns in view a page is 20 positions: from 6 it reaches 26, or 22 if the
    // last item is there.
    return finishKeyboardMove (juce::jlimit (0, last, keyboardStart() + (forward ? step : -step)));
}

ScrollableListCell* ZebScrollableListCtrl::moveSelectionToEnd (bool last)
{
    const auto lastItem = lastItemPosition();
    return lastItem < 0 ? nullptr : finishKeyboardMove (last ? lastItem : 0);
}

int ZebScrollableListCtrl::keyboardStart() const
{
    const auto first = firstSelectedPosition();
    if (first >= 0 && slots[(size_t) first].hasText())
        return first;
    // No highlight is reported as -1, which becomes the first position.
    return juce::jmax (0, getHighlightedCellIndex());
}

int ZebScrollableListCtrl::lastItemPosition() const
{
    // Passes over the empty positions that fill up the last column; a list without texts gives -1.
    auto p = (int) slots.size() - 1;
    while (p >= 0 && ! slots[(size_t) p].hasText())
        --p;
    return p;
}

ScrollableListCell* ZebScrollableListCtrl::finishKeyboardMove (int position)
{
    if (! isValidPosition (position))
        return nullptr;

    // A position without text is not selected, so the selection and the view stay as they were.
    if (slots[(size_t) position].hasText())
    {
        selectOnly (position, true);
        scrollToPosition (position);
    }
    // Asked for after the scrolling, which may have released cells or given them other positions.
    return getCell (position);
}

//==============================================================================
juce::DragAndDropContainer* ZebScrollableListCtrl::containerForDrags()
{
    if (useOwnDragContainer)
        return this;
    // The search starts above the list. A container further up lets a drag reach other components
    // inside it, not just those of the list.
    if (auto* enclosing = juce::DragAndDropContainer::findParentDragContainerFor (this))
        return enclosing;
    return this;
}

bool ZebScrollableListCtrl::isDragSourceCell (const ScrollableListCell* cell)
{
    // The pointer outlasts the drag, so it counts only while the container has one running.
    return cell != nullptr && cell == dragSourceCell.getComponent() && containerForDrags()->isDragAndDropActive();
}

bool ZebScrollableListCtrl::startDraggingSelection()
{
    if (! dragAndDropEnabled)
        return false;

    auto* container = containerForDrags();
    // A drag already under way counts as started, and its positions are not touched.
    if (container->isDragAndDropActive())
        return true;

    // Clears what the previous drag and drop left behind before the selected positions are
    // gathered.
    draggedPositions.clear();
    dropPosition = -1;
    dropSource = nullptr;
    internalDrop = true;
    dropZone = 0;
    for (int p = 0; p < (int) slots.size(); ++p)
        if (slots[(size_t) p].selected)
            draggedPositions.add (p);

    if (! draggedPositions.isEmpty())
    {
        // The first selected position may be out of view; it gets a cell all the same, because the
        // drag needs a component as its source.
        auto* source = getCell (draggedPositions.getFirst());
        dragSourceCell = source;
        // Given an empty image, JUCE uses a snapshot of the source cell. The last argument keeps
        // the drag within the application's own window.
        container->startDragging (describeDrag(), source, juce::ScaledImage(), false);
    }
    return true;
}

void ZebScrollableListCtrl::autoScrollDuringDrag (ScrollableListCell*, juce::Point<int>, bool fast)
{
    const auto mouse = getMouseXYRelative();
    // Cells 90 wide give a border of 30 and a top speed of 18, or of 90 when fast.
    const auto border = cellWidth / 3;
    const auto speed = fast ? cellWidth : cellWidth / 5;

    const auto now = juce::Time::getMillisecondCounter();
    // The time is renewed on every call, so this measures the gap between two calls. After a long
    // one the mouse has to move away from its starting point again.
    if (elapsedBetween (now, autoScrollTime) > autoScrollRestMs)
        autoScrollState = 0;
    autoScrollTime = now;

    if (autoScrollState == 0)
    {
        autoScrollStart = mouse;
        autoScrollState = 1;
    }
    else if (autoScrollState == 1)
    {
        // Scrolling waits until the mouse has moved sideways by more than the border, so a drag
        // begun near an edge does not scroll at once.
        if (std::abs (mouse.x - autoScrollStart.x) > border)
            autoScrollState = 2;
    }
    else
    {
        viewport.autoScroll (mouse.x, mouse.y, border, speed);
    }
}

void ZebScrollableListCtrl::showDropTargets (ScrollableListCell* cell, int count, bool isOver)
{
    if (! isOver)
    {
        clearDragOver();
        return;
    }

    const auto p = positionOf (cell);
    if (count <= 1 || p < 0)
        return;

    const auto last = p + count - 1;
    // A run that would pass the end marks nothing new: with 10 slots, 3 cells from position 7 fit,
    // 4 do not.
    if (last >= (int) slots.size())
        return;

    for (int q = 0; q < (int) slots.size(); ++q)
        setSlotDragOver (q, q >= p && q <= last);
}

void ZebScrollableListCtrl::cellItemDropped (ScrollableListCell* cell, juce::Component* source, int mode, int zone)
{
    const auto p = positionOf (cell);
    if (! dragAndDropEnabled || source == nullptr || p < 0)
        return;

    dropPosition = p;
    auto* sourceCell = dynamic_cast<ScrollableListCell*> (source);
    // For a drop from this list the dragged positions gathered at the start stay valid. For
    // another source they are cleared, and the source component is kept instead.
    internalDrop = sourceCell != nullptr && sourceCell->getList() == this;
    if (internalDrop)
    {
        dropZone = zone;
    }
    else
    {
        draggedPositions.clear();
        dropSource = source;
    }

    // Modes other than 2 and 3 are reported as mode 1.
    sendEvent (mode == 2 ? droppedInMode2 : mode == 3 ? droppedInMode3
                                                      : droppedInMode1);
    clearDragOver();
}

bool ZebScrollableListCtrl::isInterestedInFileDrag (const juce::StringArray& files)
{
    return dragAndDropEnabled && isEnabled() && ! files.isEmpty();
}

void ZebScrollableListCtrl::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;

    droppedFiles = files;
    // Position -1 tells listeners that the files fell on the list and not on one of its cells.
    dropPosition = -1;
    dropSource = nullptr;
    sendEvent (filesDroppedOnList);
}

//==============================================================================
void ZebScrollableListCtrl::paint (juce::Graphics& g)
{
    if (backgroundOn)
        g.fillAll (backgroundColour);

    // The text shows only when the grid has no positions at all; a list of items without texts
    // does not count as empty.
    if (slots.empty() && emptyListText.isNotEmpty())
    {
        g.setFont (emptyListFont);
        g.setColour (emptyListColour);
        g.drawText (emptyListText, getLocalBounds(), juce::Justification::centred, false);
    }
}

void ZebScrollableListCtrl::resized()
{
    viewport.setBounds (getLocalBounds());
}

void ZebScrollableListCtrl::moved()
{
    viewport.setBounds (getLocalBounds());
}

void ZebScrollableListCtrl::enablementChanged()
{
    // Idle cells are left out, as showPosition() sets their state when they are next used.
    for (auto* cell : shownAt)
        if (cell != nullptr)
            cell->setEnabled (isEnabled());
}

void ZebScrollableListCtrl::applyScale (bool apply)
{
    // The list scales itself first, then passes its factor to the shown cells; idle ones receive
    // it in placeCell().
    applyScaleTo (*this, apply);
    for (auto* cell : shownAt)
    {
        if (cell != nullptr)
        {
            cell->scaleFactor = scaleFactor;
            cell->applyScale (apply);
        }
    }
}
