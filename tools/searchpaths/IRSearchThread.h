#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

class AppPreferences;

/** Looks for the files of a session that are not where the session says: for
    each of the nine slot paths that names no existing file, the first file of
    the same name under the IR search folders replaces it.

    Threads: startSearch, the constructor and the destructor run on the message
    thread. While the thread runs it alone reads and writes the paths list (the
    owner leaves it alone until the change message or a stop); the progress is
    atomic, for the message thread to show. The search folders are copied when
    the search starts, so the settings may change while it runs. The walk
    checks for a stop at every entry it meets, so a stop returns at once even
    inside a large folder. */
class IRSearchThread : public juce::Thread,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int numEntries = 9;
    /** The progress after the last entry: a full bar would read as a finished
        load while the session's IRs are still to be read. */
    static constexpr double lastProgress = 0.99999;

    IRSearchThread (juce::StringArray& pathsToSearch, const AppPreferences* preferences, bool notifyWhenDone);
    ~IRSearchThread() override;

    /** Copies the search folders from the settings and starts one pass. */
    void startSearch();

    void run() override;

    /** The full path of the first file named name under the search folders,
        in their order, its extension compared without regard to case; empty
        when there is none. */
    juce::String findInSearchPaths (const juce::String& name);

    double getProgress() const { return progress.load(); }

    /** The search folders as the setting writes them: joined with ";". */
    static juce::StringArray splitSearchPaths (const juce::String& setting);

private:
    void searchEntry (int index);

    juce::StringArray& paths;
    const AppPreferences* preferences;
    const bool notify;
    juce::StringArray folders;
    std::atomic<double> progress { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (IRSearchThread)
};
