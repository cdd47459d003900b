/*
 * Draws one list entry and turns mouse, focus, rename and drop input into events for the list. A
 * cell works through two pointers, `slot` for the entry and `look` for fonts and colours: show
 * aims them at the list's data, release at the cell's own. Events are queued under eventLock and
 * announced by a change message, after which takeEvents collects them. Drags start in mouseDrag on
 * the source cell, while the itemDrag methods run on the cell under the pointer and hand the drop
 * to its list. showCount tells a late callback that the cell has since been given something else.
 */
#include "widgets/list/ScrollableListCell.h"

#include "base/ThreadCheck.h"
#include "widgets/FontHeight.h"
#include "widgets/MiddleElision.h"
#include "widgets/list/ListDrag.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <utility>

namespace
{
constexpr int dragAutoRepeatMs = 250;
constexpr float numberBoxCornerSize = 4.0f;
constexpr float nameMinimumHorizontalScale = 0.7f;
constexpr double zoneAboveBelow = 0.33; // of the cell's height, from the top
constexpr double zoneBelowAbove = 0.66;

// The cell the last press of the pointer landed on, whatever it did with it
// (message thread only).
juce::Component::SafePointer<ScrollableListCell> lastPressedCell;

// The width a cell needs for its texts: the number, then the name with room for one more letter.
int textWidth (const juce::Font& numberFont, const juce::Font& nameFont, const juce::String& number, const juce::String& name)
{
    return (int) numberFont.getStringWidthFloat (number) + (int) nameFont.getStringWidthFloat (name + "W");
}

} // namespace

// The copy drops the name colour override, so it is drawn in the look's name colour; all else in
// the item goes along.
ScrollableListItem ScrollableListSlot::toItem() const
{
    auto copy = item;
    copy.useNameColour = false;
    return copy;
}

juce::Font ScrollableListLook::numberFontAtSize() const
{
    return numberFont.withHeight (clampFontHeight (numberSize));
}

juce::Font ScrollableListLook::nameFontAtSize (NameFontStyle style) const
{
    // The style is used as the index, so its enumeration must keep the order in which setNameFonts
    // fills the array.
    return nameFonts[(size_t) style].withHeight (clampFontHeight (nameSize));
}

//==============================================================================
void AutoVisibleLabel::setInputRestrictions (int maximumLength, const juce::String& allowed)
{
    // Stored for the next editor; one already open keeps its limits.
    maxLength = maximumLength;
    allowedCharacters = allowed;
}

void AutoVisibleLabel::editorShown (juce::TextEditor* editor)
{
    // The label makes a new editor for each edit, so the limits have to be set on each of them.
    editor->setInputRestrictions (maxLength, allowedCharacters);
    setVisible (true);
    juce::Label::editorShown (editor);
}

void AutoVisibleLabel::editorAboutToBeHidden (juce::TextEditor* editor)
{
    // The label is visible only during an edit. Focus then goes to the list, so that the keyboard
    // works there again.
    setVisible (false);
    juce::Label::editorAboutToBeHidden (editor);
    if (auto* list = findParentComponentOfClass<ZebScrollableListCtrl>())
        list->grabKeyboardFocus();
}

//==============================================================================
ScrollableListCell::ScrollableListCell (int gridRow, int gridColumn)
    : row (gridRow),
      column (gridColumn)
{
    setWantsKeyboardFocus (true);
    // Read once for the cell's own look; a look handed to show brings its own outline colour.
    ownLook.editorOutlineColour = getLookAndFeel().findColour (juce::Label::outlineColourId);
    renameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::white);
    renameLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    renameLabel.addListener (this);
    addChildComponent (renameLabel);
    updateEditorLook();
}

ScrollableListCell::~ScrollableListCell()
{
    renameLabel.removeListener (this);
}

ZebScrollableListCtrl* ScrollableListCell::getList() const
{
    // Null while the cell is not inside a list, so callers test the result.
    return findParentComponentOfClass<ZebScrollableListCtrl>();
}

