#include "tools/searchpaths/IRSearchThread.h"

#include "app/ground/AppPreferences.h"
#include "ir/core/IRNameHelpers.h"
#include "platform/ReplacementFile.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// The session's name as the file's own, but for the extension's case: a
// library copied from a system whose names ignore case may end in .SYX where
// the session wrote .syx.
bool isNamed (const juce::String& fileName, const juce::String& name)
{
    const auto extensionStart = name.lastIndexOfChar ('.');
    if (extensionStart < 0)
        return fileName == name;
    return fileName.substring (0, extensionStart) == name.substring (0, extensionStart)
           && fileName.substring (extensionStart).equalsIgnoreCase (name.substring (extensionStart));
}
} // namespace

struct IRSearchThread::Walk
{
    explicit Walk (const juce::StringArray& startPaths, EntryHook entryHook)
        : hook (std::move (entryHook)), paths (startPaths)
    {
    }

    void run()
    {
        juce::Thread::setCurrentThreadName ("IRSearchThread");
        for (int i = 0; i < numEntries && ! stopAsked; ++i)
            searchEntry (i);

        const std::lock_guard<std::mutex> hold (lock);
        running = false;
        ended.notify_all();
    }

    void searchEntry (int index)
    {
        const auto entry = entryAt (index);
        if (entry.isEmpty())
            return;

        // A session written on another system names a file that is not here.
        if (! juce::File::isAbsolutePath (entry) || ! juce::File (entry).existsAsFile())
        {
            const auto found = find (fileNameOfAnySystemPath (entry));
            const std::lock_guard<std::mutex> hold (lock);
            if (found.isNotEmpty() && index < paths.size())
                paths.set (index, found);
        }

        const auto done = (double) (index + 1) / numEntries;
        progress = done >= 1.0 ? lastProgress : done;
    }

    juce::String entryAt (int index) const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return index < paths.size() ? paths[index] : juce::String();
    }

    juce::String find (const juce::String& name)
    {
        for (auto& folder : folders)
        {
            const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (folder);
            if (folder.isEmpty() || ! root.isDirectory())
                continue;

            // Linked folders are followed once each, so a link loop ends.
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::noCycles))
            {
                if (hook != nullptr)
                    hook (entry.getFile());
                if (stopAsked)
                    return {};
                // A write cut short leaves its temporary file; it is never an IR.
                const auto file = entry.getFile();
                if (entry.isDirectory() || isReplacementFileName (file.getFileName()))
                    continue;
                if (isNamed (file.getFileName(), name))
                    return file.getFullPathName();
            }
        }
        return {};
    }

    const EntryHook hook;
    // Written before the walk's thread starts, then read by it alone.
    juce::StringArray folders;
    std::atomic<bool> stopAsked { false };
    std::atomic<double> progress { 0.0 };

    mutable std::mutex lock;
    std::condition_variable ended;
    // Guarded by lock.
    juce::StringArray paths;
    bool running = false;
};

IRSearchThread::IRSearchThread (const juce::StringArray& paths, const AppPreferences& prefs, EntryHook hook)
    : walk (std::make_shared<Walk> (paths, std::move (hook))), preferences (prefs)
{
}

IRSearchThread::~IRSearchThread()
{
    stop();
}

juce::StringArray IRSearchThread::splitSearchPaths (const juce::String& setting)
{
    juce::StringArray result;
    if (setting.isNotEmpty())
        result.addTokens (setting, ";", {});
    return result;
}

void IRSearchThread::startSearch()
{
    if (isRunning())
        return;

    walk->folders = splitSearchPaths (preferences.irSearchPaths);
    walk->progress = 0.0;
    walk->stopAsked = false;
    {
        const std::lock_guard<std::mutex> hold (walk->lock);
        walk->running = true;
    }

    // Detached: the thread holds the walk's state for as long as it runs,
    // so nobody ever has to wait for it or kill it.
    try
    {
        std::thread ([state = walk]
                     { state->run(); })
            .detach();
    }
    catch (const std::system_error&)
    {
        const std::lock_guard<std::mutex> hold (walk->lock);
        walk->running = false;
    }
}

void IRSearchThread::stop()
{
    walk->stopAsked = true;
}

bool IRSearchThread::isRunning() const
{
    const std::lock_guard<std::mutex> hold (walk->lock);
    return walk->running;
}

bool IRSearchThread::waitForEnd (int timeoutMs) const
{
    std::unique_lock<std::mutex> hold (walk->lock);
    const auto hasEnded = [this]
    { return ! walk->running; };
    if (timeoutMs < 0)
    {
        walk->ended.wait (hold, hasEnded);
        return true;
    }
    return walk->ended.wait_for (hold, std::chrono::milliseconds (timeoutMs), hasEnded);
}

juce::StringArray IRSearchThread::getPaths() const
{
    const std::lock_guard<std::mutex> hold (walk->lock);
    return walk->paths;
}

double IRSearchThread::getProgress() const
{
    return walk->progress.load();
}

juce::String IRSearchThread::findInSearchPaths (const juce::String& name)
{
    return walk->find (name);
}
