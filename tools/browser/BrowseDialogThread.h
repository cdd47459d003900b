#pragma once

#include "platform/FileRead.h"
#include "widgets/list/ScrollableListItem.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

/** The IR browser's folder scan: one pass per start over a folder and all its
    subfolders, collecting one list entry per IR file the program can load.

    Threads: the message thread sets the folder before the start, reads the
    current file name while the scan runs and takes the results after it has
    stopped; the scan thread writes both. Each of the three shared fields has
    its own lock; the run flag is atomic and read once per file. The
    destructor cancels and waits for the run to end before it frees anything.

    Only regular files are opened: a .syx file whole (up to the loader's
    size cap), an .ir file only as far as its signature, a .wav file not at
    all. A FIFO or device under an IR's name is skipped without being opened,
    and a linked folder is walked once, so a link loop ends. The walk takes
    each entry's type from the folder's listing and opens files relative to
    their folder. */
class BrowseDialogThread : public juce::Thread
{
public:
    /** A listed IR: the list's entry (its tooltip shows the path) and the file
        it stands for, which is what a drop on a slot loads. */
    struct Entry : public ScrollableListItem
    {
        juce::File file;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    BrowseDialogThread();
    ~BrowseDialogThread() override;

    void setFolder (const juce::String& path);
    juce::String getCurrentFileName() const;
    /** Appends the last run's entries in name order; the caller owns them. */
    void takeResults (Entries& out);
    void clearResults();
    /** One line for each folder the last run could not look into, where it
        lies and why: "<folder> could not be searched: Permission denied.". */
    juce::StringArray takeUnsearchedFolders();
    /** The walk stops at the next entry; what was found so far is kept. */
    void cancel() { runFlag = false; }

    void run() override;

    /** Whether the scan lists a file of the folder: a .wav by its name alone,
        a .syx that holds a plain IR image or dump, an .ir file with the
        signature. The extensions are matched without regard to case. */
    static bool isListedFile (const FolderReader& folderOfFile, const FolderReader::Entry& entry);

private:
    void walkFolder (FolderReader& folder, std::set<FolderReader::Identity>& walkedFolders);
    void noteUnsearched (const FolderReader& folder);
    void examineFile (const FolderReader& folderOfFile, const FolderReader::Entry& entry);

    juce::String folder;
    juce::CriticalSection folderLock;
    Entries results;
    juce::StringArray unsearchedFolders;
    juce::CriticalSection resultsLock; // guards both
    juce::String currentFileName;
    juce::CriticalSection currentFileLock;
    std::atomic<bool> runFlag { true };
    juce::int32 acceptedCount = 0; // scan thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseDialogThread)
};
