#include "app/boxes/ChooserWindow.h"

#include "app/ground/DialogLaunch.h"
#include "app/ground/SaveTarget.h"
#include "ir/core/IRNameHelpers.h"
#include "widgets/MiddleElision.h"

#include <algorithm>

namespace
{
constexpr int windowWidth = 640, windowHeight = 480;
constexpr int margin = 8, rowHeight = 28, placesWidth = 150, buttonWidth = 88;
// How often a listing still running is taken into the rows: short enough
// that the first rows show at once.
constexpr int listingPollMs = 15;
// Letters typed within this time of each other make one name to go to.
constexpr juce::uint32 typeAheadPauseMs = 1000;
constexpr int recentFoldersKept = 5;

juce::Array<juce::File>& recentFolderList()
{
    static juce::Array<juce::File> folders;
    return folders;
}

void noteRecentFolder (const juce::File& folder)
{
    auto& folders = recentFolderList();
    folders.removeAllInstancesOf (folder);
    folders.insert (0, folder);
    folders.removeRange (recentFoldersKept, folders.size());
}

bool isHiddenName (const juce::String& name)
{
    return name.startsWithChar ('.');
}

// The mounted drives a user expects beside home: what the desktop mounts
// for the user under /media and /run/media.
juce::Array<juce::File> mountedDrives()
{
    juce::Array<juce::File> drives;
    const auto user = juce::SystemStats::getLogonName();
    for (const auto& parent : { juce::File ("/media/" + user), juce::File ("/run/media/" + user) })
        for (const auto& drive : parent.findChildFiles (juce::File::findDirectories, false))
            drives.add (drive);
    return drives;
}

juce::StringArray patternList (const juce::String& patterns)
{
    juce::StringArray list;
    list.addTokens (patterns, ";,", {});
    list.trim();
    list.removeEmptyStrings();
    return list;
}
} // namespace

