/*
 * Reads one folder on a background thread and hands its entries over in sorted batches. The
 * reading loop fills a batch that only the listing thread sees; publish sorts it and merges it
 * into the shared list under the lock, and take moves that list out on the caller's side. A new
 * start first waits for the old run to end, so the folder, patterns and folders-only setting
 * change only while no thread reads them.
 */
#include "app/boxes/FolderListing.h"

#include "base/NameOrder.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <iterator>

namespace
{
// Entries handed over at a time: the first rows show before a big folder has
// been read to its end.
constexpr size_t batchSize = 256;
} // namespace

FolderListing::FolderListing() : juce::Thread ("FolderListing") {}

FolderListing::~FolderListing()
{
    cancel();
    // The wait has no time limit, as the thread uses members that are destroyed right after this.
    stopThread (-1);
}

void FolderListing::start (const juce::File& folderToList, const juce::StringArray& patternsToMatch, bool onlyFolders)
{
    cancel();
    stopThread (-1);
    folder = folderToList;
    patterns = patternsToMatch;
    foldersOnly = onlyFolders;
    {
        const juce::ScopedLock sl (lock);
        found.clear();
        ended = false;
        openError.clear();
    }
    // Set before the thread starts, since run tests it ahead of the first entry and would
    // otherwise end with an empty listing.
    runFlag = true;
    startThread();
}

void FolderListing::cancel()
{
    runFlag = false;
}

bool FolderListing::take (std::vector<Entry>& out)
{
    const juce::ScopedLock sl (lock);
    for (auto& entry : found)
        out.push_back (std::move (entry));
    found.clear();
    // Read under the same lock that emptied found, so true means the last batch is already in out.
    return ended;
}

juce::String FolderListing::getOpenError() const
{
    const juce::ScopedLock sl (lock);
    return openError;
}

bool FolderListing::matches (const juce::String& name, const juce::StringArray& patternsToMatch)
{
    if (patternsToMatch.isEmpty())
        return true;
    for (const auto& pattern : patternsToMatch)
        if (name.matchesWildcard (pattern, true))
            return true;
    return false;
}

void FolderListing::run()
{
    FolderReader reader (folder);
    std::vector<Entry> batch;
    if (! reader.isOpen())
    {
        const juce::ScopedLock sl (lock);
        openError = reader.getOpenError();
        ended = true;
        return;
    }

    for (FolderReader::Entry entry; runFlag && reader.nextEntry (entry);)
    {
        // Folders skip the pattern test, so "*.wav" still lets the user walk into subfolders.
        const bool isFolder = entry.type == FolderReader::EntryType::folder;
        // A write cut short leaves its temporary file; no one chooses it.
        if (! isFolder && (foldersOnly || entry.type != FolderReader::EntryType::regularFile || isReplacementFileName (entry.name) || ! matches (entry.name, patterns)))
            continue;
        batch.push_back ({ entry.name, isFolder, NameOrder::sortKey (entry.name) });
        if (batch.size() >= batchSize)
            publish (batch, false);
    }
    // Runs even for an empty batch, because it sets the end flag: 600 entries go out as 256, 256
    // and 88, while 512 end with an empty third batch. A cancelled run ends here too.
    publish (batch, true);
}

bool FolderListing::listedBefore (const Entry& a, const Entry& b)
{
    if (a.isFolder != b.isFolder)
        return a.isFolder;
    return NameOrder::compareKeys (a.sortKey.getCharPointer(), b.sortKey.getCharPointer()) < 0;
}

void FolderListing::publish (std::vector<Entry>& batch, bool end)
{
    // Sorted here, off the message thread; merged with what is still untaken.
    std::stable_sort (batch.begin(), batch.end(), listedBefore);
    const juce::ScopedLock sl (lock);
    const auto untaken = (std::ptrdiff_t) found.size();
    std::move (batch.begin(), batch.end(), std::back_inserter (found));
    // Both halves are sorted already, so a and c waiting with b and d arriving give a, b, c, d; on
    // equal keys the earlier batch stays first.
    std::inplace_merge (found.begin(), found.begin() + untaken, found.end(), listedBefore);
    batch.clear();
    ended = end;
}
