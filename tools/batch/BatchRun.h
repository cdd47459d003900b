#pragma once

#include "tools/batch/BatchReport.h"
#include "tools/batch/BatchToolSettings.h"
#include "tools/batch/BatchWorker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

/** One run of a batch tool: its worker and what the worker reports, kept
    together so that a run can outlive the dialog that started it.

    Threads: the message thread makes, starts, polls, cancels and deletes a
    run; the worker reports from its own thread into atomics and, at its end,
    the outcome under a lock. The worker's one question (what to do with the
    files already in the destination) is asked on the message thread, and the
    worker waits for the answer, which a Cancel gives at once. Nobody waits
    for a file without a limit: an
    owner that goes while the file in work takes longer than it may wait
    hands the run over (stopAndRelease), and the run then deletes itself on
    the message thread once its worker has reported its end. When the program
    ends first, the run is left to the end of the process; its outputs are
    written whole or not at all, so nothing is lost. */
class BatchRun : private BatchReport
{
public:
    /** Asks the user what to do with count files already in the destination
        and hands the choice to answer, on the message thread. */
    using ExistingFilesQuestion = std::function<void (int count, std::function<void (ExistingFilesChoice)> answer)>;

    BatchRun (BatchToolSettings::WorkerMaker makeWorker, BatchJob job, ExistingFilesQuestion askAboutExistingFiles);
    /** Delete a run once it has ended; stopAndRelease does that for one
        that may not have. */
    ~BatchRun() override;

    void start();
    /** Stops the run before its next file or search entry; returns at once. */
    void cancel();
    /** Cancels and waits up to timeoutMs for the run's end; whether it ended. */
    bool stop (int timeoutMs);
    bool isRunning() const;

    bool isSearching() const noexcept { return searchingNow; }
    int getFilesFound() const noexcept { return filesFound; }
    double getProgress() const noexcept { return progress; }
    int getNumConverted() const { return worker->getNumConverted(); }
    bool hasLoggedErrors (juce::String& logPath) const { return worker->hasLoggedErrors (logPath); }

    /** The run's outcome, once it has ended. */
    BatchOutcome takeOutcome();

    /** Ends an owner's hold on a run: stops it, waiting up to timeoutMs, and
        deletes it then, or lets it delete itself after the file in work. */
    static void stopAndRelease (std::unique_ptr<BatchRun> run, int timeoutMs);

private:
    void searching (int found) override { filesFound = found; }
    void searchEnded (int found) override;
    void progressed (double value) override { progress = value; }
    void itemWritten (const juce::File&) override {}
    void ended (const BatchOutcome& outcome) override;
    /** The worker waits for the user's answer, or for a Cancel. */
    ExistingFilesChoice existingFilesFound (int count) override;

    // An answer the worker waits for; shared with the question, which may
    // be answered after the run has gone.
    struct PendingAnswer
    {
        std::atomic<ExistingFilesChoice> choice { ExistingFilesChoice::cancel };
        juce::WaitableEvent answered { true };

        void give (ExistingFilesChoice given)
        {
            choice = given;
            answered.signal();
        }
    };

    const ExistingFilesQuestion askAboutExistingFiles;
    std::shared_ptr<PendingAnswer> pendingAnswer; // under outcomeLock
    bool cancelled = false; // under outcomeLock

    std::atomic<bool> searchingNow { true };
    std::atomic<int> filesFound { 0 };
    std::atomic<double> progress { 0.0 };

    std::mutex outcomeLock;
    BatchOutcome outcome;
    bool hasEnded = false, released = false;

    // Last, so that it goes first: its run reports into the fields above.
    std::unique_ptr<BatchWorker> worker;

    JUCE_DECLARE_NON_COPYABLE (BatchRun)
};