// Keeps pointers to both arguments and copies neither, so they must stay alive until the next show
// or release.
void ScrollableListCell::show (ScrollableListSlot& listSlot, const ScrollableListLook& listLook, int gridRow, int gridColumn)
{
    slot = &listSlot;
    look = &listLook;
    row = gridRow;
    column = gridColumn;
    // Makes the callback of a name warning opened for the previous entry give up.
    ++showCount;
    resetGesture();
    mouseOver = false;
    // A quick press right after this counts as 0 + 1 = 1, a single click, so a double click cannot
    // be made of one press on the old entry and one on the new.
    clicksInSeries = 0;
    updateEditorLook();
    repaint();
}

void ScrollableListCell::release()
{
    // Closed first, while `slot` still points at the list's entry. The typed text is discarded, so
    // labelTextChanged does not store a half-finished name.
    renameLabel.hideEditor (true);
    slot = &ownSlot;
    ownSlot = {};
    look = &ownLook;
    mouseOver = false;
    clicksInSeries = 0;
    ++showCount;
    // The warning's callback will find another showCount and return before it clears this flag, so
    // it is cleared here.
    refusalShowing = false;
    resetGesture();
    const juce::ScopedLock sl (eventLock);
    lastEvent = {}; // a message still on its way finds nothing to report
    queuedEvents.clear();
}

void ScrollableListCell::resetGesture()
{
    // Zone 0 means no insertion line, and cursor mode 0 means no drag cursor has been chosen.
    dropZone = 0;
    dragAttempted = false;
    dragStarted = false;
    cursorMode = 0;
}

// True while giving the cell another entry would cut something short: events not yet collected, a
// drag, a warning on screen, a held mouse button, keyboard focus or an open rename editor.
bool ScrollableListCell::isBusy() const
{
    const juce::ScopedLock sl (eventLock);
    return ! queuedEvents.empty() || dragStarted || refusalShowing || isMouseButtonDown() || hasKeyboardFocus (true) || renameLabel.isBeingEdited();
}

// Copies the look on the first change, so that other cells sharing it keep theirs. Later changes
// go to the same copy, until show points the cell at a shared look again.
ScrollableListLook& ScrollableListCell::ownLookFromShown()
{
    if (look != &ownLook)
        ownLook = *look;
    look = &ownLook;
    return ownLook;
}

//==============================================================================
void ScrollableListCell::setTexts (const juce::String& number, const juce::String& name)
{
    slot->item.number = number;
    slot->item.name = name;
    // Measured in the regular font whatever the entry's style. The texts are stored either way;
    // the event just tells the list that they do not fit.
    if (getWidth() < textWidth (look->numberFontAtSize(), look->nameFontAtSize (ScrollableListLook::regular), number, name))
        setEventCode (textTooWide, false);
    repaint();
}

void ScrollableListCell::getTexts (juce::String& number, juce::String& name) const
{
    number = slot->item.number;
    name = slot->item.name;
}

void ScrollableListCell::setSelected (bool selected)
{
    // The flag is kept in the slot, so it stays with the entry when the cell goes on to show
    // another.
    if (slot->selected != selected)
    {
        slot->selected = selected;
        repaint();
    }
}

void ScrollableListCell::setHighlighted (bool highlighted)
{
    if (slot->highlighted != highlighted)
    {
        slot->highlighted = highlighted;
        repaint();
    }
}

void ScrollableListCell::setItalic (bool italic)
{
    if (slot->item.italic != italic)
    {
        slot->item.italic = italic;
        repaint();
    }
}

void ScrollableListCell::setMouseOver (bool over)
{
    // Unlike the selection, this flag belongs to the cell, and show and release clear it.
    if (mouseOver != over)
    {
        mouseOver = over;
        repaint();
    }
}

void ScrollableListCell::setDragOver (bool over)
{
    if (slot->dragOver != over)
    {
        slot->dragOver = over;
        repaint();
    }
}

void ScrollableListCell::getGridPosition (int& gridRow, int& gridColumn) const
{
    gridRow = row;
    gridColumn = column;
}

void ScrollableListCell::setNumberFont (const juce::Font& font, float size, juce::Colour colour)
{
    auto& l = ownLookFromShown();
    l.numberFont = font;
    l.numberSize = size;
    l.numberColour = colour;
    repaint();
}

