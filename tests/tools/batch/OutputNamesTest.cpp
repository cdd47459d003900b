// How the tools that name outputs after their inputs keep every output: a
// name this run has already written, or one longer than a file system takes,
// never costs a file.
#include "OutputNamesSupport.h"

#include "tools/batch/BatchRunSummary.h"

using namespace outputnames;

// Two outputs of one run that would share a name each get a file: the later
// one a copy number, and the end names it. The count is the files written.
TEST (BatchOutputNames, OutputsThatWouldShareANameAreEachWrittenAndTheRenamedOnesNamed)
{
    const Case cases[] = {
        { "a stereo WAV beside a mono one named as its left channel", wav2Syx, { { "cab.wav", Source::stereoWav }, { "cab_L.wav", Source::monoWav } }, 3, { "SYX/cab_L.syx", "SYX/cab_R.syx", "SYX/cab_L_2.syx" }, 1 },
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
        {
            EXPECT_EQ (loadBytes (userFile) == userBytes, ! replaced);
        }
        EXPECT_EQ (report.outcome.replacedFiles, replaced ? juce::StringArray (userFile.getFullPathName()) : juce::StringArray());
        EXPECT_EQ (report.outcome.cancelled, c.userFileThere && c.answer == ExistingFilesChoice::cancel);

        const auto text = BatchRunSummary::describe (report.outcome, "converting", {});
        if (replaced)
        {
            EXPECT_EQ (text, "These files were already in the destination and were replaced, as chosen:\n\n" + userFile.getFullPathName());
        }
        if (c.answer == ExistingFilesChoice::keepBoth)
        {
            EXPECT_EQ (text, "These outputs would have replaced other files, so they were given names of their own:\n\n" + folder.file ("source/cab A.ir").getFullPathName() + ": written as " + folder.file ("dest/cab A_2.ir").getFullPathName() + ", since cab A.ir was already in the destination.");
        }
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
