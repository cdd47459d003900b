#pragma once

#include "platform/FileRead.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/** The listing of one folder for the program's chooser, read on a thread of
    its own as the browser's scan reads a folder (through FolderReader, each
    entry's type from the listing): its subfolders and, unless only folders
    are asked for, the regular files whose names match the patterns without
    regard to case.

    Threads: the message thread starts, cancels and takes; the listing thread
    adds. The entries found and the end flag are guarded by one lock, taken
    once per batch of entries so that the first rows show at once and a big
    folder costs the message thread one short take per batch. The run flag is
    atomic and read once per entry. The destructor cancels and waits. */
class FolderListing : private juce::Thread
{
public:
    struct Entry
    {
        juce::String name;
        bool isFolder = false;
        /** The name's key in the order lists show names, made on the listing
            thread so that sorting a big folder costs the message thread
            comparisons only. */
        juce::String sortKey;
    };

    FolderListing();
    ~FolderListing() override;

    /** Ends a listing still running, then lists the folder anew. */
    void start (const juce::File& folder, const juce::StringArray& patterns, bool foldersOnly);
    /** The listing stops at the next entry; what it found so far can still be taken. */
    void cancel();

    /** Moves the entries found since the last take to the end of out, in the
        list's order (listedBefore), sorted on the listing thread; true once
        the listing has ended and nothing is left to take. */
    bool take (std::vector<Entry>& out);
    /** Why the folder could not be read, in the system's words; empty while it could. */
    juce::String getOpenError() const;

    /** The list's order: folders first, then files, each kind in the order
        lists show names; entries that sort alike keep the folder's order. */
    static bool listedBefore (const Entry& a, const Entry& b);

    /** Whether a name matches one of the patterns ("*.wav"), its case ignored; no patterns match every name. */
    static bool matches (const juce::String& name, const juce::StringArray& patterns);

private:
    void run() override;
    void publish (std::vector<Entry>& batch, bool ended);

    juce::File folder;
    juce::StringArray patterns;
    bool foldersOnly = false;
    std::atomic<bool> runFlag { false };

    mutable juce::CriticalSection lock;
    std::vector<Entry> found; // in the list's order; guarded by lock
    bool ended = true; // guarded by lock
    juce::String openError; // guarded by lock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderListing)
};