void ScrollableListCell::setNameFonts (const juce::Font* regular, const juce::Font* bold, const juce::Font* italic, const juce::Font* boldItalic, float size, juce::Colour colour)
{
    auto& l = ownLookFromShown();
    const juce::Font* given[] = { regular, bold, italic, boldItalic };
    // A null font becomes a default juce::Font; the previous one is not kept.
    for (size_t i = 0; i < l.nameFonts.size(); ++i)
        l.nameFonts[i] = given[i] != nullptr ? *given[i] : juce::Font();
    l.nameSize = size;
    l.nameColour = colour;
    // The rename editor uses the regular name font and the name colour, so it has to follow the
    // change.
    updateEditorLook();
    repaint();
}

void ScrollableListCell::setHighlightColours (juce::Colour over, juce::Colour selection, juce::Colour overlap)
{
    auto& l = ownLookFromShown();
    l.mouseOverColour = over;
    l.selectionColour = selection;
    l.overlapColour = overlap;
    repaint();
}

void ScrollableListCell::setIcon (const juce::Image& image, int iconColumnWidth)
{
    auto& l = ownLookFromShown();
    l.icon = image;
    l.iconColumnWidth = iconColumnWidth;
    repaint();
}

void ScrollableListCell::setNameColour (juce::Colour colour)
{
    slot->item.useNameColour = true;
    slot->item.nameColour = colour;
    updateEditorLook();
    repaint();
}

void ScrollableListCell::setBackgroundColour (juce::Colour colour)
{
    // Seen only while the entry has text and is neither selected nor marked by the mouse or a
    // drag.
    slot->item.useBackgroundColour = true;
    slot->item.backgroundColour = colour;
    repaint();
}

void ScrollableListCell::setNumberBox (bool show, juce::Colour colour)
{
    slot->item.numberBox = show;
    slot->item.numberBoxColour = colour;
    repaint();
}

void ScrollableListCell::setShowIcon (bool showIcon)
{
    slot->item.showIcon = showIcon;
    repaint();
}

void ScrollableListCell::setDragModes (bool allowMode3, bool allowMode2, bool allowMode1)
{
    // The parameters run from mode 3 down to mode 1. getDragMode chooses among the allowed modes
    // by the modifier keys.
    slot->item.allowDropMode3 = allowMode3;
    slot->item.allowDropMode2 = allowMode2;
    slot->item.allowDropMode1 = allowMode1;
}

void ScrollableListCell::setRenameEnabled (bool enabled)
{
    slot->item.renameEnabled = enabled;
}

void ScrollableListCell::setRenameRestrictions (int maxLength, const juce::String& allowedCharacters)
{
    // Handed to the label by beginRename, so an edit already open is not affected.
    slot->item.renameMaxLength = maxLength;
    slot->item.renameAllowedCharacters = allowedCharacters;
}

//==============================================================================
void ScrollableListCell::setEventCode (int code, bool detail)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    {
        // Change messages can be merged, so one may stand for several events. The queue keeps them
        // in order for takeEvents, while lastEvent holds just the newest for getEventCode.
        const juce::ScopedLock sl (eventLock);
        lastEvent = { code, detail };
        // The same event twice in a row tells the list nothing more.
        if (queuedEvents.empty() || ! (queuedEvents.back() == lastEvent))
            queuedEvents.push_back (lastEvent);
    }
    // Sent outside the lock, and also when the event was a repeat and was not queued.
    sendChangeMessage();
}

int ScrollableListCell::getEventCode (bool& detail) const
{
    const juce::ScopedLock sl (eventLock);
    detail = lastEvent.detail;
    return lastEvent.code;
}

std::vector<ScrollableListCell::QueuedEvent> ScrollableListCell::takeEvents()
{
    const juce::ScopedLock sl (eventLock);
    // Taking the events and emptying the queue happen under one lock, so no event is lost or
    // handed out twice.
    return std::exchange (queuedEvents, {});
}

bool ScrollableListCell::isInIconColumn (int x, int y) const
{
    // The right edge is excluded: in a column 20 wide, x = 19 is inside and x = 20 is not.
    return look->icon.isValid() && x >= 0 && x < look->iconColumnWidth && y >= 0 && y < getHeight();
}

