// The workers that read .ir files or raw dumps: IR to SysEx, raw SysEx to
// IR, IR to raw data and phase invert.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/IrFile.h"
#include "ir/core/LumaspanConverter.h"
#include "ir/core/PlotMapping.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"

#include <charconv>

using namespace syxtest;

namespace
{
void writeIr (const TestFolder& folder, const juce::String& name, const std::vector<double>& samples, bool flag = false, const juce::String& irName = "Test IR")
{
    folder.file (name).getParentDirectory().createDirectory();
    ASSERT_TRUE (writeIrFile (folder.file (name).getFullPathName(), irName, samples.data(), flag));
}

std::vector<double> tone()
{
    auto samples = decayingTone (irFileSampleCount);
    samples.resize ((size_t) irFileSampleCount);
    return samples;
}

// A list's text as the C library writes it: each value "%e", then ",\n".
std::string listText (const std::vector<double>& values, size_t count)
{
    std::string text;
    char number[32];
    for (size_t i = 0; i < count; ++i)
    {
        const auto end = std::to_chars (number, number + sizeof (number), values[i], std::chars_format::scientific, 6).ptr;
        text.append (number, end).append (",\n");
    }
    return text;
}

std::string fileText (const juce::File& file)
{
    const auto bytes = loadBytes (file);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

template <typename Worker>
void run (const BatchJob& job, RecordingReport& report)
{
    Worker worker (job, report);
    runToEnd (worker);
}
} // namespace

TEST (IR2SyxThread, ImageSizeAndFolderFollowTheUnitAndEveryFileNotConvertedIsNamed)
{
    struct Case
    {
        int model;
        size_t bytes; // 0: nothing written
    };
    for (const auto& c : { Case { 7, 10905 }, Case { 16, 10345 }, Case { 3, 10904 }, Case { 5, 0 } })
    {
        TestFolder folder;
        writeIr (folder, "source/a.ir", tone());
        folder.file ("source/b.ir").replaceWithText ("not an IR");

        auto job = makeJob (folder, "*.ir");
        job.device = deviceOf (c.model);
        RecordingReport report;
        run<IR2SyxThread> (job, report);

        const auto output = folder.file ("dest/SYX/a.syx");
        EXPECT_EQ (report.endedCount, c.bytes > 0 ? 1 : 0) << c.model;
        EXPECT_EQ ((size_t) output.getSize(), c.bytes) << c.model;
        // The unreadable file still moves the bar.
        EXPECT_EQ (report.progress, (std::vector<double> { 0.5, 0.9999, 0.0 })) << c.model;

        const auto skipped = [&] (const char* name, const char* reason)
        { return folder.file ("source").getChildFile (name).getFullPathName() + " was skipped: " + reason + "."; };
        juce::StringArray expected;
        if (c.bytes == 0)
            expected.add (skipped ("a.ir", "the connected unit takes no IR image"));
        expected.add (skipped ("b.ir", "it could not be read as an .ir file"));
        EXPECT_EQ (report.failures, expected) << c.model;
    }
}

// A file that is no whole raw dump (an ordinary IR file, a dump cut short or
// one longer than any IR) is named with its reason, and the run goes on.
TEST (RawSyx2IRThread, ConvertsEveryDumpAndNamesEachFileThatIsNotOne)
{
    const auto cut = [] (juce::MemoryBlock block, size_t size)
    {
        block.setSize (size);
        return block;
    };
    TestFolder folder;
    folder.file ("source/Cab").createDirectory();
    folder.writeBytes ("source/Cab/R1.syx", rawDump (rawSamples(), 7));
    folder.writeBytes ("source/R2.syx", rawDump (rawSamples(), 16));
    folder.writeBytes ("source/S.syx", cabImage ("cab", decayingTone (2040), 7));
    folder.writeBytes ("source/T.syx", rawDump (rawSamples(), 7));
    folder.writeBytes ("source/U.syx", cut (rawDump (rawSamples(), 7), 5));
    folder.writeBytes ("source/U2.syx", cut (rawDump (rawSamples(), 7), 4000));
    folder.writeBytes ("source/V.syx", rawDump (rawSamples (IRGeometry::bufferLength + 1), 7));

    auto job = makeJob (folder, "*.syx");
    job.processingMode = ProcessingMode::minimumPhase;
    RecordingReport report;
    run<RawSyx2IRThread> (job, report);

    EXPECT_EQ (report.endedCount, 3);
    EXPECT_FALSE (report.outcome.stoppedEarly());
    juce::StringArray skipped;
    for (const auto* name : { "S.syx", "U.syx", "U2.syx", "V.syx" })
        skipped.add (folder.file ("source").getChildFile (name).getFullPathName() + " was skipped: it is not a whole raw IR dump.");
    EXPECT_EQ (report.failures, skipped);
    for (const auto* name : { "dest/S.ir", "dest/U.ir", "dest/U2.ir", "dest/V.ir" })
        EXPECT_FALSE (folder.file (name).exists()) << name;
    for (const auto& name : { "dest/Cab/R1.ir", "dest/R2.ir", "dest/T.ir" })
    {
        const auto bytes = loadBytes (folder.file (name));
        ASSERT_EQ (bytes.getSize(), (size_t) irFileBytes) << name;
        EXPECT_TRUE (hasIrFileSignature (bytes.getData(), bytes.getSize()));
        int count = 0;
        bool flag = false;
        juce::String irName;
        ASSERT_TRUE (readIrFileHeader (bytes.getData(), bytes.getSize(), count, flag, irName));
        EXPECT_TRUE (flag) << "Min Phase marks the file processed";
        EXPECT_EQ (irName, folder.file (name).getFileNameWithoutExtension());
        EXPECT_EQ (count, irFileSampleCount);
    }
    EXPECT_EQ (report.progress.back(), 0.0);
}

TEST (RawSyx2IRThread, TheHeaderHoldsThePaddedNameTheCountAndAFlagOnlyForMinPhase)
{
    struct Case
    {
        ProcessingMode mode;
        juce::uint8 flag;
    };
    for (const auto& c : { Case { ProcessingMode::none, 0 }, Case { ProcessingMode::autoTrim, 0 }, Case { ProcessingMode::minimumPhase, 1 } })
    {
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.writeBytes ("source/Cab 1.syx", rawDump (rawSamples(), 7));

        auto job = makeJob (folder, "*.syx");
        job.processingMode = c.mode;
        RecordingReport report;
        run<RawSyx2IRThread> (job, report);

        const auto ir = loadBytes (folder.file ("dest/Cab 1.ir"));
        ASSERT_EQ (ir.getSize(), (size_t) irFileBytes);
        const auto* data = bytes (ir);
        EXPECT_EQ (juce::String ((const char*) data, irFileNameLength), juce::String ("Cab 1").paddedRight (' ', irFileNameLength));
        const juce::uint8 count[] = { 0x00, 0x20, 0x00, 0x00 };
        EXPECT_EQ (std::memcmp (data + irFileNameLength, count, sizeof (count)), 0);
        EXPECT_EQ (std::memcmp (data + irFileSignatureOffset, irFileSignature, irFileSignatureLength), 0);
        const juce::uint8 flag[] = { c.flag, 0, 0, 0 };
        EXPECT_EQ (std::memcmp (data + irFileFlagWord * 4, flag, sizeof (flag)), 0) << (int) c.mode;

        // Unprocessed, the dump's samples pass through unchanged.
        IrFileContents contents;
        ASSERT_TRUE (readIrFile (ir.getData(), ir.getSize(), contents));
        const auto dumped = rawSamples();
        const auto unchanged = std::equal (dumped.begin(), dumped.end(), contents.samples.begin(), [] (float a, double b)
                                           { return (double) a == b; });
        EXPECT_TRUE (unchanged || c.mode != ProcessingMode::none);
    }
}

TEST (IR2RawDataThread, WritesLocaleFreeListsInTheFormatOfTheJob)
{
    struct Case
    {
        OutputFormat format;
        const char* deviceList;
        const char* absent;
        const char* lastLine;
    };
    for (const auto& c : { Case { OutputFormat::standard, "dest/z.dat", "dest/z.udat", "0.000000e+00,\n" },
                           Case { OutputFormat::lumaspan, "dest/z.udat", "dest/z.dat", "-1.234560e+02,\n" } })
    {
        TestFolder folder;
        writeIr (folder, "source/z.ir", std::vector<double> ((size_t) irFileSampleCount, 0.0));
        std::vector<double> half ((size_t) irFileSampleCount, 0.0);
        half[0] = 0.5;
        half[1] = -2.0e-7;
        half[2] = -0.0;
        writeIr (folder, "source/sub/h.ir", half);
        folder.file ("dest").createDirectory();
        folder.file ("dest/z.dat").replaceWithText ("an older list that must not survive");

        auto job = makeJob (folder, "*.ir");
        job.outputFormat = c.format;
        RecordingReport report;
        run<IR2RawDataThread> (job, report);

        EXPECT_EQ (report.endedCount, 2);
        EXPECT_EQ (folder.file ("dest/z.irdat").loadFileAsString(), juce::String::repeatedString ("0.000000e+00,\n", IRGeometry::bufferLength));
        const auto list = folder.file (c.deviceList).loadFileAsString();
        EXPECT_EQ (list.getNumBytesAsUTF8(), 28672u + (c.format == OutputFormat::lumaspan ? 1u : 0u));
        EXPECT_TRUE (list.endsWith (c.lastLine)) << c.deviceList;
        EXPECT_FALSE (list.containsChar ('\r'));
        EXPECT_EQ (folder.file (c.absent).exists(), c.format == OutputFormat::lumaspan) << "only the Standard run's older .dat stays";
        EXPECT_TRUE (folder.file ("dest/sub/h.irdat").loadFileAsString().startsWith ("5.000000e-01,\n-2.000000e-07,\n-0.000000e+00,\n0.000000e+00,\n"));
    }
}

TEST (IR2RawDataThread, ListsHoldEveryValueOfTheIrAndOfTheUnitsBlockExactly)
{
    // A tone still sounding past the block's 2040 samples, so a device list
    // that took the IR's next samples instead of its padding would show.
    auto samples = tone();
    for (auto& sample : samples)
        sample = (double) (float) sample; // as the .ir file keeps it
    samples.resize ((size_t) IRGeometry::bufferLength, 0.0);

    std::vector<double> lumaspan ((size_t) IRGeometry::bufferLength, 0.0);
    IRConditioner conditioner;
    conditioner.copyWithFadeOut (samples.data(), lumaspan.data(), IRGeometry::keptSamples);
    LumaspanConverter converter;
    ASSERT_TRUE (converter.convert (lumaspan.data()));

    struct Case
    {
        OutputFormat format;
        const char* deviceList;
        const std::vector<double>& blockSource;
    };
    for (const auto& c : { Case { OutputFormat::standard, "dest/t.dat", samples },
                           Case { OutputFormat::lumaspan, "dest/t.udat", lumaspan } })
    {
        TestFolder folder;
        writeIr (folder, "source/t.ir", tone());
        auto job = makeJob (folder, "*.ir");
        job.outputFormat = c.format;
        RecordingReport report;
        run<IR2RawDataThread> (job, report);
        ASSERT_EQ (report.endedCount, 1);

        std::vector<double> block ((size_t) IR2RawDataThread::deviceListLength);
        copyIRSamplesWithMarker (c.blockSource.data(), block.data(), c.format == OutputFormat::lumaspan);
        EXPECT_EQ (fileText (folder.file ("dest/t.irdat")), listText (samples, samples.size()));
        EXPECT_EQ (fileText (folder.file (c.deviceList)), listText (block, block.size())) << c.deviceList;
    }
}

TEST (IR2RawDataThread, ARunEndsAtAFileItCannotRead)
{
    TestFolder folder;
    for (int i = 0; i < 5; ++i)
        writeIr (folder, "source/" + juce::String (i) + ".ir", tone());
    folder.file ("source/2.ir").replaceWithText ("broken");

    RecordingReport report;
    run<IR2RawDataThread> (makeJob (folder, "*.ir"), report);

    EXPECT_EQ (report.endedCount, 2);
    EXPECT_FALSE (folder.file ("dest/3.irdat").exists());
    EXPECT_EQ (report.progress.back(), 0.0);
}

TEST (IRPhaseInvertThread, RunningTwiceGivesTheFirstInputBackWithItsNameAndFlag)
{
    TestFolder folder;
    writeIr (folder, "source/Studio/A.ir", tone(), true, "Room A");
    writeIr (folder, "source/B.ir", tone());
    const auto original = loadBytes (folder.file ("source/Studio/A.ir"));

    RecordingReport first;
    run<IRPhaseInvertThread> (makeJob (folder, "*.ir"), first);
    EXPECT_EQ (first.endedCount, 2);
    EXPECT_NE (loadBytes (folder.file ("dest/Studio/A.ir")), original);

    auto again = makeJob (folder, "*.ir");
    again.sourceFolder = folder.file ("dest");
    again.destFolder = folder.file ("back");
    RecordingReport second;
    run<IRPhaseInvertThread> (again, second);

    EXPECT_EQ (second.endedCount, 2);
    EXPECT_EQ (loadBytes (folder.file ("back/Studio/A.ir")), original);
}

TEST (IRPhaseInvertThread, AFailedWriteIsReportedAndTheRunGoesOn)
{
    TestFolder folder;
    writeIr (folder, "source/a.ir", tone());
    writeIr (folder, "source/b.ir", tone());
    // A folder where the first output belongs cannot be replaced by a file.
    folder.file ("dest/a.ir").createDirectory();

    RecordingReport report;
    run<IRPhaseInvertThread> (makeJob (folder, "*.ir"), report);

    EXPECT_EQ (report.endedCount, 1);
    EXPECT_EQ (report.failures, juce::StringArray (folder.file ("source/a.ir").getFullPathName() + ": Not a file path: " + folder.file ("dest/a.ir").getFullPathName() + "."));
    EXPECT_TRUE (folder.file ("dest/b.ir").existsAsFile());
}

// A destination above the source can put an output where a source still to be
// read lies: Pack/Pack/z.ir's output lands on Pack/z.ir, read after it. That
// output is refused; a file rewritten in place was read first.
TEST (IRPhaseInvertThread, NeverReplacesASourceItHasStillToRead)
{
    TestFolder folder;
    writeIr (folder, "Pack/Pack/Pack/z.ir", tone(), false, "inner");
    writeIr (folder, "Pack/Pack/z.ir", tone(), false, "outer");
    const auto outer = loadBytes (folder.file ("Pack/Pack/z.ir"));

    auto job = makeJob (folder, "*.ir");
    job.sourceFolder = folder.file ("Pack/Pack");
    job.destFolder = folder.file ("Pack");
    ASSERT_EQ (BatchPaths::findFiles (job.sourceFolder, "*.ir")->getFirst(), folder.file ("Pack/Pack/Pack/z.ir")) << "the inner file comes first";
    RecordingReport report;
    run<IRPhaseInvertThread> (job, report);

    EXPECT_EQ (loadBytes (folder.file ("Pack/Pack/z.ir")), outer);
    EXPECT_EQ (report.endedCount, 1);
    ASSERT_EQ (report.failures.size(), 1);
    EXPECT_EQ (report.failures[0], "The output of " + folder.file ("Pack/Pack/Pack/z.ir").getFullPathName() + " would replace " + folder.file ("Pack/Pack/z.ir").getFullPathName() + ", which the run had still to read; it was skipped.");
    IrFileContents written;
    ASSERT_TRUE (readIrFile (loadBytes (folder.file ("Pack/z.ir")).getData(), (size_t) irFileBytes, written));
    EXPECT_EQ (written.name, "outer");

    // The destination the source itself: each file is rewritten once read,
    // under its own name whatever the case of its extension.
    writeIr (folder, "Pack/Pack/Y.IR", tone());
    job.destFolder = job.sourceFolder;
    RecordingReport inPlace;
    run<IRPhaseInvertThread> (job, inPlace);
    EXPECT_EQ (inPlace.endedCount, 3);
    EXPECT_TRUE (inPlace.failures.isEmpty());
    for (const auto* name : { "Pack/Pack/z.ir", "Pack/Pack/Y.IR" })
    {
        ASSERT_TRUE (readIrFile (loadBytes (folder.file (name)).getData(), (size_t) irFileBytes, written)) << name;
        EXPECT_FLOAT_EQ ((float) written.samples[100], -(float) tone()[100]) << name;
    }
    juce::StringArray names;
    for (const auto& file : folder.file ("Pack/Pack").findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (" "), "Y.IR z.ir");
}

// Where the file system finds names without regard to case (Windows), a
// folder named in another case is the same folder, whatever its letters: a
// destination above the source never replaces a source still to be read, and
// one inside it is never read as input.
TEST (IRPhaseInvertThread, AFolderNamedInAnotherCaseIsTheSameFolder)
{
    // "Päck", and in capitals "PÄCK".
    const auto pack = juce::String::fromUTF8 ("P\xc3\xa4"
                                              "ck");
    const auto capitals = juce::String::fromUTF8 ("P\xc3\x84"
                                                  "CK");
    TestFolder folder;
    writeIr (folder, pack + "/Pack/Pack/z.ir", tone(), false, "inner");
    writeIr (folder, pack + "/Pack/z.ir", tone(), false, "outer");
    if (! folder.file (capitals).isDirectory())
        GTEST_SKIP() << "file names here keep their case: " << capitals << " is another folder than " << pack;
    const auto outer = loadBytes (folder.file (pack + "/Pack/z.ir"));

    auto job = makeJob (folder, "*.ir");
    job.sourceFolder = folder.file (pack + "/Pack");
    job.destFolder = folder.file (capitals);
    RecordingReport above;
    run<IRPhaseInvertThread> (job, above);
    EXPECT_EQ (loadBytes (folder.file (pack + "/Pack/z.ir")), outer);
    ASSERT_EQ (above.failures.size(), 1);
    EXPECT_EQ (above.failures[0], "The output of " + folder.file (pack + "/Pack/Pack/z.ir").getFullPathName() + " would replace " + folder.file (capitals + "/Pack/z.ir").getFullPathName() + ", which the run had still to read; it was skipped.");

    job.sourceFolder = folder.file (pack);
    job.destFolder = folder.file (capitals + "/Inverted");
    for (int pass = 0; pass < 2; ++pass)
    {
        RecordingReport inside;
        run<IRPhaseInvertThread> (job, inside);
        EXPECT_EQ (inside.outcome.filesFound, 3) << pass;
        EXPECT_EQ (inside.endedCount, 3) << pass;
    }
    EXPECT_FALSE (folder.file (pack + "/Inverted/Inverted").exists());
}

// A destination inside the source: a run never reads what a run wrote, so
// every run finds the same files however often it is repeated.
TEST (IRPhaseInvertThread, ADestinationInsideTheSourceIsNeverReadAsInput)
{
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    TestFolder folder;
    for (int i = 0; i < 5; ++i)
        writeIr (folder, "source/ir" + juce::String (i) + ".ir", tone());
    auto job = makeJob (folder, "*.ir");
    job.destFolder = folder.file ("source/inverted");
    // Reached through a link too, the destination is left out.
    ASSERT_TRUE (folder.file ("source/inverted").createSymbolicLink (folder.file ("source/alias"), false));

    for (int pass = 0; pass < 2; ++pass)
    {
        RecordingReport report;
        run<IRPhaseInvertThread> (job, report);
        EXPECT_EQ (report.outcome.filesFound, 5) << pass;
        EXPECT_EQ (report.endedCount, 5) << pass;
        EXPECT_EQ (folder.file ("source/inverted").getNumberOfChildFiles (juce::File::findFiles, "*.ir"), 5) << pass;
    }
}
