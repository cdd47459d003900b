#pragma once

#include "app/boxes/ChooserHalf.h"
#include "app/boxes/FolderListing.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The program's own chooser window: a path bar with parent and home
    buttons, the places a user goes to (home, the folders this program chose
    from last, the mounted drives), the folder's list in the kit's list, and
    a file-name box with the choose and Cancel buttons.

    The folder is listed on a thread of its own (FolderListing) and shown as
    it arrives, folders first, each kind in the order lists show names. The
    files picked are the chooser's own record, never a row number: whatever
    arrives, is sorted or shown in between, the rows highlighted are the
    files picked, and Return or the choose button gives those files. A
    double click chooses only when both of its clicks fell on the listing it
    chooses from, so quick clicks that enter a folder never choose in the
    next one. Escape cancels from anywhere in it; it opens with the focus in
    the list, or in the name box, holding the proposed name, when saving.
    Before a save replaces a file it asks, Cancel being the default, and a
    Cancel goes back to the chooser.

    The window stays up until its owner deletes it; `finished` is called
    once, when the user chooses (the files) or cancels (none). Message thread
    only. */
class ChooserWindow : public juce::DocumentWindow,
                      public OpenChooser
{
public:
    using Finished = std::function<void (const juce::Array<juce::File>&)>;

    ChooserWindow (const ChooserRequest& request, Finished finished);
    ~ChooserWindow() override;

    /** The folder listed and the files picked now: what the choose button gives. */
    juce::File getFolder() const;
    juce::Array<juce::File> getPickedFiles() const;
    /** The rows highlighted now, by name, in the list's order. */
    juce::StringArray getHighlightedNames();
    /** Whether the folder's listing has ended and all of it is shown. */
    bool isListed() const;

    juce::TextEditor& getNameBox();
    ZebScrollableListCtrl& getList();
    juce::Button& getChooseButton();

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void closeButtonPressed() override;

    /** The folders of the last choices made in any chooser, the latest first. */
    static juce::Array<juce::File> recentFolders();

private:
    class Content;
    std::unique_ptr<Content> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChooserWindow)
};