//==============================================================================
juce::Colour ScrollableListCell::backgroundColour() const
{
    // Selection is tested first, so even a selected entry without text is coloured. For the rest,
    // an empty entry stays transparent, and the mark of the mouse or a drag covers the entry's own
    // background.
    const auto marked = mouseOver || slot->dragOver;
    if (slot->selected)
        return marked ? look->overlapColour : look->selectionColour;
    if (! hasText())
        return juce::Colours::transparentBlack;
    if (marked)
        return look->mouseOverColour;
    return slot->item.useBackgroundColour ? slot->item.backgroundColour : juce::Colours::transparentBlack;
}

void ScrollableListCell::paint (juce::Graphics& g)
{
    // The editor covers the whole cell, so nothing is drawn beneath it.
    if (renameLabel.isBeingEdited())
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto iconColumn = look->iconColumnWidth;

    g.setColour (backgroundColour());
    // Leaves one pixel free at each side; jmax keeps the width from going negative in a very
    // narrow cell.
    g.fillRect (1, 0, juce::jmax (0, w - 2), h);

    const auto numberFont = look->numberFontAtSize();
    const auto numberWidth = (int) numberFont.getStringWidthFloat (slot->item.number);
    if (slot->item.numberBox)
    {
        g.setColour (slot->item.numberBoxColour);
        g.fillRoundedRectangle ((float) (iconColumn - 1), 1.0f, (float) (numberWidth - 2), (float) (h - 2), numberBoxCornerSize);
    }
    // A selected row's texts all take the names' colour: a dim number or a
    // coloured name would not read on the selection.
    const auto selected = slot->selected;
    g.setFont (numberFont);
    g.setColour (selected ? look->nameColour : look->numberColour);
    g.drawFittedText (slot->item.number, iconColumn, 0, w, h, juce::Justification::centredLeft, 1, 0.0f);

    const auto emphasis = slot->highlighted;
    // Highlighting selects the bold fonts and combines with italic, which gives four cases.
    const auto style = emphasis && slot->item.italic ? ScrollableListLook::boldItalic
                       : emphasis                    ? ScrollableListLook::bold
                       : slot->item.italic           ? ScrollableListLook::italic
                                                     : ScrollableListLook::regular;
    const auto nameFont = look->nameFontAtSize (style);
    const auto nameColour = slot->item.useNameColour && ! selected ? slot->item.nameColour : look->nameColour;
    g.setFont (nameFont);
    g.setColour (nameColour);
    const auto nameX = iconColumn + numberWidth;
    // Squeezed a little first; beyond that the name loses its middle, as its
    // end tells names with one start apart.
    const auto shown = elideInMiddle (slot->item.name, nameFont, (float) (w - nameX) / nameMinimumHorizontalScale);
    // elideInMiddle was given the free space divided by this same scale: 70 free pixels allow a
    // text of 100, which is squeezed to 70 here. The two uses of the constant must stay equal.
    g.drawFittedText (shown, nameX, 0, w - nameX, h, juce::Justification::centredLeft, 1, nameMinimumHorizontalScale);

    if (slot->highlighted)
    {
        // The text is measured before squeezing and can be wider than its space, so the underline
        // is cut to that space.
        const auto y = (float) h - 2.0f;
        g.drawLine ((float) nameX, y, (float) nameX + juce::jmin (nameFont.getStringWidthFloat (shown), (float) (w - nameX)), y, 1.0f);
    }

    // Zone 1 draws the insertion line at the top edge, zone 2 at the bottom; zone 0 draws none.
    if (slot->dragOver && hasText() && w > 0 && dropZone != 0)
    {
        const auto y = dropZone == 1 ? 1.0f : (float) h - 1.0f;
        g.setColour (juce::Colours::black);
        g.drawLine (0.0f, y, (float) w, y, 1.0f);
    }

    // Centred in the icon column: an icon 16 wide in a column of 20 starts at 10 - 8 = 2. An icon
    // larger than the space starts at 0.
    if (slot->item.showIcon && look->icon.isValid())
        g.drawImageAt (look->icon,
                       juce::jmax (0, iconColumn / 2 - look->icon.getWidth() / 2),
                       juce::jmax (0, h / 2 - look->icon.getHeight() / 2));
}

void ScrollableListCell::resized()
{
    renameLabel.setBounds (getLocalBounds());
    updateEditorLook();
}

