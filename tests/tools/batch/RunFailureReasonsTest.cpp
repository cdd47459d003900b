// What a run says of each file it could not take or write: one line per
// file, naming it once with its own reason, in the log or, when the log
// cannot be written, in the box at the run's end.
#include "BatchTestSupport.h"

#include "ir/core/IrFile.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/BatchRunSummary.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/Wav2SyxThread.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

void setMode (const juce::File& file, fs::perms mode)
{
    fs::permissions (file.getFullPathName().toStdString(), mode);
}

void runSox (const juce::StringArray& arguments)
{
    juce::ChildProcess sox;
    auto command = arguments;
    command.insert (0, "sox");
    ASSERT_TRUE (sox.start (command));
    ASSERT_TRUE (sox.waitForProcessToFinish (10000));
    ASSERT_EQ (sox.getExitCode(), 0u) << arguments.joinIntoString (" ");
}

// One source of every kind that gives no IR, each with the reason its line
// must give; a good mono WAV beside them is converted.
struct BadSource
{
    const char* name;
    const char* reason;
};

const BadSource badSources[] = {
    { "fifo.wav", "it is not a regular file (a FIFO, a device or a socket)" },
    { "locked.wav", "it could not be opened: Permission denied" },
    { "six.wav", "it has 6 channels; only mono and stereo IRs are read" },
    { "mulaw.wav", "its samples are \xce\xbc-law encoded, which is not read" },
    { "empty.wav", "it is empty" },
    { "random.wav", "it is not a WAV file" },
};

void makeBadSources (const TestFolder& folder)
{
    folder.file ("source").createDirectory();
    folder.writeWav ("source/good.wav", { decay (2000, 300) }, 48000, 16);
    ASSERT_EQ (::mkfifo (folder.file ("source/fifo.wav").getFullPathName().toRawUTF8(), 0644), 0);
    folder.writeWav ("source/locked.wav", { decay (2000, 300) }, 48000, 16);
    setMode (folder.file ("source/locked.wav"), fs::perms::none);
    folder.writeWav ("source/six.wav", std::vector<std::vector<float>> (6, decay (2000, 300)), 48000, 16);
    runSox ({ "-n", "-r", "8000", "-e", "u-law", "-b", "8", "-c", "1", folder.file ("source/mulaw.wav").getFullPathName(), "synth", "800s", "sine", "500" });
    folder.file ("source/empty.wav").create();
    juce::Random random (55);
    juce::MemoryBlock noise (3000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    folder.writeBytes ("source/random.wav", noise);
}

juce::StringArray expectedLines (const TestFolder& folder)
{
    juce::StringArray lines;
    for (const auto& bad : badSources)
        lines.add (folder.file ("source").getChildFile (bad.name).getFullPathName() + " was skipped: " + juce::String (juce::CharPointer_UTF8 (bad.reason)) + ".");
    lines.sort (false);
    return lines;
}

juce::StringArray logLines (const juce::File& log)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
        if (line.contains (" was skipped: "))
            lines.add (line);
    lines.sort (false);
    return lines;
}

struct LoggingTool
{
    const char* name;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
    const char* logName;
};

const LoggingTool loggingTools[] = {
    { "wav2syx", makeBatchWorker<Wav2SyxThread>, "Tavrin-Wav2Syx-Batch-Errors.log" },
    { "compensation", makeBatchWorker<BatchCompensationThread>, "Tavrin-Ref-IR-Batch-Errors.log" },
};

BatchJob makeToolJob (const TestFolder& folder)
{
    auto job = makeJob (folder, "*.wav");
    job.referenceIR = folder.writeWav ("reference.wav", { decay (2000, 100) }, 48000, 16);
    return job;
}
} // namespace

TEST (BatchRunFailures, TheLogGivesEachFileItsOwnReason)
{
    for (const auto& tool : loggingTools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        makeBadSources (folder);
        RecordingReport report;
        auto worker = tool.make (makeToolJob (folder), report);
        runToEnd (*worker);

        EXPECT_EQ (report.endedCount, 1) << "the good file goes through";
        EXPECT_EQ (logLines (folder.file ("desktop").getChildFile (tool.logName)), expectedLines (folder));
        EXPECT_TRUE (report.failures.isEmpty());
    }
}

