// How the tools that name outputs after their inputs keep every output: a
// name this run has already written, or one longer than a file system takes,
// never costs a file.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IrFile.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tools/batch/BatchRunSummary.h"
#include "tools/batch/BatchToolDialogs.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"
#include "tools/batch/Wav2SyxThread.h"

#include <set>

namespace
{
struct Source
{
    juce::String name;
    enum
    {
        ir,
        monoWav,
        stereoWav,
        rawDump,
    } kind;
};

// Written straight into the file: a temporary beside a name of the longest
// length would have a longer one.
void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk() && stream.write (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

void writeSource (const TestFolder& folder, const Source& source)
{
    const auto path = "source/" + source.name;
    const auto tone = decay (2400, 300.0);
    switch (source.kind)
    {
        case Source::ir:
        {
            const std::vector<float> samples (irFileSampleCount, 0.25f);
            writeBytes (folder.file (path), makeIrFileImage ("cab", samples.data(), false));
            break;
        }
        case Source::monoWav:
            folder.writeWav (path, { tone }, 48000, 24);
            break;
        case Source::stereoWav:
            folder.writeWav (path, { tone, decay (2400, 100.0) }, 48000, 24);
            break;
        case Source::rawDump:
            writeBytes (folder.file (path), syxtest::rawDump (syxtest::rawSamples(), 7));
            break;
    }
}

struct Tool
{
    const char* name;
    const char* pattern;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
};

const Tool wav2Syx { "Wav2Syx", "*.wav", makeBatchWorker<Wav2SyxThread> };
const Tool ir2Syx { "IR2Syx", "*.ir", makeBatchWorker<IR2SyxThread> };
const Tool rawSyx2IR { "RawSyx2IR", "*.syx", makeBatchWorker<RawSyx2IRThread> };
const Tool ir2RawData { "IR2RawData", "*.ir", makeBatchWorker<IR2RawDataThread> };
const Tool phaseInvert { "IR Phase Invert", "*.ir", makeBatchWorker<IRPhaseInvertThread> };

struct Case
{
    const char* what;
    const Tool& tool;
    std::vector<Source> sources;
    int converted;
    std::set<juce::String> outputs; // below the destination
    int renamed;
};

void runCase (const Case& c)
{
    SCOPED_TRACE (c.what);
    TestFolder folder;
    folder.file ("source").createDirectory();
    for (const auto& source : c.sources)
        writeSource (folder, source);

    RecordingReport report;
    auto worker = c.tool.make (makeJob (folder, c.tool.pattern), report);
    runToEnd (*worker);

    std::set<juce::String> outputs;
    for (const auto& file : folder.file ("dest").findChildFiles (juce::File::findFiles, true))
    {
        outputs.insert (file.getRelativePathFrom (folder.file ("dest")));
        EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), (size_t) BatchPaths::maxFileNameBytes);
    }
    EXPECT_EQ (outputs, c.outputs);
    EXPECT_EQ (report.endedCount, c.converted);
    EXPECT_EQ (report.written.size(), (int) c.outputs.size()) << "each output written once";
    EXPECT_TRUE (report.failures.isEmpty()) << report.failures.joinIntoString ("\n");
    EXPECT_EQ (folder.file ("desktop").getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing was logged";
    EXPECT_EQ (report.outcome.renamedOutputs.size(), c.renamed) << report.outcome.renamedOutputs.joinIntoString ("\n");
}

juce::String repeated (const juce::String& text, int times)
{
    return juce::String::repeatedString (text, times);
}
} // namespace

// Two outputs of one run that would share a name each get a file: the later
// one a copy number, and the end names it. The count is the files written.
TEST (BatchOutputNames, OutputsThatWouldShareANameAreEachWrittenAndTheRenamedOnesNamed)
{
    const Case cases[] = {
        { "WAVs whose names differ in case", wav2Syx, { { "cab.wav", Source::monoWav }, { "cab.WAV", Source::monoWav } }, 2, { "SYX/cab.syx", "SYX/cab_2.syx" }, 1 },
        { "a stereo WAV beside a mono one named as its left channel", wav2Syx, { { "cab.wav", Source::stereoWav }, { "cab_L.wav", Source::monoWav } }, 3, { "SYX/cab_L.syx", "SYX/cab_R.syx", "SYX/cab_L_2.syx" }, 1 },
        { "a copy number some input has as its own name", ir2Syx, { { "a.ir", Source::ir }, { "a.IR", Source::ir }, { "a_2.ir", Source::ir } }, 3, { "SYX/a.syx", "SYX/a_2.syx", "SYX/a_2_2.syx" }, 2 },
        { "raw dumps whose names differ in case", rawSyx2IR, { { "dump.syx", Source::rawDump }, { "dump.SYX", Source::rawDump } }, 2, { "dump.ir", "dump_2.ir" }, 1 },
        { "both lists of each IR", ir2RawData, { { "cab.ir", Source::ir }, { "cab.IR", Source::ir } }, 2, { "cab.irdat", "cab.dat", "cab_2.irdat", "cab_2.dat" }, 2 },
    };
    for (const auto& c : cases)
        runCase (c);
}