class ChooserWindow::Content : public juce::Component,
                               private juce::ChangeListener,
                               private juce::Timer
{
public:
    Content (const ChooserRequest& requestToUse, Finished finishedToUse)
        : request (requestToUse), finished (std::move (finishedToUse)), patterns (patternList (request.patterns))
    {
        for (auto* button : { &parentButton, &homeButton, &chooseButton, &cancelButton })
            addAndMakeVisible (button);
        addAndMakeVisible (pathLabel);
        addAndMakeVisible (nameLabel);
        addAndMakeVisible (nameBox);
        addAndMakeVisible (places);
        addAndMakeVisible (list);

        chooseButton.setButtonText (saving() ? "Save" : "Open");
        parentButton.onClick = [this]
        { showFolder (folder.getParentDirectory()); };
        homeButton.onClick = [this]
        { showFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)); };
        chooseButton.onClick = [this]
        { chooseNow(); };
        cancelButton.onClick = [this]
        { finish ({}); };
        nameBox.onReturnKey = [this]
        { chooseNow(); };
        nameBox.onEscapeKey = [this]
        { finish ({}); };
        nameLabel.setText (request.kind == ChooserRequest::Kind::folder ? "Folder:" : "File name:", juce::dontSendNotification);
        pathLabel.setMinimumHorizontalScale (1.0f);

        // The message face is the skin's: names in Japanese, Chinese or
        // Korean take their characters from its fallback, not empty boxes.
        const auto font = getLookAndFeel().getAlertWindowMessageFont().withHeight (15.0f);
        nameBox.setFont (font);
        // A name picked shows selected, and reads on the selection's colour.
        nameBox.setColour (juce::TextEditor::highlightedTextColourId, findColour (juce::TextEditor::textColourId));
        pathLabel.setFont (font);
        for (auto* kitList : { &list, &places })
        {
            kitList->setGridLayout (ZebScrollableListCtrl::fixedColumns, 1);
            kitList->setCellSize (10, 22);
            kitList->setBackgroundColour (findColour (juce::TextEditor::backgroundColourId));
            kitList->setNameFonts (&font, &font, &font, &font, 15.0f, findColour (juce::TextEditor::textColourId));
            // A selected row under the mouse goes darker, so that its text still reads.
            kitList->setHighlightColours (findColour (juce::TextEditor::highlightColourId).withAlpha (0.4f),
                                          findColour (juce::TextEditor::highlightColourId),
                                          findColour (juce::TextEditor::highlightColourId).darker (0.2f));
            kitList->disableSpaceKeyEvent();
            kitList->emptyListFont = font;
            kitList->emptyListColour = findColour (juce::TextEditor::textColourId);
            kitList->addChangeListener (this);
        }
        if (request.kind == ChooserRequest::Kind::openFiles)
            list.enableMultipleSelection();
        // Every press in the list, whichever row it falls on, counts towards
        // the series of quick clicks it belongs to.
        list.addMouseListener (this, true);

        fillPlaces();
        setSize (windowWidth, windowHeight);

        const auto start = request.start;
        if (saving())
        {
            nameBox.setText (start.getFileName(), false);
            // The name without its extension is what a user retypes.
            nameBox.setHighlightedRegion ({ 0, juce::File::createFileWithoutCheckingPath (start.getFileName()).getFileNameWithoutExtension().length() });
            showFolder (start.getParentDirectory());
        }
        else
            showFolder (start.isDirectory() ? start : start.getParentDirectory());
    }

    ~Content() override
    {
        list.removeMouseListener (this);
        listing.cancel();
    }

    /** Where the focus goes whenever the window is given it with none of its
        controls focused: the list, or the name box when saving. */
    juce::Component& focusTarget()
    {
        if (saving())
            return nameBox;
        return list;
    }

    juce::File getFolder() const { return folder; }
    juce::Array<juce::File> getPicked() const { return picked; }
    bool isListed() const { return listed; }

    juce::StringArray highlightedNames()
    {
        juce::StringArray names;
        juce::Array<ScrollableListCell*> cells;
        list.getSelectedCells (cells);
        for (auto* cell : cells)
            if (const auto row = cell->getId(); row >= 0 && row < (int) shown.size())
                names.add (entries[shown[(size_t) row]].name);
        return names;
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (margin);
        auto top = area.removeFromTop (rowHeight);
        parentButton.setBounds (top.removeFromLeft (48));
        top.removeFromLeft (4);
        homeButton.setBounds (top.removeFromLeft (60));
        top.removeFromLeft (margin);
        pathLabel.setBounds (top);
        showPath();
        area.removeFromTop (margin);

        auto buttons = area.removeFromBottom (rowHeight);
        cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
        buttons.removeFromRight (margin);
        chooseButton.setBounds (buttons.removeFromRight (buttonWidth));
        area.removeFromBottom (margin);
        auto nameRow = area.removeFromBottom (rowHeight);
        nameLabel.setBounds (nameRow.removeFromLeft (placesWidth));
        nameBox.setBounds (nameRow);
        area.removeFromBottom (margin);

        places.setBounds (area.removeFromLeft (placesWidth - margin));
        area.removeFromLeft (margin);
        list.setBounds (area);
        list.setCellSize (area.getWidth() - 20, 22);
        places.setCellSize (places.getWidth() - 4, 22);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::escapeKey)
            return finish ({}), true;
        if (key == juce::KeyPress ('h', juce::ModifierKeys::ctrlModifier, 0))
        {
            showHidden = ! showHidden;
            refreshRows();
            return true;
        }
        if (key == juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0) || key == juce::KeyPress::backspaceKey)
            return showFolder (folder.getParentDirectory()), true;
        if (key == juce::KeyPress::returnKey)
            return chooseNow(), true;
        const auto typed = key.getTextCharacter();
        if (typed >= ' ' && ! key.getModifiers().isCtrlDown() && ! key.getModifiers().isAltDown())
            return typeAhead (typed), true;
        return false;
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // A series of quick clicks belongs to the listing its first click fell on.
        if (e.eventComponent != this && e.getNumberOfClicks() == 1)
            seriesListing = listingNumber;
    }

    bool finish (const juce::Array<juce::File>& files)
    {
        if (! finished)
            return false;
        // A choice made by a double click keeps the window up, taking no
        // input, until the series of clicks is over, so the clicks that
        // follow reach neither its next listing nor the window beneath it.
        if (choosingByMouse && ! files.isEmpty())
        {
            choosingByMouse = false;
            stopTimer();
            listing.cancel();
            setEnabled (false);
            juce::Timer::callAfterDelay (juce::MouseEvent::getDoubleClickTimeout() + 100, [safe = juce::Component::SafePointer<Content> (this), files]
                                         {
                                             if (safe != nullptr)
                                                 safe->finish (files); });
            return true;
        }
        stopTimer();
        listing.cancel();
        question.reset();
        if (! files.isEmpty())
            noteRecentFolder (files.getFirst().isDirectory() && request.kind == ChooserRequest::Kind::folder ? files.getFirst() : files.getFirst().getParentDirectory());
        const auto callback = std::move (finished);
        finished = nullptr;
        // Closed before the caller hears of it: whatever the caller opens
        // next comes after it.
        if (auto* top = getTopLevelComponent())
        {
            top->exitModalState (0);
            top->setVisible (false);
        }
        callback (files);
        return true;
    }

    juce::TextEditor nameBox;
    ZebScrollableListCtrl list { 0, 0, 100, 100 };
    juce::TextButton chooseButton;

