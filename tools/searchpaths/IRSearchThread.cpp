#include "tools/searchpaths/IRSearchThread.h"

#include "app/shell/AppPreferences.h"
#include "platform/ReplacementFile.h"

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

IRSearchThread::IRSearchThread (juce::StringArray& pathsToSearch, const AppPreferences* prefs, bool notifyWhenDone)
    : juce::Thread ("IRSearchThread"), paths (pathsToSearch), preferences (prefs), notify (notifyWhenDone)
{
}

IRSearchThread::~IRSearchThread()
{
    // The walk checks for a stop at every entry, so this wait is short.
    stopThread (-1);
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
    folders = splitSearchPaths (preferences != nullptr ? preferences->irSearchPaths : juce::String());
    progress = 0.0;
    startThread();
}

void IRSearchThread::run()
{
    for (int i = 0; i < numEntries && ! threadShouldExit(); ++i)
        searchEntry (i);

    if (notify)
        sendChangeMessage();
}

void IRSearchThread::searchEntry (int index)
{
    const auto entry = index < paths.size() ? paths[index] : juce::String();
    if (entry.isEmpty())
        return;

    // A session written on another system may separate with either character.
    const auto separator = entry.containsChar ('/') ? "/" : "\\";
    if (! juce::File::getCurrentWorkingDirectory().getChildFile (entry).existsAsFile())
    {
        const auto found = findInSearchPaths (entry.fromLastOccurrenceOf (separator, false, false));
        if (found.isNotEmpty() && index < paths.size())
            paths.set (index, found);
    }

    const auto done = (double) (index + 1) / numEntries;
    progress = done >= 1.0 ? lastProgress : done;
}

juce::String IRSearchThread::findInSearchPaths (const juce::String& name)
{
    for (auto& folder : folders)
    {
        const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (folder);
        if (folder.isEmpty() || ! root.isDirectory())
            continue;

        // Linked folders are followed once each, so a link loop ends.
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::noCycles))
        {
            if (threadShouldExit())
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
