#pragma once

#include "tools/batch/BatchJob.h"
#include "tools/batch/BatchReport.h"

#include "ir/core/IRRecord.h"
#include "ir/core/IrFile.h"

#include <atomic>
#include <functional>
#include <memory>

/** One batch run on its own thread: the loop every batch tool shares. It
    visits the job's files in order, checking before each one whether it was
    cancelled or told to exit, and leaves each file's work to the tool.

    Threads: the owner (the dialog on the message thread, or a test) starts,
    cancels and deletes the worker; the worker thread runs convertFile and
    calls the report. A stop is never forced: cancel, closing and deleting
    only ask, and deleting waits for the file in work to finish, so no output
    is left half written and no lock is left held. The run flag and the count
    are atomics; the log is the worker's own. */
class BatchWorker : public juce::Thread
{
public:
    BatchWorker (const juce::String& threadName, BatchJob job, BatchReport& report);
    /** Asks the run to stop and waits for it. */
    ~BatchWorker() override;

    /** Stops the run before its next file; returns at once. Any thread. */
    void cancel() noexcept { running = false; }

    /** What the run converted so far. */
    int getNumConverted() const noexcept { return numConverted; }

    /** Whether a line went to the error log, and the log's path (empty when no
        log was opened). */
    bool hasLoggedErrors (juce::String& logPath) const;

    /** The bar's value after the file at index of count files. */
    static double progressAfter (int index, int count) noexcept;

    void run() final;

    /** The most a log keeps of earlier runs before it is cut. */
    static constexpr juce::int64 logSizeLimit = 128 * 1024;

protected:
    /** What one file gave: how much it converted, whether the bar moves past
        it when nothing was converted, and whether the run ends there. */
    struct FileResult
    {
        int converted = 0;
        bool advance = false;
        bool endRun = false;

        static FileResult ended() { return { 0, false, true }; }
        static FileResult skipped() { return {}; }
        static FileResult passed() { return { 0, true, false }; }
        static FileResult done (int count) { return { count, false, false }; }
    };

    /** Called once before the first file; false converts nothing. */
    virtual bool prepareRun() { return true; }
    virtual FileResult convertFile (int index, const juce::File& file) = 0;

    /** The file's result from converting each channel of its record (two at
        the most) with convertChannel: what it converted, counted by channel. */
    static FileResult convertChannels (const IRRecord& record, const std::function<bool (int channel)>& convertChannel);

    /** Waits for the run to end; each tool's destructor calls it first, so the
        run never sees a half-destroyed tool. */
    void stopRun();

    /** The output of file named outputName below the destination (and
        subFolder); an empty file, reported, when it would lie outside. */
    juce::File outputFor (const juce::File& file, const juce::String& outputName, const juce::String& subFolder = {});

    /** Appends a line to the tool's log on the desktop, opening it at the
        first line of the worker's life. Tools with a log name their file. */
    void logError (const juce::String& line);
    void setLogName (const juce::String& name) { logName = name; }

    /** The full paths of the job's files, in the run's order. */
    juce::StringArray getJobPaths() const;

    /** Reads a whole .ir file; false for one that cannot be read or fails its
        checks. */
    static bool readIrFileFrom (const juce::File& file, IrFileContents& contents);

    const BatchJob job;
    BatchReport& report;

private:
    void createErrorLog();

    std::atomic<bool> running { true };
    std::atomic<int> numConverted { 0 };
    juce::String logName;
    std::unique_ptr<juce::FileLogger> errorLog;
    std::atomic<bool> errorsLogged { false };

    JUCE_DECLARE_NON_COPYABLE (BatchWorker)
};

/** A tool's worker for one run of job, made by a plain function. */
template <typename Worker>
std::unique_ptr<BatchWorker> makeBatchWorker (BatchJob job, BatchReport& report)
{
    return std::make_unique<Worker> (std::move (job), report);
}