// Copies font and colours from the look and the slot into the label, so it has to run again
// whenever one of these changes, as in show, setNameFonts and setNameColour.
void ScrollableListCell::updateEditorLook()
{
    renameLabel.setFont (look->nameFontAtSize (ScrollableListLook::regular));
    renameLabel.setColour (juce::Label::textColourId, slot->item.useNameColour ? slot->item.nameColour : look->nameColour);
    renameLabel.setColour (juce::Label::textWhenEditingColourId, slot->item.useNameColour ? slot->item.nameColour : look->nameColour);
    renameLabel.setColour (juce::Label::outlineWhenEditingColourId, look->editorOutlineColour);
}

//==============================================================================
void ScrollableListCell::focusGained (FocusChangeType)
{
    // A focused cell is marked as if the mouse were over it. The test includes child components,
    // so the mark stays when the rename editor takes the focus.
    setMouseOver (hasKeyboardFocus (true));
}

void ScrollableListCell::focusLost (FocusChangeType)
{
    setMouseOver (hasKeyboardFocus (true));
}

void ScrollableListCell::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    setMouseOver (true);
    if (auto* list = getList())
        list->cellMouseEntered (this);
}

void ScrollableListCell::mouseExit (const juce::MouseEvent&)
{
    // Done for a disabled cell too, so that one disabled while the mouse was over it does not stay
    // marked.
    setMouseOver (false);
    if (auto* list = getList())
        list->cellMouseExited (this);
}

void ScrollableListCell::mouseDown (const juce::MouseEvent& e)
{
    // Compared before it is overwritten. The press is recorded even when the cell is disabled or
    // empty, so clicking such a cell ends a click series on another.
    const auto pressedHereLast = lastPressedCell == this;
    lastPressedCell = this;
    dragAttempted = false;
    if (! isEnabled() || ! hasText())
        return;

    const auto onIcon = isInIconColumn (e.x, e.y);
    // The event's detail tells whether the pointer was on the icon. Right presses do not enter the
    // click count.
    if (e.mods.isRightButtonDown())
        setEventCode (rightPress, onIcon);
    else
    {
        countClick (e, pressedHereLast);
        setEventCode (isSecondOfPair() ? activate : leftPress, onIcon);
    }

    // Calls mouseDrag again at this interval while the pointer rests, so scrolling and the cursor
    // for the modifier keys keep up. mouseUp switches it off.
    beginDragAutoRepeat (dragAutoRepeatMs);
}

void ScrollableListCell::mouseDrag (const juce::MouseEvent& e)
{
    // Only a move of the drag distance starts a drag, wherever the pointer has
    // gone by the first step: a quick move leaves the list before that step
    // arrives. A press held still is a click, however long it lasts.
    if (! isEnabled() || e.mods.isRightButtonDown() || ! slot->item.dragEnabled || ! e.source.hasMovedSignificantlySincePressed() || ! hasText())
        return;

    auto* list = getList();
    if (list == nullptr || juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr)
        return;

    // The list is asked once per press; if it refuses, later steps of the same press do not ask
    // again.
    if (! dragAttempted)
    {
        dragAttempted = true;
        dragStarted = list->startDraggingSelection();
    }
    if (! dragStarted)
        return;

    list->autoScrollDuringDrag (this, e.getPosition(), e.mods.isCtrlDown());
    updateDragCursor();
}

void ScrollableListCell::mouseUp (const juce::MouseEvent& e)
{
    // The release that ends a drag sends no release event, so the list does not take it for a
    // click.
    if (dragStarted)
    {
        dragStarted = false;
        cursorMode = 0;
        setMouseCursor (juce::MouseCursor::NormalCursor);
        repaint();
    }
    else if (isEnabled() && hasText())
    {
        const auto onIcon = isInIconColumn (e.x, e.y);
        // The second press of a pair was reported as `activate`, so its release sends no
        // leftRelease.
        if (e.mods.isRightButtonDown())
            setEventCode (rightRelease, onIcon);
        else if (! isSecondOfPair())
            setEventCode (leftRelease, onIcon);
    }

    dragAttempted = false;
    beginDragAutoRepeat (0);
}

