#pragma once

#include "tools/batch/BatchJob.h"
#include "tools/batch/BatchReport.h"

#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRRecord.h"
#include "ir/core/IrFile.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

/** One batch run on its own thread: the loop every batch tool shares. It
    searches the source for the job's files, then visits them in order,
    checking before each entry of the search and each file whether it was
    cancelled or told to exit, and leaves each file's work to the tool.

    Threads: the owner (the dialog on the message thread, or a test) starts,
    cancels and deletes the worker; the worker thread runs convertFile and
    calls the report. A stop is never forced: cancel and closing only ask,
    and the owner deletes a worker once its run has ended (a dialog that goes
    first hands its run over rather than wait, see BatchRun), so no output is
    left half written and no lock is left held. The run flag and the count
    are atomics; the log is the worker's own. */
class BatchWorker : public juce::Thread
{
public:
    BatchWorker (const juce::String& threadName, BatchJob job, BatchReport& report);
    /** Asks the run to stop and waits for it: delete a worker whose run has
        ended, or one that has never started. */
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
        it when nothing was converted, and whether the run ends there (and
        why, as the end tells the user: "it could not be read"). */
    struct FileResult
    {
        int converted = 0;
        bool advance = false;
        bool endRun = false;
        juce::String stopReason;

        static FileResult ended (const juce::String& why) { return { 0, false, true, why }; }
        static FileResult skipped() { return {}; }
        static FileResult passed() { return { 0, true, false, {} }; }
        static FileResult done (int count) { return { count, false, false, {} }; }
    };

    /** The sub-folders of the destination the tool writes into (none: the
        destination itself); a run's search never looks inside them. */
    virtual juce::StringArray getOutputSubFolders() const { return {}; }

    /** Where an output of a source may go: the tail after the source's stem
        (a channel's suffix and the extension) and the sub-folder. */
    struct OutputPlace
    {
        juce::String tail;
        juce::String subFolder;
    };

    /** Every place an output of source may take (each channel's of a WAV,
        whatever the file holds), so the files already there can be counted
        before the run writes anything. None for a tool that rewrites its
        sources in place. */
    virtual std::vector<OutputPlace> getOutputPlaces (const juce::File& /*source*/) const { return {}; }

    /** Called once before the first file; false converts nothing. */
    virtual bool prepareRun() { return true; }
    virtual FileResult convertFile (int index, const juce::File& file) = 0;

    /** The file's result from converting each channel of its record (two at
        the most) with convertChannel: what it converted, counted by channel. */
    static FileResult convertChannels (const IRRecord& record, const std::function<bool (int channel)>& convertChannel);

    /** Waits for the run to end; each tool's destructor calls it first, so the
        run never sees a half-destroyed tool. */
    void stopRun();

    /** The output of file named from stem and tail (BatchPaths::makeOutputName)
        below the destination (and subFolder). A name this run has already
        written, or one a file already has that the user chose to keep or
        that came during the run, gets the next copy number, and the end
        names it; an empty file, reported, when the output would lie outside
        or would replace a file of the job the run has still to read. */
    juce::File outputFor (const juce::File& file, const juce::String& stem, const juce::String& tail, const juce::String& subFolder = {});

    /** A failure the run goes on past, one line naming its file: it goes to
        the tool's log, or, for a tool without one, to the run's outcome. */
    void noteProblem (const juce::String& line, const juce::File& refusingFolder = {});

    // What the tools say of a file that ends or fails a run.
    static constexpr const char* unreadableText = "it could not be read";
    static constexpr const char* unreadableIrText = "it could not be read as an .ir file";
    static constexpr const char* unconvertibleText = "it could not be converted";
    /** "An error was encountered while writing <path> to disk: <reason>." */
    static juce::String writeErrorText (const juce::File& output, const juce::String& reason);

