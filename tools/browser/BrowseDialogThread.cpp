#include "tools/browser/BrowseDialogThread.h"

#include "ir/core/IRFileLoader.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <filesystem>

namespace
{
// The signature ends an .ir file's header: all that its check reads.
constexpr size_t irSignatureEnd = irFileSignatureOffset + irFileSignatureLength;

// The folder a path names once every link on the way is resolved; empty when
// it cannot be resolved.
juce::String resolvedFolder (const juce::File& folder)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? juce::String() : juce::String (resolved.string());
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
}

void BrowseDialogThread::run()
{
    runFlag = true;
    acceptedCount = 0;
    juce::File root;
    {
        const juce::ScopedLock lock (folderLock);
        if (juce::File::isAbsolutePath (folder))
            root = juce::File (folder);
    }

    std::set<juce::String> walkedFolders;
    if (root != juce::File())
        walkFolder (root, walkedFolders);

    // Entries arrive in the walk's order and are sorted once at the end; the
    // stable sort keeps equal names in the order they were found.
    const juce::ScopedLock lock (resultsLock);
    std::stable_sort (results.begin(), results.end(), [] (const auto& a, const auto& b)
                      { return compareItemNamesNatural (*a, *b) < 0; });
}

void BrowseDialogThread::walkFolder (const juce::File& folderToWalk, std::set<juce::String>& walkedFolders)
{
    if (! walkedFolders.insert (resolvedFolder (folderToWalk)).second)
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folderToWalk, false, "*", juce::File::findFilesAndDirectories))
    {
        // A cancelled scan stops walking too: the rest of a large tree would
        // keep the thread busy for as long as the scan itself.
        if (threadShouldExit() || ! runFlag)
            return;
        if (entry.isDirectory())
            walkFolder (entry.getFile(), walkedFolders);
        else
            examineFile (entry.getFile());
    }
}

void BrowseDialogThread::examineFile (const juce::File& file)
{
    const auto type = IRFileLoader::getIRFileType (file);
    if (type != IRFileType::syx && type != IRFileType::ir && type != IRFileType::wav)
        return;

    {
        const juce::ScopedLock lock (currentFileLock);
        currentFileName = file.getFileName();
    }

    if (! isListedFile (file))
        return;

    auto entry = std::make_unique<ScrollableListItem>();
    entry->name = file.getFileName();
    entry->tooltip = file.getFullPathName();
    entry->id = acceptedCount++;
    const juce::ScopedLock lock (resultsLock);
    results.push_back (std::move (entry));
}

bool BrowseDialogThread::isListedFile (const juce::File& file)
{
    const auto type = IRFileLoader::getIRFileType (file);
    juce::MemoryBlock data;
    if (type == IRFileType::wav)
        return true;
    if (type == IRFileType::ir)
        return readRegularFileStart (file, irSignatureEnd, data) && hasIrFileSignature (data.getData(), data.getSize());
    if (type == IRFileType::syx)
        return readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, data) && classifySyxIR (data.getData(), data.getSize()) == syxUsable;
    return false;
}
