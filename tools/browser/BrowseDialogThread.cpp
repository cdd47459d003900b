#include "tools/browser/BrowseDialogThread.h"

#include "base/NameOrder.h"
#include "ir/core/IRFileLoader.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"
#include "platform/FileRead.h"
#include "platform/RealPath.h"

#include <algorithm>
#include <utility>

namespace
{
// The signature ends an .ir file's header: all that its check reads.
constexpr size_t irSignatureEnd = irFileSignatureOffset + irFileSignatureLength;

// The loader's type for the entry's name, its case ignored.
IRFileType typeByName (const FolderReader::Entry& entry)
{
    return IRFileLoader::getIRFileType (juce::File::createFileWithoutCheckingPath (entry.name));
}
} // namespace

BrowseDialogThread::BrowseDialogThread() : juce::Thread ("BrowseDialogThread") {}

BrowseDialogThread::~BrowseDialogThread()
{
    cancel();
    stopThread (-1);
}

void BrowseDialogThread::setFolder (const juce::String& path)
{
    {
        const juce::ScopedLock lock (folderLock);
        folder = path;
    }
    // A new scan names no file until it reaches one.
    const juce::ScopedLock lock (currentFileLock);
    currentFileName.clear();
}

juce::String BrowseDialogThread::getCurrentFileName() const
{
    const juce::ScopedLock lock (currentFileLock);
    return currentFileName;
}

void BrowseDialogThread::takeResults (Entries& out)
{
    const juce::ScopedLock lock (resultsLock);
    for (auto& entry : results)
        out.push_back (std::move (entry));
    results.clear();
}

void BrowseDialogThread::clearResults()
{
    const juce::ScopedLock lock (resultsLock);
    results.clear();
    unsearchedFolders.clear();
}

juce::StringArray BrowseDialogThread::takeUnsearchedFolders()
{
    const juce::ScopedLock lock (resultsLock);
    return std::exchange (unsearchedFolders, {});
}

void BrowseDialogThread::run()
{
    runFlag = true;
    acceptedCount = 0;
    {
        const juce::ScopedLock lock (resultsLock);
        unsearchedFolders.clear();
    }
    juce::File root;
    {
        const juce::ScopedLock lock (folderLock);
        if (juce::File::isAbsolutePath (folder))
            root = juce::File (folder);
    }

    std::set<FolderReader::Identity> walkedFolders;
    if (root != juce::File())
    {
        FolderReader top (root);
        walkFolder (top, walkedFolders);
    }

    // Entries arrive in the walk's order and are sorted once at the end;
    // equal names stay in the order they were found.
    const juce::ScopedLock lock (resultsLock);
    NameOrder::sortByName (results, [] (const auto& entry) -> const juce::String&
                           { return entry->name; });
}

void BrowseDialogThread::walkFolder (FolderReader& folderToWalk, std::set<FolderReader::Identity>& walkedFolders)
{
    if (! folderToWalk.isOpen())
        return noteUnsearched (folderToWalk);
    if (! walkedFolders.insert (folderToWalk.getIdentity()).second)
        return;

    for (FolderReader::Entry entry; folderToWalk.nextEntry (entry);)
    {
        // A cancelled scan stops walking too: the rest of a large tree would
        // keep the thread busy for as long as the scan itself.
        if (threadShouldExit() || ! runFlag)
            return;
        if (entry.type == FolderReader::EntryType::folder)
        {
            FolderReader subfolder (folderToWalk, entry);
            walkFolder (subfolder, walkedFolders);
        }
        else
            examineFile (folderToWalk, entry);
    }
}

void BrowseDialogThread::noteUnsearched (const FolderReader& folderNotOpened)
{
    // Named where it lies, once however many links lead to it.
    const auto path = whereItLies (folderNotOpened.getFolder()).getFullPathName();
    const juce::ScopedLock lock (resultsLock);
    unsearchedFolders.addIfNotAlreadyThere (path + " could not be searched: " + folderNotOpened.getOpenError() + ".");
}

void BrowseDialogThread::examineFile (const FolderReader& folderOfFile, const FolderReader::Entry& entry)
{
    // The temporary file a write cut short leaves has no IR's ending, so
    // this passes it by too.
    const auto type = typeByName (entry);
    if (type != IRFileType::syx && type != IRFileType::ir && type != IRFileType::wav)
        return;

    {
        const juce::ScopedLock lock (currentFileLock);
        currentFileName = entry.name;
    }

    if (! isListedFile (folderOfFile, entry))
        return;

    auto item = std::make_unique<Entry>();
    item->name = entry.name;
    item->file = folderOfFile.getFile (entry);
    item->tooltip = item->file.getFullPathName();
    item->id = acceptedCount++;
    const juce::ScopedLock lock (resultsLock);
    results.push_back (std::move (item));
}

bool BrowseDialogThread::isListedFile (const FolderReader& folderOfFile, const FolderReader::Entry& entry)
{
    const auto type = typeByName (entry);
    juce::MemoryBlock data;
    if (type == IRFileType::wav)
        return true;
    if (type == IRFileType::ir)
        return folderOfFile.readRegularFileStart (entry, irSignatureEnd, data) && hasIrFileSignature (data.getData(), data.getSize());
    if (type == IRFileType::syx)
        return folderOfFile.readRegularFile (entry, (size_t) IRFileLoader::maxIRFileBytes, data) && classifySyxIR (data.getData(), data.getSize()) == syxUsable;
    return false;
}
