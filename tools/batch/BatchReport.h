#pragma once

#include <juce_core/juce_core.h>

/** How a run ended: what it found and converted, the failures it went on
    past, and the file a failure or a Cancel ended it at, if one did. A plain
    value. */
struct BatchOutcome
{
    int converted = 0; // files or channels, as the tool counts

    // The files the search below the source found; -1 when it was cancelled
    // before it had looked everywhere.
    int filesFound = -1;

    // One line per failure the run went on past, each naming its file, and
    // beside each the folder that refused its write (none for any other
    // failure), so that a folder that refused them all is named once.
    juce::StringArray problems;
    juce::Array<juce::File> refusingFolders;

    // The folders below the source the search could not look into (each
    // also named among the problems or in the log, with its reason).
    int unsearchedFolders = 0;

    // A problem that kept the run from converting anything (a reference IR
    // that cannot be used); the box says it whatever the log holds.
    juce::String runProblem;

    // The tool's log, when it could not be written: the failures are then
    // in problems instead.
    juce::File unwritableLog;

    // One line per output given a name of its own because this run had
    // already written one of the name it would have had, or a file of that
    // name was already in the destination (kept, as the user chose) or came
    // there during the run.
    juce::StringArray renamedOutputs;

    // The files already in the destination that the run replaced, as the
    // user chose when asked.
    juce::StringArray replacedFiles;

    // The file a failure ended the run at (none when the run went through or
    // was cancelled), what went wrong with it, and the files after it that
    // the run never reached.
    juce::File stoppedAt;
    juce::String stopReason;
    int filesLeft = 0;

    // A Cancel (or a closing window) ended the run after this many of the
    // files found; filesLeft counts those it never reached.
    bool cancelled = false;
    int filesDone = 0;

    // The files that gave at least one output.
    int filesConverted = 0;

    bool stoppedEarly() const { return stoppedAt != juce::File(); }
};

/** What a run does with the files already in its destination under the
    names its outputs would take: write over them, keep them and give the
    outputs the next copy numbers, or not run at all. */
enum class ExistingFilesChoice
{
    replace,
    keepBoth,
    cancel,
};

/** What a batch worker tells the world while it runs. The worker calls every
    function on its own thread and never waits for what they start, but for
    the one answer asked of the user, and that wait ends with a Cancel, so a
    worker that is being stopped by a closing window can always finish. */
class BatchReport
{
public:
    virtual ~BatchReport() = default;

    /** Before it writes anything: count files its outputs would write over
        are already in the destination. Asked once for a run, and only when
        there are some. */
    virtual ExistingFilesChoice existingFilesFound (int count) = 0;

    /** The search below the source goes on and has found this many files so
        far; called for every entry it visits, so keep it cheap. */
    virtual void searching (int /*filesFound*/) {}

    /** The search has looked everywhere; the run goes on to its files. */
    virtual void searchEnded (int /*filesFound*/) {}

    /** The bar's value: (i + 1) / n after the file at index i, held below 1
        while the run goes on, 0 when it ends. */
    virtual void progressed (double progress) = 0;

    /** A file the run has written (replaced whole) or rewritten in place. */
    virtual void itemWritten (const juce::File& output) = 0;

    /** The run is over. */
    virtual void ended (const BatchOutcome& outcome) = 0;
};