// Quick clicks pair up: the second of each pair activates, and a third
// click is a single click again, so a hurried triple click (or a click just
// after a double-click whose box was closed at once) does not activate twice.
// The framework counts no further than four clicks, so the cell counts the
// series itself; a series begun before the cell took its position is not its.
// The framework also counts a quick press near the last one as the next click
// wherever it lands: a series goes on only while the presses stay on this cell.
void ScrollableListCell::countClick (const juce::MouseEvent& e, bool pressedHereLast)
{
    // Four quick presses on one cell count 1, 2, 3, 4 and report leftPress, activate, leftPress,
    // activate. A slow press, or one after a press on another cell, starts again at 1.
    clicksInSeries = e.getNumberOfClicks() > 1 && pressedHereLast ? clicksInSeries + 1 : 1;
}

bool ScrollableListCell::isSecondOfPair() const noexcept
{
    // Zero is even too: if show resets the count between a press and its release, no leftRelease
    // is sent for the new entry.
    return clicksInSeries % 2 == 0;
}

//==============================================================================
int ScrollableListCell::getDragMode() const
{
    // With all three modes allowed, no key gives 3, Ctrl 1, Shift 2 and Ctrl with Shift 3. Without
    // mode 3 the answer is 1, or 2 for Shift alone when that is allowed. If mode 2 is the only
    // one, it needs no key, and 0 means that no mode is allowed.
    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto ctrl = mods.isCtrlDown();
    const auto shift = mods.isShiftDown();
    const auto mode2 = slot->item.allowDropMode2;

    if (slot->item.allowDropMode3)
    {
        if (ctrl)
            return shift || ! slot->item.allowDropMode1 ? 3 : 1;
        return shift && mode2 ? 2 : 3;
    }
    if (slot->item.allowDropMode1)
        return shift && ! ctrl && mode2 ? 2 : 1;
    return mode2 ? 2 : 0;
}

void ScrollableListCell::updateDragCursor()
{
    const auto mode = getDragMode();
    auto* list = getList();
    // The cursor is set on a change of mode, not at each drag step.
    if (mode == cursorMode || list == nullptr)
        return;

    if (auto* cursor = list->getDragCursor (mode))
        setMouseCursor (*cursor);
    // Recorded even when the list has no cursor for the mode, so it is not asked again until the
    // mode changes.
    cursorMode = mode;
}

void ScrollableListCell::updateDropZone()
{
    auto zone = 0;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        if (auto* list = getList())
            container = juce::DragAndDropContainer::findParentDragContainerFor (list);

    // Zones exist in mode 1 only, so pressing a key that changes the mode removes the insertion
    // line at the next update.
    if (getDragMode() == 1 && slot->item.dropZones && container != nullptr && container->isDragAndDropActive() && getHeight() > 0)
    {
        // In a cell 20 high, y = 5 gives 0.25 and zone 1, y = 10 gives 0.5 and zone 0, and y = 15
        // gives 0.75 and zone 2.
        const auto part = getMouseXYRelative().y / (double) getHeight();
        zone = part < zoneAboveBelow ? 1 : part > zoneBelowAbove ? 2
                                                                 : 0;
    }

    if (zone != dropZone)
    {
        dropZone = zone;
        repaint();
    }
}

bool ScrollableListCell::isInterestedInDragSource (const SourceDetails& details)
{
    auto* list = getList();
    // The cell where the drag began is not a target for it.
    if (! slot->item.dragEnabled || ! isEnabled() || details.sourceComponent.get() == this || list == nullptr)
        return false;

    const auto description = ListDrag::sourceOf (details.description);
    // A drag bearing this list's own description must come from a cell; one with another
    // description must be among those the list accepts.
    if (description == list->getDragSourceDescription())
        return dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()) != nullptr;

    return list->getAcceptedDragDescriptions().contains (description);
}

void ScrollableListCell::itemDragEnter (const SourceDetails&)
{
    setDragOver (true);
    updateDropZone();
}

void ScrollableListCell::itemDragMove (const SourceDetails& details)
{
    setDragOver (true);
    updateDropZone();

    // A source that is not a cell in a list counts as one entry.
    auto count = 1;
    if (auto* source = dynamic_cast<ScrollableListCell*> (details.sourceComponent.get()))
        if (auto* sourceList = source->getList())
            count = sourceList->getNumSelectedCells();

    if (auto* list = getList())
    {
        list->showDropTargets (this, count, true);
        list->autoScrollDuringDrag (this, details.localPosition, juce::ModifierKeys::currentModifiers.isCtrlDown());
    }
}