private:
    bool saving() const { return request.kind == ChooserRequest::Kind::saveFile; }
    bool foldersOnly() const { return request.kind == ChooserRequest::Kind::folder; }

    void fillPlaces()
    {
        placeFolders.clear();
        placeFolders.add (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
        for (const auto& recent : recentFolderList())
            placeFolders.addIfNotAlreadyThere (recent);
        placeFolders.add (juce::File ("/"));
        for (const auto& drive : mountedDrives())
            placeFolders.addIfNotAlreadyThere (drive);

        placeItems.clear();
        placeItems.resize ((size_t) placeFolders.size());
        juce::Array<ScrollableListItem*> pointers;
        for (int i = 0; i < placeFolders.size(); ++i)
        {
            auto& item = placeItems[(size_t) i];
            item.name = i == 0 ? juce::String ("Home") : placeFolders[i] == juce::File ("/") ? juce::String ("Computer")
                                                                                             : placeFolders[i].getFileName();
            item.tooltip = placeFolders[i].getFullPathName();
            item.id = i;
            item.dragEnabled = false;
            item.acceptsFiles = false;
            pointers.add (&item);
        }
        places.setItems (pointers);
    }

    void showPath()
    {
        pathLabel.setText (elideInMiddle (folder.getFullPathName(), pathLabel.getFont(), (float) pathLabel.getWidth() - 8.0f), juce::dontSendNotification);
        pathLabel.setTooltip (folder.getFullPathName());
    }

    bool showFolder (const juce::File& newFolder)
    {
        if (! newFolder.isDirectory())
            return false;
        folder = newFolder;
        entries.clear();
        picked.clear();
        pickedText.clear();
        if (! saving())
            nameBox.clear();
        listed = false;
        showPath();
        listing.start (folder, patterns, foldersOnly());
        refreshRows();
        startTimer (listingPollMs);
        timerCallback();
        return true;
    }

    void timerCallback() override
    {
        std::vector<FolderListing::Entry> batch;
        const bool ended = listing.take (batch);
        if (! batch.empty())
        {
            const auto middle = (std::ptrdiff_t) entries.size();
            std::move (batch.begin(), batch.end(), std::back_inserter (entries));
            std::inplace_merge (entries.begin(), entries.begin() + middle, entries.end(), FolderListing::listedBefore);
        }
        if (ended)
        {
            stopTimer();
            listed = true;
            list.emptyListText = listing.getOpenError().isNotEmpty() ? folder.getFileName() + ": " + listing.getOpenError() : juce::String();
        }
        if (! batch.empty() || ended)
            refreshRows();
    }

    /** The rows anew from the entries, the files picked highlighted again
        wherever they now stand, the view and the focus where they were. */
    void refreshRows()
    {
        ++listingNumber;
        shown.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            if (showHidden || ! isHiddenName (entries[i].name))
                shown.push_back (i);

        items.clear();
        items.resize (shown.size());
        juce::Array<ScrollableListItem*> pointers;
        pointers.ensureStorageAllocated ((int) shown.size());
        for (size_t row = 0; row < shown.size(); ++row)
        {
            const auto& entry = entries[shown[row]];
            auto& item = items[row];
            item.name = entry.isFolder ? entry.name + "/" : entry.name;
            item.id = (juce::int32) row;
            item.dragEnabled = false;
            item.acceptsFiles = false;
            pointers.add (&item);
        }

        // The list takes the focus when it is filled: whatever else of the
        // chooser held it keeps it.
        const auto view = list.getViewport().getViewPosition();
        const juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());
        list.setItems (pointers);
        list.getViewport().setViewPosition (view);
        if (focused != nullptr && isParentOf (focused) && focused != &list && ! list.isParentOf (focused))
            focused->grabKeyboardFocus();

        if (! picked.isEmpty())
            for (size_t row = 0; row < shown.size(); ++row)
                if (picked.contains (fileAt (row)))
                    list.setCellSelected ((int) row, true, false, false);
    }

    juce::File fileAt (size_t row) const { return folder.getChildFile (entries[shown[row]].name); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (source == &places)
        {
            if (places.getEventCode() == ZebScrollableListCtrl::pressed)
                if (auto* cell = places.getFirstSelectedCell())
                {
                    const auto place = cell->getId();
                    // A place stays unpicked, so the next click on it goes there again.
                    places.setCellSelected (place, false, true, false);
                    showFolder (placeFolders[place]);
                }
            return;
        }

        const auto code = list.getEventCode();
        if (code == ZebScrollableListCtrl::pressed || code == ZebScrollableListCtrl::selectionChanged)
            pickFromList();
        else if (code == ZebScrollableListCtrl::activated)
        {
            // Both clicks of a double click fall on the listing it acts on.
            if (! list.wasActivatedByKey() && seriesListing != listingNumber)
                return;
            pickFromList();
            activate (! list.wasActivatedByKey());
        }
    }

    void pickFromList()
    {
        juce::Array<ScrollableListCell*> cells;
        list.getSelectedCells (cells);
        juce::Array<int> rows;
        for (auto* cell : cells)
            if (const auto row = cell->getId(); row >= 0 && row < (int) shown.size())
                rows.addIfNotAlreadyThere (row);
        rows.sort();

        picked.clear();
        for (const auto row : rows)
            picked.add (fileAt ((size_t) row));
        if (picked.isEmpty())
            return;

        juce::StringArray names;
        for (const auto& file : picked)
            if (file.isDirectory() == foldersOnly())
                names.add (file.getFileName());
        if (saving() && names.isEmpty())
            return;
        pickedText = names.size() > 1 ? "\"" + names.joinIntoString ("\" \"") + "\"" : names.joinIntoString ({});
        nameBox.setText (pickedText, false);
    }

    void activate (bool byMouse)
    {
        if (picked.size() == 1 && picked.getFirst().isDirectory())
            showFolder (picked.getFirst());
        else
        {
            choosingByMouse = byMouse;
            chooseNow();
            choosingByMouse = false;
        }
    }

    void typeAhead (juce::juce_wchar typed)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now - typedAt > typeAheadPauseMs)
            typedName.clear();
        typedAt = now;
        typedName += typed;
        // The first name that begins with what was typed, compared as the
        // browser's search compares: case and accents aside.
        for (size_t row = 0; row < shown.size(); ++row)
            if (startsWithIgnoringCaseAndAccents (entries[shown[row]].name, typedName))
            {
                list.setCellSelected ((int) row, true, true, true);
                list.scrollToCell (list.getCell ((int) row));
                pickFromList();
                return;
            }
    }

    /** What Return or the choose button takes: a typed name or path, else the files picked. */
    void chooseNow()
    {
        const auto text = nameBox.getText().trim();
        if (text.isNotEmpty() && text != pickedText)
            return chooseTyped (text);

        juce::Array<juce::File> files;
        for (const auto& file : picked)
            if (file.isDirectory() == foldersOnly())
                files.add (file);

        if (foldersOnly())
            return (void) finish ({ files.isEmpty() ? folder : files.getFirst() });
        if (picked.size() == 1 && picked.getFirst().isDirectory())
            return (void) showFolder (picked.getFirst());
        if (saving() && text.isNotEmpty())
            return confirmThenFinish (folder.getChildFile (text));
        if (! files.isEmpty())
            finish (files);
    }

    void chooseTyped (const juce::String& text)
    {
        const auto typed = juce::File::isAbsolutePath (text) ? juce::File (text) : folder.getChildFile (text);
        if (typed.isDirectory())
        {
            nameBox.clear();
            showFolder (typed);
            return;
        }
        if (saving() && typed.getParentDirectory().isDirectory())
            return confirmThenFinish (typed);
        if (! foldersOnly() && typed.existsAsFile())
            finish ({ typed });
    }

    void confirmThenFinish (const juce::File& file)
    {
        const auto written = request.filesWritten ? request.filesWritten (file) : juce::Array<juce::File> { file };
        const auto replacing = SaveTarget::replaceQuestion (written);
        if (replacing.isEmpty())
            return (void) finish ({ file });

        // Cancel is the default: Return or Escape keeps the files.
        question = std::make_unique<juce::AlertWindow> (SaveTarget::replaceTitle, replacing, juce::MessageBoxIconType::WarningIcon, this);
        question->addButton ("Overwrite", 1);
        question->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
        question->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<Content> (this), file] (int result)
                                                                              {
                                                                                  if (safe == nullptr)
                                                                                      return;
                                                                                  if (result == 1)
                                                                                      safe->finish ({ file });
                                                                                  else
                                                                                      safe->nameBox.grabKeyboardFocus(); }));
    }

    ChooserRequest request;
    Finished finished;
    juce::StringArray patterns;
    FolderListing listing;

    juce::File folder;
    std::vector<FolderListing::Entry> entries; // in the list's order
    std::vector<size_t> shown; // the entries shown, by row
    std::vector<ScrollableListItem> items; // the list's items, by row
    bool listed = false;
    bool showHidden = false;
    int listingNumber = 0; // goes up whenever the rows change
    int seriesListing = -1; // the listing the current series of clicks began on
    juce::Array<juce::File> picked;
    juce::String pickedText; // what the name box showed for the pick
    juce::String typedName;
    juce::uint32 typedAt = 0;
    bool choosingByMouse = false; // the choice comes from a double click

    juce::TextButton parentButton { "Up" }, homeButton { "Home" }, cancelButton { "Cancel" };
    juce::Label pathLabel, nameLabel;
    ZebScrollableListCtrl places { 0, 0, 100, 100 };
    juce::Array<juce::File> placeFolders;
    std::vector<ScrollableListItem> placeItems;
    std::unique_ptr<juce::AlertWindow> question;
};

