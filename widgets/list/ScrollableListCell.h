#pragma once

#include "widgets/ZEBResizableComponent.h"
#include "widgets/list/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class ZebScrollableListCtrl;

/** What one position of a list's grid shows and how it is marked. The list
    keeps one per position for as long as its items stand, so the state
    survives while no cell is showing that position. */
struct ScrollableListSlot
{
    // The owner's item, with the list's rename settings in place of the
    // item's when it has none of its own (useRenameSettings is then true).
    ScrollableListItem item;
    bool selected = false;
    bool highlighted = false;
    bool dragOver = false;
    juce::StringArray droppedFiles; // of the last file drop on the position

    bool hasText() const noexcept { return item.number.isNotEmpty() || item.name.isNotEmpty(); }
    ScrollableListItem toItem() const;
};

/** How every cell of one list draws, and the names a rename may not take. */
struct ScrollableListLook
{
    enum NameFontStyle
    {
        regular,
        bold,
        italic,
        boldItalic
    };

    juce::Image icon;
    int iconColumnWidth = 0; // also where the number text starts
    juce::Font numberFont;
    float numberSize = 12.0f;
    juce::Colour numberColour { 0xFF000000 };
    std::array<juce::Font, 4> nameFonts;
    float nameSize = 12.0f;
    juce::Colour nameColour { 0xFF000000 };
    juce::Colour mouseOverColour { 0xFFADD8E6 };
    juce::Colour selectionColour { 0xFF00008B };
    juce::Colour overlapColour { 0xFFEE82EE }; // selected and hovered or dragged over
    juce::Colour editorOutlineColour;
    juce::StringArray reservedNames;

    /** Sizes are kept within 0.1 .. 10000 when a font is made from them. */
    juce::Font numberFontAtSize() const;
    juce::Font nameFontAtSize (NameFontStyle style) const;
};

/** The label a cell renames through: invisible until its editor opens, and
    it hands the keyboard back to the list when the editor closes. */
class AutoVisibleLabel : public juce::Label
{
public:
    void setInputRestrictions (int maxLength, const juce::String& allowedCharacters);

protected:
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;

private:
    int maxLength = 0;
    juce::String allowedCharacters;
};

/** One cell of a scrollable list's grid: draws a number and a name with an
    optional icon, selection and hover backgrounds and drop marks, turns the
    user's presses, keys, drags and file drops into cell events for its list
    and renames its name in place.

    Inside a list a cell shows whichever position the list gives it; the
    position's state lives in the list (a slot), and the list moves a cell to
    another position only while the cell is idle: no event on its way, no
    button held on it, no keyboard focus, no open editor, no drag of its own.
    A cell made on its own keeps its state itself. Message thread only; the
    event code and its detail are guarded by their own lock. */
