#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

class AppPreferences;

/** Looks for the files of a session that are not where the session says: for
    each of the nine slot paths that names no existing file, the first file of
    the same name under the IR search folders replaces it.

    Threads: the owner (the message thread, or a test) makes, starts, stops
    and reads the search; the walk runs on a thread of its own
    ("IRSearchThread"). The walk owns everything it touches: its copy of the
    paths, the search folders (copied when it starts, so the settings may
    change while it runs), the progress and the stop flag live in a state it
    shares with the owner, the paths behind a lock. A stop is never forced:
    stop and the destructor only ask, and return at once; the walk checks for
    a stop at every entry it meets and ends there. So a walk held inside a
    call (a folder on a network that no longer answers) is never killed, and
    when the call returns, after its owner is gone, it touches nothing but
    its own state. */
class IRSearchThread
{
public:
    static constexpr int numEntries = 9;
    /** The progress after the last entry: a full bar would read as a finished
        load while the session's IRs are still to be read. */
    static constexpr double lastProgress = 0.99999;

    /** Called on the walk's thread with each file or folder the walk meets,
        before it looks at it: where a test holds the walk inside a call. */
    using EntryHook = std::function<void (const juce::File&)>;

    /** Searches a copy of paths, whose entries 0 to 8 are the session's slots. */
    IRSearchThread (const juce::StringArray& paths, const AppPreferences& preferences, EntryHook hook = {});
    /** Asks the walk to stop and lets it end by itself. */
    ~IRSearchThread();

    /** Copies the search folders from the settings and starts the one pass. */
    void startSearch();
    /** Asks the walk to stop at its next entry; returns at once. */
    void stop();
    bool isRunning() const;
    /** Waits at most timeoutMs (-1: without a limit) for the walk's end;
        true when it ended. For tests and benchmarks. */
    bool waitForEnd (int timeoutMs) const;

    /** The paths as the walk has left them so far: each entry found replaced. */
    juce::StringArray getPaths() const;
    double getProgress() const;

    /** The full path of the first file named name under the search folders,
        in their order, its extension compared without regard to case; empty
        when there is none or the walk was asked to stop. */
    juce::String findInSearchPaths (const juce::String& name);

    /** The search folders as the setting writes them: joined with ";". */
    static juce::StringArray splitSearchPaths (const juce::String& setting);

private:
    struct Walk;

    std::shared_ptr<Walk> walk;
    const AppPreferences& preferences;

    JUCE_DECLARE_NON_COPYABLE (IRSearchThread)
};