// An output whose name would pass the longest a file system takes is cut
// before its suffix and extension, between whole characters, and a name
// the cut makes twice gets a copy number.
TEST (BatchOutputNames, LongNamesAreCutToFitKeepingTheirSuffixAndExtension)
{
    const auto longest = repeated ("a", 252); // with ".ir", ".wav" or ".syx": 255 or more bytes
    const auto wide = repeated (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 84); // 84 three-byte characters
    const auto wideOther = repeated (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 83) + juce::String::fromUTF8 ("\xe7\x90\xb4");
    const auto cut = [] (const juce::String& stem, int bytes)
    { return stem.substring (0, stem.length() - bytes); };

    const Case cases[] = {
        { ".ir to .syx", ir2Syx, { { longest + ".ir", Source::ir } }, 1, { "SYX/" + cut (longest, 1) + ".syx" }, 0 },
        { "the lists' longer extensions", ir2RawData, { { longest + ".ir", Source::ir } }, 1, { cut (longest, 3) + ".irdat", cut (longest, 1) + ".dat" }, 0 },
        { "a stereo WAV's channel suffixes", wav2Syx, { { repeated ("w", 251) + ".wav", Source::stereoWav } }, 2, { "SYX/" + repeated ("w", 249) + "_L.syx", "SYX/" + repeated ("w", 249) + "_R.syx" }, 0 },
        { "wide characters cut whole, and a name made twice", ir2Syx, { { wide + ".ir", Source::ir }, { wideOther + ".ir", Source::ir } }, 2, { "SYX/" + cut (wide, 1) + ".syx", "SYX/" + cut (wide, 1) + "_2.syx" }, 1 },
        { "a name that keeps its length", phaseInvert, { { longest + ".ir", Source::ir } }, 1, { longest + ".ir" }, 0 },
    };
    for (const auto& c : cases)
        runCase (c);
}

// A run asks once, before it writes anything, what to do with the files
// already in its destination under the names its outputs take, and does
// what it was told: writes over them and says so at its end, keeps them and
// gives its outputs copy numbers, or writes nothing. A run with nothing
// there asks nothing.
TEST (BatchOutputNames, FilesAlreadyInTheDestinationAreAskedAboutOnceAndTheAnswerHolds)
{
    struct Case
    {
        const char* what;
        bool userFileThere;
        ExistingFilesChoice answer;
        std::set<juce::String> outputs; // below the destination, the user's file included
        int converted;
    };
    const Case cases[] = {
        { "nothing there", false, ExistingFilesChoice::cancel, { "cab A.ir", "cab B.ir" }, 2 },
        { "replace", true, ExistingFilesChoice::replace, { "cab A.ir", "cab B.ir" }, 2 },
        { "keep both", true, ExistingFilesChoice::keepBoth, { "cab A.ir", "cab A_2.ir", "cab B.ir" }, 2 },
        { "cancel", true, ExistingFilesChoice::cancel, { "cab A.ir" }, 0 },
    };
    const auto userBytes = juce::MemoryBlock ("the user's own IR", 17);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder folder;
        folder.file ("source").createDirectory();
        writeSource (folder, { "cab A.ir", Source::ir });
        writeSource (folder, { "cab B.ir", Source::ir });
        const auto userFile = folder.file ("dest/cab A.ir");
        if (c.userFileThere)
            folder.writeBytes ("dest/cab A.ir", userBytes);

        RecordingReport report;
        report.existingFilesAnswer = c.answer;
        IRPhaseInvertThread worker (makeJob (folder, "*.ir"), report);
        runToEnd (worker);

        EXPECT_EQ (report.existingFilesAsked, c.userFileThere ? std::vector<int> { 1 } : std::vector<int> {});
        std::set<juce::String> outputs;
        for (const auto& file : folder.file ("dest").findChildFiles (juce::File::findFiles, true))
            outputs.insert (file.getFileName());
        EXPECT_EQ (outputs, c.outputs);
        EXPECT_EQ (report.endedCount, c.converted);
        const auto replaced = c.answer == ExistingFilesChoice::replace;
        if (c.userFileThere)
            EXPECT_EQ (loadBytes (userFile) == userBytes, ! replaced);
        EXPECT_EQ (report.outcome.replacedFiles, replaced ? juce::StringArray (userFile.getFullPathName()) : juce::StringArray());
        EXPECT_EQ (report.outcome.cancelled, c.userFileThere && c.answer == ExistingFilesChoice::cancel);

        const auto text = BatchRunSummary::describe (report.outcome, "converting", {});
        if (replaced)
            EXPECT_EQ (text, "These files were already in the destination and were replaced, as chosen:\n\n" + userFile.getFullPathName());
        if (c.answer == ExistingFilesChoice::keepBoth)
            EXPECT_EQ (text, "These outputs would have replaced other files, so they were given names of their own:\n\n" + folder.file ("source/cab A.ir").getFullPathName() + ": written as " + folder.file ("dest/cab A_2.ir").getFullPathName() + ", since cab A.ir was already in the destination.");
    }
}