    /** Writes data as the whole of output, the file outputFor gave last,
        and tells the report. A file there is written over only when the user
        chose to replace the files already in the destination; when another
        program takes the name meanwhile, output becomes the next copy
        number. The result is the write's; output is empty when no name is
        left for it, which outputFor has noted. */
    juce::Result writeOutputFile (juce::File& output, const void* data, size_t size);
    /** As writeOutputFile; a failure is noted with its reason ("Permission
        denied") and gives false. */
    bool writeOutput (juce::File output, const void* data, size_t size);
    /** Notes a failed write of output, made from the file in work, with its
        reason: "<source>: Could not write <output>: <reason>." (the source
        left out when it is the output); whether it was written. */
    bool noteWrite (const juce::File& output, const juce::Result& written);
    /** The line of a file the run went on past: "<path> was skipped: <reason>." */
    static juce::String skippedText (const juce::File& file, const juce::String& reason);

    /** Tools with a log on the desktop name its file; their problems go there. */
    void setLogName (const juce::String& name) { logName = name; }

    /** The full paths of the run's files, in the run's order. */
    juce::StringArray getJobPaths() const;

    /** Loads the next file of loader into record: empty when it gave an IR
        of one or two channels, else why it gave none. */
    static juce::String whyNoIR (IRBatchLoader& loader, IRRecord& record, const juce::File& file);

    /** What ends a run before its first file, for the box at its end. */
    void setRunProblem (const juce::String& text) { outcome.runProblem = text; }

    /** Reads a whole file of the job: a regular file no larger than any IR
        file, or false (a FIFO or a device is not waited for). */
    static bool readSourceFile (const juce::File& file, juce::MemoryBlock& data);

    /** Reads a whole .ir file; false for one that cannot be read or fails its
        checks. */
    static bool readIrFileFrom (const juce::File& file, IrFileContents& contents);

    const BatchJob job;
    BatchReport& report;

private:
    bool keepRunning() const { return running && ! threadShouldExit(); }
    bool searchFiles();
    void convertFiles();
    /** Appends a line to the tool's log, opening it at the first line of the
        worker's life; false when there is no log to take it. */
    bool logError (const juce::String& line);
    void createErrorLog();
    const std::map<std::string, int>& getSourceIndex();
    bool isStillToRead (const juce::File& output);
    std::string outputKey (const juce::File& output);
    bool isWrittenByRun (const juce::File& output);
    /** Counts the files already where the outputs go and asks the report
        once what to do with them; false when the run is not to go on. */
    bool askAboutExistingFiles();
    bool mayWriteOver (const juce::File& output);
    /** The run ends at a Cancel, after filesDone of its files. */
    void noteCancelled (int filesDone);
    juce::String whyNameTaken (const juce::File& output);
    void outputWritten (const juce::File& output);

    juce::Array<juce::File> files; // found by the search, in the order the run visits them
    std::atomic<bool> running { true };
    std::atomic<int> numConverted { 0 };
    BatchOutcome outcome;
    // Where each file of the job lies once links are resolved, and its index:
    // an output landing on one the run has not reached yet is refused. Made
    // when the first output that is already there needs it.
    std::optional<std::map<std::string, int>> sourceIndex;
    int currentIndex = 0;
    // Every output this run has written, where it really lies, with the file
    // it was made from; and the folders of those places, resolved once each.
    std::map<std::string, juce::File> writtenOutputs;
    std::map<juce::String, std::string> resolvedOutputFolders;
    // The files found where outputs go before the run wrote anything, and
    // whether the user chose to write over them.
    std::set<std::string> existingFiles;
    bool replaceExisting = false;
    // What outputFor was last asked, to find the next name when another
    // program takes the one it gave before the write.
    struct OutputRequest
    {
        juce::File file;
        juce::String stem, tail, subFolder;
    } lastRequest;
    juce::String logName;
    std::unique_ptr<juce::FileLogger> errorLog;
    std::atomic<bool> errorsLogged { false };
    bool logUnwritable = false;

    JUCE_DECLARE_NON_COPYABLE (BatchWorker)
};

/** A tool's worker for one run of job, made by a plain function. */
template <typename Worker>
std::unique_ptr<BatchWorker> makeBatchWorker (BatchJob job, BatchReport& report)
{
    return std::make_unique<Worker> (std::move (job), report);
}