void ScrollableListCell::itemDragExit (const SourceDetails&)
{
    setDragOver (false);
    updateDropZone();
    // A count of 0 with false takes back the targets shown by itemDragMove.
    if (auto* list = getList())
        list->showDropTargets (this, 0, false);
}

void ScrollableListCell::itemDropped (const SourceDetails& details)
{
    const auto mode = getDragMode();
    auto* list = getList();
    // dropZone still holds the zone of the last update here. It has to be handed over before
    // updateDropZone below, which may change it.
    if (details.sourceComponent != nullptr && list != nullptr)
        list->cellItemDropped (this, details.sourceComponent.get(), mode, dropZone);

    setDragOver (false);
    updateDropZone();
}

bool ScrollableListCell::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Entries without text take no files.
    return slot->item.acceptsFiles && isEnabled() && hasText() && ! files.isEmpty();
}

void ScrollableListCell::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragOver (slot->item.acceptsFiles);
}

void ScrollableListCell::fileDragMove (const juce::StringArray& files, int x, int y)
{
    setDragOver (slot->item.acceptsFiles);
    if (auto* list = getList())
    {
        list->showDropTargets (this, files.size(), true);
        list->autoScrollDuringDrag (this, { x, y }, juce::ModifierKeys::currentModifiers.isCtrlDown());
    }
}

void ScrollableListCell::fileDragExit (const juce::StringArray&)
{
    setDragOver (false);
    if (auto* list = getList())
        list->showDropTargets (this, 0, false);
}

void ScrollableListCell::filesDropped (const juce::StringArray& files, int, int)
{
    // Cleared before the checks, so the mark goes even when the files are refused.
    setDragOver (false);
    if (! slot->item.acceptsFiles || files.isEmpty())
        return;

    // Stored before the event is queued, so whoever handles filesDrop finds the files in the slot.
    slot->droppedFiles = files;
    setEventCode (filesDrop, false);
}

//==============================================================================
bool ScrollableListCell::beginRename()
{
    // Returns false when renaming is off for this entry or an edit is already open, and then
    // leaves the open text alone.
    if (! slot->item.renameEnabled || renameLabel.isBeingEdited())
        return false;

    // Without a notification, so that filling in the present name is not taken for an edit by
    // labelTextChanged.
    renameLabel.setText (slot->item.name, juce::dontSendNotification);
    renameLabel.setInputRestrictions (slot->item.renameMaxLength, slot->item.renameAllowedCharacters);
    updateEditorLook();
    // Must come before showEditor, as a component can take the keyboard focus only while it is
    // showing.
    renameLabel.setVisible (true);
    renameLabel.showEditor();
    repaint();
    return true;
}

void ScrollableListCell::labelTextChanged (juce::Label*)
{
    const auto text = renameLabel.getText();
    // Compared without regard to case: with "Main" reserved, "MAIN" is refused too. A refused text
    // stays in the label, and the entry keeps its old name.
    if (look->reservedNames.contains (text, true))
        refuseReservedName();
    else
    {
        slot->item.name = text;
        setEventCode (nameEdit, false);
    }
    repaint();
}

void ScrollableListCell::refuseReservedName()
{
    // The editor opens again on the refused text once the warning has been read,
    // unless the cell has since been given another position.
    refusalShowing = true;
    // Becomes null if the cell is deleted while the warning is open.
    juce::Component::SafePointer<ScrollableListCell> cell (this);
    const auto shown = showCount;
    const auto reopen = [cell, shown] (int)
    {
        // If the count was 7 when the warning opened and show has raised it to 8, the editor stays
        // closed and the new entry is left alone.
        if (cell == nullptr || cell->showCount != shown)
            return;
        cell->refusalShowing = false;
        cell->renameLabel.setVisible (true);
        cell->renameLabel.showEditor();
        cell->repaint();
    };
    // Returns at once; until the callback runs, refusalShowing makes isBusy report the cell as in
    // use.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "Warning",
                                            "This name is reserved.\nPlease enter a different name.",
                                            {},
                                            nullptr,
                                            juce::ModalCallbackFunction::create (reopen));
}

void ScrollableListCell::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
