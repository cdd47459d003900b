/*
 * Puts a sorted list box over the file list of each chooser while leaving the framework's own list
 * underneath in charge of the choice. The look-and-feel's hook calls cover() at browser layouts,
 * which makes one SortedList per framework list and finds it again on later calls. Each change of
 * the directory contents rebuilds the sorted rows; picks, clicks and Return are translated to
 * files or framework indices and handed down, so the browser reacts as if its own rows were used.
 * When a framework list dies, its SortedList unhooks itself at once and is deleted later from the
 * message queue.
 */
#include "app/shell/ChooserRowOrder.h"

#include "app/boxes/MultiFileChooser.h"
#include "app/look/TavrinLookAndFeel.h"
#include "base/NameOrder.h"

#include <algorithm>
#include <unordered_map>

/** Lies over one chooser's framework list, showing its entries in the
    browser's order. Its own selection mirrors the framework list's, by name:
    a pick here is passed down, and a change there is shown here. */
class ChooserRowOrder::SortedList : public juce::ListBox,
                                    private juce::ListBoxModel,
                                    private juce::ChangeListener,
                                    private juce::FileBrowserListener,
                                    private juce::ComponentListener
{
public:
    SortedList (ChooserRowOrder& rowOrder, juce::FileBrowserComponent& chooserBrowser, juce::FileListComponent& frameworkList)
        : owner (rowOrder),
          browser (&chooserBrowser),
          framework (frameworkList),
          contents (frameworkList.directoryContentsList)
    {
        setModel (this);
        setTitle (framework.getTitle());
        setRowHeight (framework.getRowHeight());
        setOutlineThickness (framework.getOutlineThickness());
        // Keys would move the framework list's selection in its own order.
        framework.setWantsKeyboardFocus (false);
        // Being a child keeps this list over the framework's rows, but gives the parent no
        // ownership: the owner's lists vector alone deletes it.
        framework.addAndMakeVisible (this);
        setBounds (framework.getLocalBounds());
        framework.addComponentListener (this);
        browser->addListener (this);
        contents.addChangeListener (this);
        // The folder may have been read before this list began listening, so the first fill
        // doesn't wait for a change message.
        showContents();
    }

    ~SortedList() override
    {
        // A null browser means the framework list has already gone, and the reference to it must
        // not be touched. Otherwise the chooser lives on and its list takes the keys again.
        if (browser != nullptr)
            framework.setWantsKeyboardFocus (true);
        detach();
    }

    // Once detached, this covers nothing, so a new framework list made at the same address before
    // the deferred deletion still gets its own SortedList.
    bool covers (const juce::Component& list) const { return browser != nullptr && &framework == &list; }

private:
    struct Row
    {
        juce::String name, sortKey;
        bool isDirectory;
        juce::int64 size;
        juce::Time modified;
    };

    void detach()
    {
        // Null marks a finished detach, which makes the destructor's second call harmless after
        // componentBeingDeleted().
        if (browser == nullptr)
            return;
        contents.removeChangeListener (this);
        browser->removeListener (this);
        framework.removeComponentListener (this);
        browser = nullptr;
    }

    void showContents()
    {
        // Only a change of folder scrolls back to the top; further entries or a refresh of the
        // same folder leave the scroll position alone.
        const bool newFolder = contents.getDirectory() != folder;
        folder = contents.getDirectory();
        rows.clear();
        juce::DirectoryContentsList::FileInfo info;
        for (int i = 0; contents.getFileInfo (i, info); ++i)
            rows.push_back ({ info.filename, NameOrder::sortKey (info.filename), info.isDirectory, info.fileSize, info.modificationTime });
        // Stable, so names that sort alike keep the framework's order.
        std::stable_sort (rows.begin(), rows.end(), [] (const Row& a, const Row& b)
                          { return NameOrder::compareKeys (a.sortKey.getCharPointer(), b.sortKey.getCharPointer()) < 0; });
        // Names are unique within a folder, so they serve as the key between the two orders, whose
        // indices differ.
        rowOfName.clear();
        for (size_t row = 0; row < rows.size(); ++row)
            rowOfName[rows[row].name] = (int) row;

        // The list box has to learn the new row count before rows are selected, as it drops
        // selected rows beyond the count it knows.
        updateContent();
        if (newFolder)
            getVerticalScrollBar().setCurrentRangeStart (0);
        // The same row number may now hold another file, so the selection is worked out afresh
        // from the names.
        showFrameworkSelection();
        repaint();
    }

    void showFrameworkSelection()
    {
        juce::SparseSet<int> picked;
        for (int i = 0; i < framework.getNumSelectedFiles(); ++i)
            if (const auto found = rowOfName.find (framework.getSelectedFile (i).getFileName()); found != rowOfName.end())
                picked.addRange ({ found->second, found->second + 1 });
        // Left alone when it already agrees, so that a range picked here keeps
        // the row it was picked from.
        if (picked == getSelectedRows())
            return;
        // Silent, because a notification would run selectedRowsChanged() and send the framework's
        // own selection back down to it.
        setSelectedRows (picked, juce::dontSendNotification);
        if (! picked.isEmpty())
            scrollToEnsureRowIsOnscreen (picked[picked.size() - 1]);
    }

    // Null for a row outside the list. The pointer leads into rows and holds only until the next
    // showContents().
    const Row* entryAt (int row) const
    {
        return juce::isPositiveAndBelow (row, (int) rows.size()) ? &rows[(size_t) row] : nullptr;
    }

    juce::File fileAt (int row) const
    {
        const auto* entry = entryAt (row);
        return entry != nullptr ? folder.getChildFile (entry->name) : juce::File();
    }

    int getNumRows() override { return (int) rows.size(); }

    juce::String getNameForRow (int row) override
    {
        const auto* entry = entryAt (row);
        return entry != nullptr ? entry->name : juce::String();
    }

    // The framework list is passed along because the drawing call wants a directory display
    // component, which this list box isn't.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        const auto* entry = entryAt (row);
        if (entry == nullptr)
            return;
        // Size and date as the framework's own rows give them.
        getLookAndFeel().drawFileBrowserRow (g, width, height, fileAt (row), entry->name, nullptr, juce::File::descriptionOfSizeInBytes (entry->size), entry->modified.formatted ("%d %b '%y %H:%M"), entry->isDirectory, selected, row, framework);
    }

    // Translates sorted rows into framework indices. If the framework holds b at 0 and a at 1, and
    // the sort shows a first, picking row 0 here selects index 1 there. The notification lets the
    // browser update its chosen files; it returns through selectionChanged(), where the two
    // selections agree and the round ends. Entries not yet in rowOfName are skipped.
    void selectedRowsChanged (int) override
    {
        const auto ours = getSelectedRows();
        juce::SparseSet<int> theirs;
        juce::DirectoryContentsList::FileInfo info;
        for (int i = 0; contents.getFileInfo (i, info); ++i)
            if (const auto found = rowOfName.find (info.filename); found != rowOfName.end() && ours.contains (found->second))
                theirs.addRange ({ i, i + 1 });
        framework.setSelectedRows (theirs, juce::sendNotification);
    }

    void listBoxItemClicked (int row, const juce::MouseEvent& e) override { framework.sendMouseClickMessage (fileAt (row), e); }
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override { framework.sendDoubleClickMessage (fileAt (row)); }
    // Return counts as a double click on the row, so the browser handles both alike.
    void returnKeyPressed (int row) override { framework.sendDoubleClickMessage (fileAt (row)); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { showContents(); }

    void selectionChanged() override { showFrameworkSelection(); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}

    void componentMovedOrResized (juce::Component&, bool, bool) override { setBounds (framework.getLocalBounds()); }

    void componentBeingDeleted (juce::Component&) override
    {
        // Done before forget(), since the deletion comes later, when the framework list no longer
        // exists to unregister from.
        detach();
        owner.forget (*this);
    }

    ChooserRowOrder& owner;
    // Null once detached; framework and contents may be used only while this is set.
    juce::FileBrowserComponent* browser;
    juce::FileListComponent& framework;
    juce::DirectoryContentsList& contents;
    // The folder the rows were read from, against which fileAt() builds its paths.
    juce::File folder;
    std::vector<Row> rows;
    std::unordered_map<juce::String, int> rowOfName;
};

