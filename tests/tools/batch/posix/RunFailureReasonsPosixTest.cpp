// What a run says of each file it could not take or write, where the
// permission bits, a FIFO, a link or a full disk stand in its way: one line
// per file, naming it once with its own reason, in the log or, when the log
// cannot be written, in the box at the run's end.
#include "../../../ir/core/SmallDisk.h"
#include "../RunFailures.h"

#include "ir/core/IrFile.h"
#include "tools/batch/BatchRunSummary.h"
#include "tools/batch/IRPhaseInvertThread.h"

#include <filesystem>
#include <sys/stat.h>

using namespace runfailures;

namespace
{
namespace fs = std::filesystem;

void setMode (const juce::File& file, fs::perms mode)
{
    fs::permissions (file.getFullPathName().toStdString(), mode);
}

const BadSources posixSources {
    { "fifo.wav", "it is not a regular file (a FIFO, a device or a socket)" },
    { "locked.wav", "it could not be opened: Permission denied" },
    { "loop.wav", "it is a link that leads round in a loop or through too many other links" },
};

void makePosixSources (const TestFolder& folder)
{
    ASSERT_EQ (::mkfifo (folder.file ("source/fifo.wav").getFullPathName().toRawUTF8(), 0644), 0);
    folder.writeWav ("source/locked.wav", { decay (2000, 300) }, 48000, 16);
    setMode (folder.file ("source/locked.wav"), fs::perms::none);
    fs::create_symlink ("loop.wav", folder.file ("source/loop.wav").getFullPathName().toStdString());
}

// Every kind of bad source at once.
BadSources allSources()
{
    auto all = posixSources;
    all.insert (all.end(), madeSources.begin(), madeSources.end());
    all.insert (all.end(), soxSources.begin(), soxSources.end());
    return all;
}

void makeAllSources (const TestFolder& folder)
{
    makePosixSources (folder);
    makeMadeSources (folder);
    makeSoxSources (folder);
}
} // namespace

TEST (BatchRunFailures, TheLogGivesEachFileThatCannotBeOpenedItsOwnReason)
{
    expectEachFileLoggedWithItsReason (posixSources, makePosixSources);
}

// The desktop cannot be written: no log is left half made, and every line
// comes back in the run's end, where the box lists it.
TEST (BatchRunFailures, ALogThatCannotBeWrittenListsTheFilesInTheBox)
{
    for (const auto& tool : loggingTools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        makeGoodSource (folder);
        makeAllSources (folder);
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
        EXPECT_EQ (listed, expectedLines (folder, allSources()));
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
        EXPECT_EQ (report.failures[0], folder.file ("source/0.ir").getFullPathName() + ": Could not write " + dest.getChildFile ("0.ir").getFullPathName() + ": its folder is read-only.");
        const auto text = BatchRunSummary::describe (report.outcome, "converting", {});
        const auto list = count == 1 ? report.failures[0]
                                     : "None of the 3 files could be written: the folder " + dest.getFullPathName() + " is read-only.";
        EXPECT_EQ (text, "Errors were encountered while converting the specified IRs:\n\n" + list);
    }
}

// Outputs already in a read-only folder are saved in place; when the disk is
// full each failure gives the system's reason and keeps its file whole, and
// the folder is not blamed for it.
TEST (BatchRunFailures, AFullDiskIsNamedAsSuchNotAsAReadOnlyFolder)
{
    TestFolder folder;
    SmallDisk disk (folder.file ("dest"), 512);
    if (! disk.isMounted())
        GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root: " << disk.getWhyNot();
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    const auto old = makeIrFileImage ("old", samples.data(), false);
    for (int i = 0; i < 3; ++i)
    {
        folder.writeBytes ("source/" + juce::String (i) + ".ir", makeIrFileImage ("x", samples.data(), false));
        folder.writeBytes ("dest/" + juce::String (i) + ".ir", old);
    }
    setMode (folder.file ("dest"), fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE (disk.fillLeaving (0));

    RecordingReport report;
    IRPhaseInvertThread worker (makeJob (folder, "*.ir"), report);
    runToEnd (worker);
    setMode (folder.file ("dest"), fs::perms::owner_all);

    ASSERT_EQ (report.failures.size(), 3);
    const auto text = BatchRunSummary::describe (report.outcome, "converting", {});
    for (int i = 0; i < 3; ++i)
    {
        const auto output = folder.file ("dest/" + juce::String (i) + ".ir");
        EXPECT_TRUE (text.contains (folder.file ("source/" + juce::String (i) + ".ir").getFullPathName() + ": Could not save " + output.getFullPathName() + " in place: No space left on device. The file is unchanged.")) << text;
        EXPECT_EQ (loadBytes (output), old);
    }
    EXPECT_FALSE (text.contains ("read-only")) << text;
}

// A sub-folder the search cannot look into is named once, with the system's
// reason, in the log of a tool that keeps one or in the box of one that does
// not, and the box counts it; the files beside it are converted. Its bits
// decide, so this holds when the tests run as root.
TEST (BatchRunFailures, AFolderThatCannotBeSearchedIsNamedOnceAndCounted)
{
    struct Tool
    {
        const char* name;
        std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
        const char* pattern;
        const char* logName; // none: the lines are in the box
    };
    const Tool tools[] = {
        { "phase invert", makeBatchWorker<IRPhaseInvertThread>, "*.ir", nullptr },
        { "wav2syx", makeBatchWorker<Wav2SyxThread>, "*.wav", "Tavrin-Wav2Syx-Batch-Errors.log" },
    };
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        folder.writeBytes ("source/a.ir", makeIrFileImage ("a", samples.data(), false));
        folder.writeWav ("source/a.wav", { decay (2000, 300) }, 48000, 16);
        folder.writeBytes ("source/locked/b.ir", makeIrFileImage ("b", samples.data(), false));
        const auto locked = folder.file ("source/locked");
        setMode (locked, fs::perms::none);
        // Reached along a second way too, it is still named once.
        fs::create_symlink ("locked", folder.file ("source/again").getFullPathName().toStdString());

        RecordingReport report;
        auto worker = tool.make (makeJob (folder, tool.pattern), report);
        runToEnd (*worker);
        setMode (locked, fs::perms::owner_all);

        EXPECT_EQ (report.endedCount, 1);
        EXPECT_EQ (report.outcome.unsearchedFolders, 1);
        const auto line = locked.getFullPathName() + " could not be searched: Permission denied.";
        const auto logPath = tool.logName != nullptr ? folder.file ("desktop").getChildFile (tool.logName).getFullPathName() : juce::String();
        const auto text = BatchRunSummary::describe (report.outcome, "converting", logPath);
        const auto named = tool.logName != nullptr ? juce::File (logPath).loadFileAsString() : text;
        EXPECT_EQ (named.indexOf (line), named.lastIndexOf (line)) << named;
        EXPECT_TRUE (named.contains (line)) << named;
        EXPECT_TRUE (text.endsWith ("1 folder below the source could not be searched, so any IRs in it were left out.")) << text;
        EXPECT_TRUE (BatchRunSummary::reportsFailure (report.outcome, logPath));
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
        EXPECT_TRUE (log.contains ("\r\n" + folder.file ("source/a.wav").getFullPathName() + ": Could not write " + syx.getChildFile (name).getFullPathName() + ": its folder is read-only.\r\n")) << log;
        EXPECT_EQ (report.endedCount, 0);
    }
}