// The desktop cannot be written: no log is left half made, and every line
// comes back in the run's end, where the box lists it.
TEST (BatchRunFailures, ALogThatCannotBeWrittenListsTheFilesInTheBox)
{
    for (const auto& tool : loggingTools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        makeBadSources (folder);
        folder.file ("desktop").createDirectory();
        setMode (folder.file ("desktop"), fs::perms::owner_read | fs::perms::owner_exec);
        RecordingReport report;
        auto worker = tool.make (makeToolJob (folder), report);
        runToEnd (*worker);

        const auto log = folder.file ("desktop").getChildFile (tool.logName);
        EXPECT_FALSE (log.exists());
        juce::String logPath;
        EXPECT_FALSE (worker->hasLoggedErrors (logPath));
        auto listed = report.failures;
        listed.sort (false);
        EXPECT_EQ (listed, expectedLines (folder));
        EXPECT_TRUE (BatchRunSummary::describe (report.outcome, "converting", logPath)
                         .startsWith ("The log " + log.getFullPathName() + " could not be written, so the errors are listed here.\n\n"
                                      + "Errors were encountered while converting the specified IRs:\n\n"));
    }
}

// A write that fails names its output once with the writer's reason and ends
// with one full stop; a folder that refused every output is named once.
TEST (BatchRunFailures, AFailedWriteIsOneLineAndOneRefusingFolderOneSentence)
{
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    for (const auto count : { 1, 3 })
    {
        TestFolder folder;
        for (int i = 0; i < count; ++i)
            folder.writeBytes ("source/" + juce::String (i) + ".ir", makeIrFileImage ("x", samples.data(), false));
        const auto dest = folder.file ("dest");
        dest.createDirectory();
        setMode (dest, fs::perms::owner_read | fs::perms::owner_exec);

        RecordingReport report;
        IRPhaseInvertThread worker (makeJob (folder, "*.ir"), report);
        runToEnd (worker);

        ASSERT_EQ (report.failures.size(), count);
        EXPECT_EQ (report.failures[0], "Could not write " + dest.getChildFile ("0.ir").getFullPathName() + ": its folder is read-only.");
        const auto text = BatchRunSummary::describe (report.outcome, "converting", {});
        const auto list = count == 1 ? report.failures[0]
                                     : "None of the 3 files could be written: the folder " + dest.getFullPathName() + " is read-only.";
        EXPECT_EQ (text, "Errors were encountered while converting the specified IRs:\n\n" + list);
    }
}

// The WAV tools' write failures carry the writer's reason too.
TEST (BatchRunFailures, TheWavToolsLogTheReasonAWriteFailed)
{
    for (const auto& tool : loggingTools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.writeWav ("source/a.wav", { decay (2000, 300) }, 48000, 16);
        const auto syx = folder.file ("dest/SYX");
        syx.createDirectory();
        setMode (syx, fs::perms::owner_read | fs::perms::owner_exec);

        RecordingReport report;
        auto worker = tool.make (makeToolJob (folder), report);
        runToEnd (*worker);

        const auto name = juce::String (tool.name) == "wav2syx" ? "a.syx" : "a_c.syx";
        const auto log = folder.file ("desktop").getChildFile (tool.logName).loadFileAsString();
        EXPECT_TRUE (log.contains ("\r\nCould not write " + syx.getChildFile (name).getFullPathName() + ": its folder is read-only.\r\n")) << log;
        EXPECT_EQ (report.endedCount, 0);
    }
}

// A reference the tool cannot use ends the run before its first file, and
// the box itself says why.
TEST (BatchRunFailures, AnUnusableReferenceIsExplainedInTheBox)
{
    const struct
    {
        const char* name;
        const char* content;
        const char* reason;
    } cases[] = {
        { "bad.syx", "no IR here", "it holds no IR image that can be decoded" },
        { "empty.ir", "", "it is empty" },
        { "cab.txt", "text", "it is not a .syx, .wav, .ir or .irx file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.writeWav ("source/a.wav", { decay (2000, 300) }, 48000, 16);
        const auto reference = folder.file (c.name);
        reference.replaceWithText (c.content);
        auto job = makeJob (folder, "*.wav");
        job.referenceIR = reference;

        RecordingReport report;
        BatchCompensationThread worker (job, report);
        runToEnd (worker);

        const auto expected = "The reference IR " + reference.getFullPathName() + " cannot be used: " + c.reason + ".";
        EXPECT_EQ (BatchRunSummary::describe (report.outcome, "compensating", {}), expected);
        EXPECT_EQ (BatchRunSummary::getTitle (report.outcome, {}), "Error");
        EXPECT_FALSE (folder.file ("dest").exists());
    }
}