ChooserRowOrder::ChooserRowOrder()
{
    TavrinLookAndFeel::setFileBrowserHook ([this] (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent& list)
                                           { cover (browser, list); });
}

ChooserRowOrder::~ChooserRowOrder()
{
    // The hook captures this object, so it is emptied before the lists go and no later layout can
    // call in.
    TavrinLookAndFeel::setFileBrowserHook ({});
    lists.clear();
}

void ChooserRowOrder::cover (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent& list)
{
    // The program's choosers all show a list, none a tree.
    auto* frameworkList = dynamic_cast<juce::FileListComponent*> (&list);
    if (frameworkList == nullptr)
        return;
    auto covering = std::find_if (lists.begin(), lists.end(), [frameworkList] (const auto& sorted)
                                  { return sorted->covers (*frameworkList); });
    if (covering == lists.end())
        covering = lists.insert (lists.end(), std::make_unique<SortedList> (*this, browser, *frameworkList));
    // Asked at every layout: the slots' chooser is known as such only once
    // its browser is made whole, after the framework's first layout.
    (*covering)->setMultipleSelectionEnabled (MultiFileChooser::picksSeveralFiles (browser));
}

void ChooserRowOrder::forget (SortedList& gone)
{
    // Deleted once the framework list's own deletion is done with it.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<ChooserRowOrder> (this), &gone]
                                     {
                                         // The destructor has then already deleted every list,
                                         // this one included.
                                         if (weakThis == nullptr)
                                             return;
                                         auto& all = weakThis->lists;
                                         // The address is only compared, and can't have been
                                         // reused, as the vector holds the object until this
                                         // erase.
                                         all.erase (std::remove_if (all.begin(), all.end(), [&gone] (const auto& sorted)
                                                                    { return sorted.get() == &gone; }),
                                                    all.end()); });
}