class ScrollableListCell : public juce::Component,
                           public ZEBResizableComponent,
                           public juce::SettableTooltipClient,
                           public juce::ChangeBroadcaster,
                           public juce::DragAndDropTarget,
                           public juce::FileDragAndDropTarget,
                           public juce::Label::Listener
{
public:
    enum Event
    {
        leftPress = 1,
        leftRelease = 2,
        activate = 3, // a second click; Enter goes on to the list
        filesDrop = 4,
        nameEdit = 5,
        rightPress = 6,
        rightRelease = 7,
        textTooWide = 8
    };

    ScrollableListCell (int row, int column);
    ~ScrollableListCell() override;

    void setTexts (const juce::String& number, const juce::String& name);
    void getTexts (juce::String& number, juce::String& name) const;
    bool hasText() const noexcept { return slot->hasText(); }

    bool isSelected() const noexcept { return slot->selected; }
    void setSelected (bool selected);
    bool isHighlighted() const noexcept { return slot->highlighted; }
    void setHighlighted (bool highlighted);
    void setItalic (bool italic);
    bool isMouseOver() const noexcept { return mouseOver; }
    void setMouseOver (bool over);
    bool isDragOver() const noexcept { return slot->dragOver; }
    void setDragOver (bool over);
    juce::int32 getId() const noexcept { return slot->item.id; }
    void setId (juce::int32 id) { slot->item.id = id; }
    void getGridPosition (int& row, int& column) const;

    void setTooltip (const juce::String& text) override { slot->item.tooltip = text; }
    juce::String getTooltip() override { return slot->item.tooltip; }

    /** The look setters give this cell a look of its own until its list shows
        another position with it. */
    void setNumberFont (const juce::Font& font, float size, juce::Colour colour);
    void setNameFonts (const juce::Font* regular, const juce::Font* bold, const juce::Font* italic, const juce::Font* boldItalic, float size, juce::Colour colour);
    void setHighlightColours (juce::Colour mouseOver, juce::Colour selection, juce::Colour overlap);
    void setIcon (const juce::Image& image, int iconColumnWidth);
    void setNameColour (juce::Colour colour);
    void setBackgroundColour (juce::Colour colour);
    void setNumberBox (bool show, juce::Colour colour);
    void setShowIcon (bool show);

    void setDragEnabled (bool enabled) { slot->item.dragEnabled = enabled; }
    void setAcceptsFiles (bool accepts) { slot->item.acceptsFiles = accepts; }
    void setDragModes (bool allowMode3, bool allowMode2, bool allowMode1);
    void setDropZonesEnabled (bool enabled) { slot->item.dropZones = enabled; }
    /** The drop mode the keys held now choose among the allowed ones: 1, 2, 3, or 0 for none. */
    int getDragMode() const;
    int getDropZone() const noexcept { return dropZone; }
    void updateDropZone();
    void updateDragCursor();
    const juce::StringArray& getDroppedFiles() const noexcept { return slot->droppedFiles; }

    bool isRenameEnabled() const noexcept { return slot->item.renameEnabled; }
    void setRenameEnabled (bool enabled);
    void setRenameRestrictions (int maxLength, const juce::String& allowedCharacters);
    /** Opens the editor on the name; false when rename is off or an editor is open. */
    bool beginRename();
    AutoVisibleLabel& getRenameLabel() noexcept { return renameLabel; }

    /** Queues an event for the cell's listeners; every event queued before
        they hear of it reaches the list in turn, so a press and its release
        that arrive together are both seen. */
    void setEventCode (int code, bool detail);
    /** The last event queued. */
    int getEventCode (bool& detail) const;

    void fillItem (ScrollableListItem& item) const { item = slot->toItem(); }
    bool isInIconColumn (int x, int y) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void labelTextChanged (juce::Label* label) override;
    void applyScale (bool apply) override;

private:
    friend class ZebScrollableListCtrl;

    /** Shows a position of a list: its state and the list's look. */
    void show (ScrollableListSlot& listSlot, const ScrollableListLook& listLook, int row, int column);
    /** Lets go of the list's position: the cell is empty and idle again. */
    void release();
    /** True while the list must leave the cell at its position. */
    bool isBusy() const;

    struct QueuedEvent
    {
        int code = 0;
        bool detail = false;
        bool operator== (const QueuedEvent& other) const noexcept { return code == other.code && detail == other.detail; }
    };
    /** The events queued since the last take, oldest first. */
    std::vector<QueuedEvent> takeEvents();

    ZebScrollableListCtrl* getList() const;
    ScrollableListLook& ownLookFromShown();
    void resetGesture();
    void countClick (const juce::MouseEvent& e, bool pressedHereLast);
    bool isSecondOfPair() const noexcept;
    void updateEditorLook();
    void refuseReservedName();
    juce::Colour backgroundColour() const;

    ScrollableListSlot ownSlot;
    ScrollableListSlot* slot = &ownSlot;
    ScrollableListLook ownLook;
    const ScrollableListLook* look = &ownLook;
    int row = 0, column = 0;

    bool mouseOver = false;
    int dropZone = 0; // 0 onto, 1 above, 2 below
    bool dragAttempted = false;
    bool dragStarted = false;
    int cursorMode = 0;
    bool refusalShowing = false; // a refused name waits for its warning to be read
    int showCount = 0; // changes whenever the cell takes or leaves a position
    int clicksInSeries = 0; // left presses in the current series of quick clicks
    AutoVisibleLabel renameLabel;

    mutable juce::CriticalSection eventLock;
    QueuedEvent lastEvent;
    std::vector<QueuedEvent> queuedEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableListCell)
};
