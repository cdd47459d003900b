#pragma once

#include "widgets/list/ScrollableListCell.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The kit's list: items shown as cells in a grid inside a scrolling view,
    filled column by column, with single or multiple selection, keyboard
    navigation, dragging out, drops of items and of files, and in-place
    rename. Every user action is reported as a list event followed by a change
    message; the owner reads the code with getEventCode() and then asks for the
    selection. Event `renamed` is delivered synchronously, every other one
    asynchronously, so a burst reaches the owner as its last code.

    The list keeps the state of every position of the grid, and makes cells
    only for the positions in view and a margin around them, handing them to
    other positions as the view scrolls. Every cell is as wide as the widest
    text shown so far: a position's texts are measured when its cell is first
    shown, and the cells widen then if they are wider, keeping the column at
    the view's left edge in place. A cell asked for by position is made
    on the spot and lasts until a later scroll hands it on; an owner keeps no
    cell pointer across a scroll or a setItems.

    A setItems that arrives while the list is handling one of its cells' events
    (an owner answering `renamed` by reloading, say) is carried out once that
    event has been handled, so no cell is taken away while it is still sending.

    Message thread only; the last event code has its own lock. */
class ZebScrollableListCtrl : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public juce::DragAndDropContainer,
                              public juce::FileDragAndDropTarget,
                              public ZEBResizableComponent
{
public:
    enum Event
    {
        pressed = 1,
        activated = 2,
        droppedInMode2 = 3,
        droppedInMode1 = 4,
        droppedInMode3 = 5,
        filesDroppedOnCell = 6,
        filesDroppedOnList = 7,
        renameRequested = 8,
        renamed = 9,
        rightReleased = 10,
        selectionChanged = 11,
        spaceOrIconClicked = 12
    };

    /** Mode 0 fits as many rows as the view is high; 1 takes the count as the
        number of columns; 2 takes it as the number of rows, as far as they fit
        above the horizontal scroll bar. */
    enum LayoutMode
    {
        rowsFitTheView = 0,
        fixedColumns = 1,
        fixedRows = 2
    };

    ZebScrollableListCtrl (int x, int y, int width, int height);
    ~ZebScrollableListCtrl() override;

    void setItems (const juce::Array<ScrollableListItem*>& items);
    /** One item per index; false, changing nothing, when the four arrays differ in length. */
    bool setItemsFromArrays (const juce::StringArray& numbers, const juce::StringArray& names, const juce::Array<juce::uint16>& ids, const juce::Array<bool>& italics);

    void setGridLayout (int mode, int count);
    void setCellSize (int minimumWidth, int minimumHeight);
    void setColumnWidthSpacer (int pixels);
    void setIconImage (const juce::Image& image);
    void setNumberFont (const juce::Font& font, float size, juce::Colour colour);
    void setNameFonts (const juce::Font* regular, const juce::Font* bold, const juce::Font* italic, const juce::Font* boldItalic, float size, juce::Colour colour);
    void setHighlightColours (juce::Colour mouseOver, juce::Colour selection, juce::Colour overlap);
    void setBackgroundColour (juce::Colour colour);
    /** Cell sizes, column spacer, fonts, colours and entry mark from the
        skin; what the record leaves out keeps the list's own, and what an
        empty list says takes the names' font and colour. An invalid record
        changes nothing. */
    void applySkinProperties (const ListSkinProperties& properties);
    void setRenameEnabled (bool enabled);
    void setRenameRestrictions (int maxLength, const juce::String& allowedCharacters);
    void setReservedNames (const juce::StringArray& names);
    void enableMultipleSelection() { multipleSelection = true; }
    void disableSpaceKeyEvent() { spaceKeyEvent = false; }
    void setDragSourceDescription (const juce::String& description);
    /** What a drag of the selection carries besides the description: the
        files the selected entries stand for (ListDrag). */
    void setDraggedFiles (std::function<juce::StringArray()> files) { draggedFiles = std::move (files); }
    /** What a drag of the selection started now would carry. */
    juce::var describeDrag() const;
    void setDragCursors (std::optional<juce::MouseCursor> otherModes, std::optional<juce::MouseCursor> mode3, std::optional<juce::MouseCursor> mode2);

    void setCellSelected (int position, bool selected, bool clearOthers, bool notify);
    void selectAll();
    int getNumSelectedCells() const;
    ScrollableListCell* getFirstSelectedCell();
    ScrollableListCell* getFirstSelectedNonEmptyCell();
    void getSelectedCells (juce::Array<ScrollableListCell*>& cells);
    /** The cell showing the position, made now when none is showing it. */
    ScrollableListCell* getCell (int position);
    bool getCellIndex (int row, int column, int& position) const;
    int getNumCells() const noexcept { return (int) slots.size(); }
    int getNumRows() const noexcept { return rows; }
    int getNumColumns() const noexcept { return columns; }
    int getCellWidth() const noexcept { return cellWidth; }
    int getCellHeight() const noexcept { return cellHeight; }

    void highlightItemWithId (juce::int32 id);
    int getHighlightedCellIndex() const;
    void clearHighlight();
    void scrollToCell (ScrollableListCell* cell);
    void setCellDragOver (int position, bool over);

    int getEventCode() const;
    /** Whether the last `activated` came from the keyboard (Enter, or an arrow
        key where navigation activates) rather than a second click. */
    bool wasActivatedByKey() const;
    const juce::String& getDragSourceDescription() const noexcept { return dragSourceDescription; }
    const juce::StringArray& getAcceptedDragDescriptions() const noexcept { return acceptedDragDescriptions; }
    const juce::MouseCursor* getDragCursor (int mode) const;

    /** What the last drop left for the owner to read. */
    int getDropPosition() const noexcept { return dropPosition; }
    const juce::Array<int>& getDraggedPositions() const noexcept { return draggedPositions; }
    juce::Component* getDropSource() const noexcept { return dropSource.getComponent(); }
    bool wasInternalDrop() const noexcept { return internalDrop; }
    int getDropZone() const noexcept { return dropZone; }
    const juce::StringArray& getDroppedFiles() const noexcept { return droppedFiles; }

    juce::Viewport& getViewport() noexcept { return viewport; }
    /** How many cells exist now, showing a position or waiting for one. */
    int getNumCellComponents() const noexcept { return cells.size(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** The list is one stop for Tab, showing the focus ring, whichever of its
        cells a click gave the focus to: Tab goes on from the list as a whole. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void enablementChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void applyScale (bool apply) override;

    // Switches no window of the program changes; open to a window that needs them.
    juce::StringArray acceptedDragDescriptions;
    bool useOwnDragContainer = false;
    bool iconClickSendsEvent = false;
    bool keyboardNavigationActivates = false;
    bool relayoutWhenTextTooWide = false;
    juce::String emptyListText;
    juce::Font emptyListFont;
    juce::Colour emptyListColour { 0xFF000000 };

    /** Positions beyond the view, on each side, that keep cells while scrolling. */
    static constexpr int cellMargin = 2;
    /** The wheel movement one notch of a mouse wheel reports here; a notch moves one column. */
    static constexpr float wheelNotch = 50.0f / 256.0f;

protected:
    virtual void autoScrollDuringDrag (ScrollableListCell* cell, juce::Point<int> position, bool fast);
    virtual void showDropTargets (ScrollableListCell* cell, int count, bool isOver);
    virtual bool startDraggingSelection();
    virtual void cellItemDropped (ScrollableListCell* cell, juce::Component* source, int mode, int zone);
    virtual void cellMouseEntered (ScrollableListCell*) {}
    virtual void cellMouseExited (ScrollableListCell*) {}
    virtual ScrollableListCell* moveSelectionAcross (bool forward);
    virtual ScrollableListCell* moveSelectionAlong (bool forward);
    virtual void cellPressed (ScrollableListCell* cell, bool onIcon);
    virtual void cellReleased (ScrollableListCell* cell, bool onIcon);
    virtual void cellFilesDropped (ScrollableListCell* cell);
    virtual void cellNameEdited (ScrollableListCell* cell);
    virtual void cellRightPressed (ScrollableListCell* cell);
    virtual void cellRightReleased (ScrollableListCell* cell);
    virtual void cellActivated (ScrollableListCell* cell);
    virtual void cellTextTooWide();

private:
    friend class ScrollableListCell;

    class ListViewport : public juce::Viewport
    {
    public:
        // The framework makes its scroll bars before this class exists: they are made again here.
        explicit ListViewport (ZebScrollableListCtrl& l) : list (l) { recreateScrollbars(); }
        void visibleAreaChanged (const juce::Rectangle<int>&) override { list.updateShownCells(); }
        /** Arrow, page, Home and End keys move the selection, not the scroll
            bars, also while a cell has the focus. */
        bool keyPressed (const juce::KeyPress& key) override;
        /** The wheel moves whole columns while the grid is wider than the view. */
        void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        /** The horizontal bar, while the user drags or pages it, stops at
            column starts as the wheel does. */
        void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    protected:
        juce::ScrollBar* createScrollBarComponent (bool isVertical) override;

    private:
        ZebScrollableListCtrl& list;
    };

    /** A scroll bar that leaves the wheel to the view, which listens to its
        bars: the wheel does the same over the bars as over the cells. The
        horizontal one, let go after a drag or a page, leaves the view at a
        column's start. */
    struct ListScrollBar : public juce::ScrollBar
    {
        ListScrollBar (bool isVertical, ZebScrollableListCtrl& l) : juce::ScrollBar (isVertical), list (l) {}
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
        void mouseUp (const juce::MouseEvent& e) override;

        ZebScrollableListCtrl& list;
    };

    struct DeferredRebuild : public juce::AsyncUpdater
    {
        explicit DeferredRebuild (ZebScrollableListCtrl& l) : list (l) {}
        void handleAsyncUpdate() override;

        ZebScrollableListCtrl& list;
        std::vector<std::unique_ptr<ScrollableListItem>> items;
        std::optional<juce::int32> reselectId;
    };

    /** Deletes idle cells beyond what the view needs, on a turn of the message
        loop of its own, so that no cell is deleted inside one of its own calls. */
    struct IdleCellTrim : public juce::AsyncUpdater
    {
        explicit IdleCellTrim (ZebScrollableListCtrl& l) : list (l) {}
        void handleAsyncUpdate() override { list.trimIdleCells(); }

        ZebScrollableListCtrl& list;
    };

    void sendEvent (int code, bool synchronous = false);
    void activateFrom (ScrollableListCell* cell, bool byKey);
    void handleCellEvent (ScrollableListCell* cell, int code, bool detail);
    void rebuild (const juce::Array<ScrollableListItem*>& items);
    void deferRebuild (const juce::Array<ScrollableListItem*>& items, std::optional<juce::int32> reselectId);
    void reselectItemWithId (juce::int32 id);
    void computeCellSize();
    int widthForText (int textWidth) const;
    void measureShownCells();
    void measurePosition (int position);
    void setCellWidth (int width);
    void computeGrid (int width, int height, int itemCount);
    void fillSlot (ScrollableListSlot& slot, const ScrollableListItem& item) const;

    void updateShownCells();
    juce::Range<int> shownColumns() const;
    juce::Range<int> shownRows() const;
    ScrollableListCell* takeIdleCell();
    ScrollableListCell* showPosition (int position);
    void placeCell (ScrollableListCell& cell, int position);
    void releaseCell (ScrollableListCell* cell);
    void releaseAllCells();
    void trimIdleCells();
    int idleCellsKept() const;
    juce::Rectangle<int> cellBounds (int position) const;

    int positionOf (const ScrollableListCell* cell) const;
    bool isValidPosition (int position) const noexcept { return position >= 0 && position < (int) slots.size(); }
    int firstSelectedPosition() const;
    void setSlotSelected (int position, bool selected);
    void setSlotDragOver (int position, bool over);
    void clearDragOver();
    void selectOnly (int position, bool notify);
    void selectRangeFromAnchor (int position);
    void scrollToPosition (int position);
    void fitViewTo (int position);
    /** A page: the columns in view for a list of columns (one mostly in view
        counts), else the rows in view. */
    ScrollableListCell* moveSelectionByPage (bool forward);
    ScrollableListCell* moveSelectionToEnd (bool last);
    ScrollableListCell* finishKeyboardMove (int position);
    /** Where keys start from: the first selected item, else the highlighted cell, else the first. */
    int keyboardStart() const;
    int lastItemPosition() const;
    bool scrollColumnsByWheel (const juce::MouseWheelDetails& wheel);
    int nearestColumnStart (double x) const;
    void scrollByColumns (int count);
    void repaintPosition (int position);
    bool isDragSourceCell (const ScrollableListCell* cell);
    juce::DragAndDropContainer* containerForDrags();

    ListViewport viewport { *this };
    juce::Component content;
    juce::OwnedArray<ScrollableListCell> cells; // every cell, showing a position or idle
    std::vector<ScrollableListCell*> idleCells;
    std::vector<ScrollableListCell*> shownAt; // by position; null where no cell shows it
    std::vector<ScrollableListSlot> slots; // by position
    ScrollableListLook look;

    int layoutMode = rowsFitTheView;
    int layoutCount = 0;
    int minimumCellWidth = 0, minimumCellHeight = 0;
    int columnWidthSpacer = 0;
    int cellWidth = 0, cellHeight = 0, rows = 0, columns = 0;
    // A position's texts are measured when its cell is first shown, so a
    // long list measures the few cells in view rather than every item; cells
    // widen to the widest text measured so far and never narrow until the
    // next setItems.
    std::vector<bool> measuredPositions;
    int widestText = 0;
    bool wideningCells = false;
    bool backgroundOn = false;
    juce::Colour backgroundColour { 0xFFFFFFFF };
    bool multipleSelection = false;
    bool renameEnabled = false;
    int renameMaxLength = 0;
    juce::String renameAllowedCharacters;
    bool dragAndDropEnabled = false;
    juce::String dragSourceDescription;
    std::function<juce::StringArray()> draggedFiles;
    bool spaceKeyEvent = true;
    std::array<std::optional<juce::MouseCursor>, 3> dragCursors;

    mutable juce::CriticalSection eventLock;
    int eventCode = 0;
    bool activatedByKey = false;
    int anchor = 0;
    bool justPressed = false;
    bool handlingCellEvent = false;

    juce::Array<int> draggedPositions;
    juce::Component::SafePointer<juce::Component> dropSource;
    juce::Component::SafePointer<ScrollableListCell> dragSourceCell;
    int dropPosition = -1;
    bool internalDrop = false;
    int dropZone = 0;
    juce::StringArray droppedFiles;

    float wheelColumns = 0.0f; // a smooth wheel's movement short of a whole column

    int autoScrollState = 0; // 0 idle, 1 armed, 2 scrolling
    juce::Point<int> autoScrollStart;
    juce::uint32 autoScrollTime = 0;

    DeferredRebuild deferredRebuild { *this };
    IdleCellTrim idleCellTrim { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZebScrollableListCtrl)
};