ChooserWindow::ChooserWindow (const ChooserRequest& request, Finished finished)
    : juce::DocumentWindow (request.title, dialogBackground(), juce::DocumentWindow::closeButton)
{
    content = std::make_unique<Content> (request, std::move (finished));
    setUsingNativeTitleBar (true);
    setContentNonOwned (content.get(), true);
    setResizable (false, false);
    // The window passes any focus it is given to its list or name box, whenever
    // the display hands it over: a new window's focus may come before or after
    // it has shown and listed.
    setWantsKeyboardFocus (false);
    // Centred on the program's main window, the first of its windows.
    auto* main = juce::TopLevelWindow::getNumTopLevelWindows() > 0 ? juce::TopLevelWindow::getTopLevelWindow (0) : nullptr;
    centreAroundComponent (main != this ? main : nullptr, getWidth(), getHeight());
    setVisible (true);
    // Entering its modal state gives it the focus, which goes on to the list
    // or the name box; leaving it, however that comes about, cancels it.
    enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<ChooserWindow> (this)] (int)
                                                                {
                                                                    if (safe != nullptr)
                                                                        safe->content->finish ({}); }),
                     false);
}

ChooserWindow::~ChooserWindow()
{
    clearContentComponent();
}

juce::File ChooserWindow::getFolder() const { return content->getFolder(); }
juce::Array<juce::File> ChooserWindow::getPickedFiles() const { return content->getPicked(); }
juce::StringArray ChooserWindow::getHighlightedNames() { return content->highlightedNames(); }
bool ChooserWindow::isListed() const { return content->isListed(); }
juce::TextEditor& ChooserWindow::getNameBox() { return content->nameBox; }
ZebScrollableListCtrl& ChooserWindow::getList() { return content->list; }
juce::Button& ChooserWindow::getChooseButton() { return content->chooseButton; }

std::unique_ptr<juce::ComponentTraverser> ChooserWindow::createKeyboardFocusTraverser()
{
    struct Traverser : public juce::KeyboardFocusTraverser
    {
        explicit Traverser (juce::Component& target) : start (target) {}
        juce::Component* getDefaultComponent (juce::Component*) override { return &start; }
        juce::Component& start;
    };
    return std::make_unique<Traverser> (content->focusTarget());
}

void ChooserWindow::closeButtonPressed()
{
    content->finish ({});
}

juce::Array<juce::File> ChooserWindow::recentFolders()
{
    return recentFolderList();
}

std::unique_ptr<OpenChooser> showChooser (const ChooserRequest& request, OpenChooser::Finished finished)
{
    return std::make_unique<ChooserWindow> (request, std::move (finished));
}