namespace
{
const juce::MemoryBlock theirs { "another user's IR", 17 };

// A tool that writes each source's name under its name, while another
// program takes that name in the instant between the run's look for a free
// name and its write, as a second user's run into the same folder may.
class RacedWorker : public BatchWorker
{
public:
    RacedWorker (BatchJob job, BatchReport& report) : BatchWorker ("Raced", std::move (job), report) {}
    ~RacedWorker() override { stopRun(); }

private:
    FileResult convertFile (int, const juce::File& file) override
    {
        const auto output = outputFor (file, file.getFileNameWithoutExtension(), file.getFileExtension());
        if (output == juce::File())
            return FileResult::skipped();
        output.getParentDirectory().createDirectory();
        output.replaceWithData (theirs.getData(), theirs.getSize());
        const auto ours = file.getFileName().toStdString();
        return writeOutput (output, ours.data(), ours.size()) ? FileResult::done (1) : FileResult::skipped();
    }
};
} // namespace

// Another program (another user's run) writing into the same folder during a
// run takes a name the run had not yet written, between two of its files or
// between its look for a free name and its write: the other program's file
// stays, and the run's output takes the next copy number, as when two
// outputs of the run share a name, rather than failing because the file exists.
TEST (BatchOutputNames, ANameTakenByAnotherProgramDuringTheRunGetsTheNextCopyNumber)
{
    struct Case
    {
        const char* what;
        std::vector<juce::String> sources;
        std::unique_ptr<BatchWorker> (*make) (BatchJob, RecordingReport&, const TestFolder&);
        juce::String taken; // the stem of the name the other program takes
        bool (*isOurs) (const juce::MemoryBlock&);
    };
    const Case cases[] = {
        { "between two of its files", { "a.ir", "b.ir" }, [] (BatchJob job, RecordingReport& report, const TestFolder& folder) -> std::unique_ptr<BatchWorker>
          {
              report.onItem = [&folder]
              {
                  if (! folder.file ("dest/b.ir").exists())
                      folder.writeBytes ("dest/b.ir", theirs);
              };
              return std::make_unique<IRPhaseInvertThread> (std::move (job), report); },
          "b",
          [] (const juce::MemoryBlock& bytes)
          { return bytes.getSize() == (size_t) irFileBytes; } },
        { "between its look for a free name and its write", { "a.ir" }, [] (BatchJob job, RecordingReport& report, const TestFolder&) -> std::unique_ptr<BatchWorker>
          { return std::make_unique<RacedWorker> (std::move (job), report); },
          "a",
          [] (const juce::MemoryBlock& bytes)
          { return bytes == juce::MemoryBlock ("a.ir", 4); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder folder;
        folder.file ("source").createDirectory();
        for (const auto& name : c.sources)
            writeSource (folder, { name, Source::ir });

        RecordingReport report;
        auto worker = c.make (makeJob (folder, "*.ir"), report, folder);
        runToEnd (*worker);

        EXPECT_TRUE (report.existingFilesAsked.empty()) << "nothing was there when the run began";
        EXPECT_EQ (report.endedCount, (int) c.sources.size());
        EXPECT_TRUE (report.failures.isEmpty()) << report.failures.joinIntoString ("\n");
        EXPECT_EQ (loadBytes (folder.file ("dest/" + c.taken + ".ir")), theirs);
        EXPECT_TRUE (c.isOurs (loadBytes (folder.file ("dest/" + c.taken + "_2.ir"))));
        EXPECT_EQ (report.outcome.renamedOutputs, juce::StringArray (folder.file ("source/" + c.taken + ".ir").getFullPathName() + ": written as " + folder.file ("dest/" + c.taken + "_2.ir").getFullPathName() + ", since another program wrote " + c.taken + ".ir during the run."));
    }
}

// In the tool's window, the end box names each output that took a name of
// its own and where its name went: one a name this run wrote first, or one
// of a file already in the destination, after the question about it (a box
// with the three answers, asked once) was answered Keep both, which leaves
// the user's file.
TEST (BatchOutputNames, TheEndBoxNamesEachRenamedOutput)
{
    const auto userBytes = juce::MemoryBlock ("the user's own IR", 17);
    struct Case
    {
        const char* what;
        std::vector<Source> sources;
        bool userFileThere; // dest/cab A.ir
        std::unique_ptr<BatchToolDialog> (*make) (StandInToolHost&);
        const char* renamedSource;
        const char* renamedOutput; // below the destination
        const char* reason;
        std::vector<const char*> outputs; // below the destination
    };
    const Case cases[] = {
        { "a name this run wrote", { { "cab.WAV", Source::monoWav }, { "cab.wav", Source::monoWav } }, false, [] (StandInToolHost& host) -> std::unique_ptr<BatchToolDialog>
          {
              auto dialog = std::make_unique<Wav2SyxDialog> (host.basics());
              dialog->setOutputFormat (OutputFormat::standard);
              return dialog;
          },
          "cab.wav",
          "SYX/cab_2.syx",
          "since this run wrote cab.syx from SOURCE/cab.WAV",
          { "SYX/cab.syx", "SYX/cab_2.syx" } },
        { "a file already in the destination, kept", { { "cab A.ir", Source::ir }, { "cab B.ir", Source::ir } }, true, [] (StandInToolHost& host) -> std::unique_ptr<BatchToolDialog>
          { return std::make_unique<IRPhaseInvertDialog> (host.basics()); },
          "cab A.ir",
          "cab A_2.ir",
          "since cab A.ir was already in the destination",
          { "cab A_2.ir", "cab B.ir" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.file ("dest").createDirectory();
        for (const auto& source : c.sources)
            writeSource (folder, source);
        if (c.userFileThere)
            folder.writeBytes ("dest/cab A.ir", userBytes);

        StandInToolHost host;
        auto dialog = c.make (host);
        BoxAnswerer boxes;
        boxes.answer (BatchRunSummary::describeExistingFiles (1), "Keep both");
        dialog->setSourceFolder (folder.file ("source"));
        dialog->setDestFolder (folder.file ("dest"));
        dialog->startConversion();

        const auto reason = juce::String (c.reason).replace ("SOURCE", folder.file ("source").getFullPathName());
        EXPECT_TRUE (boxes.waitForText ("These outputs would have replaced other files, so they were given names of their own:\n\n"
                                            + folder.file ("source").getChildFile (c.renamedSource).getFullPathName() + ": written as " + folder.file ("dest").getChildFile (c.renamedOutput).getFullPathName()
                                            + ", " + reason + ".",
                                        10000));
        const auto& shown = boxes.getBoxes();
        ASSERT_EQ (shown.size(), c.userFileThere ? 2u : 1u);
        if (c.userFileThere)
        {
            EXPECT_EQ (shown[0].title, BatchRunSummary::existingFilesTitle);
            EXPECT_EQ (shown[0].text, "1 file in the destination already exists.\n\nReplace writes over it; Keep both gives each new file a copy number (cab_2.syx).");
            EXPECT_EQ (loadBytes (folder.file ("dest/cab A.ir")), userBytes);
        }
        EXPECT_EQ (shown.back().title, "Outputs renamed");
        for (auto* output : c.outputs)
            EXPECT_TRUE (folder.file ("dest").getChildFile (output).existsAsFile()) << output;
        BoxAnswerer::closeAll();
    }
}
