// The workers that rewrite names in place and compensate by a reference IR.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IrFile.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"

using namespace syxtest;

namespace
{
// A tone of the given length in a buffer of irFileSampleCount samples: resize fills a shorter one
// up with zeros and would cut a longer one.
std::vector<double> tone (int length = irFileSampleCount)
{
    auto samples = decayingTone (length);
    samples.resize ((size_t) irFileSampleCount);
    return samples;
}

juce::String syxName (const juce::File& file)
{
    juce::String name;
    EXPECT_TRUE (readSyxIRName (loadBytes (file), name)) << file.getFullPathName();
    return name;
}

} // namespace

// Three files, two of them renamed: the text file posing as an .ir is reported as a failure, but
// does not count as ended and does not stop the run.
TEST (CopyFilenameToIRNameThread, RenamesDeviceAndIrFilesInPlaceAndLeavesOthersWhole)
{
    TestFolder folder;
    folder.file ("source/sub").createDirectory();
    const auto syx = folder.writeBytes ("source/A.syx", cabImage ("old", tone (2040), 7));
    // The two bytes c3 a9 are one accented letter in UTF-8; a plain char pointer would have
    // juce::String take them as two characters.
    const auto ir = folder.file (juce::CharPointer_UTF8 ("source/sub/B caf\xc3\xa9.ir"));
    ASSERT_TRUE (writeIrFile (ir.getFullPathName(), "old name", tone().data(), true));
    const auto fake = folder.file ("source/fake.ir");
    fake.replaceWithText ("not an ir file, although it is named like one");
    // Read before the worker starts, since it rewrites these same files in place.
    const auto syxBefore = loadBytes (syx), irBefore = loadBytes (ir), fakeBefore = loadBytes (fake);

    RecordingReport report;
    CopyFilenameToIRNameThread worker (makeJob (folder, "*.syx;*.ir"), report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 2);
    EXPECT_EQ (syxName (syx), "A");
    IRDataBlock before, after;
    ASSERT_TRUE (decodeCabIRSyx (syxBefore, before));
    ASSERT_TRUE (decodeCabIRSyx (loadBytes (syx), after));
    // The comparison starts after the first 32 bytes, as the new name is meant to change the start
    // of the block.
    EXPECT_EQ (std::memcmp (before.bytes + 32, after.bytes + 32, sizeof (before.bytes) - 32), 0) << "flag and samples stay";

    // Only the name field changes, the accented letter as its base letter.
    const auto irAfter = loadBytes (ir);
    // Must hold before the memcmp below, which takes its length from the old file and would read
    // past the end of a shorter new one.
    ASSERT_EQ (irAfter.getSize(), irBefore.getSize());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) irAfter.getData(), irFileNameLength), juce::String ("B cafe").paddedRight (' ', irFileNameLength));
    EXPECT_EQ (std::memcmp (irAfter.begin() + irFileNameLength, irBefore.begin() + irFileNameLength, irBefore.getSize() - irFileNameLength), 0);

    EXPECT_EQ (loadBytes (fake), fakeBefore);
    ASSERT_EQ (report.failures.size(), 1);
    EXPECT_TRUE (report.failures[0].contains ("fake.ir"));
}

// The job's patterns are in small letters, so a count of 2 shows that they match whatever the
// case, and the names Y and Z that such an extension is still left out of the name.
TEST (CopyFilenameToIRNameThread, RenamesFilesWhoseExtensionsAreInCapitals)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    const auto syx = folder.writeBytes ("source/Y.SYX", cabImage ("old", tone (2040), 7));
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    const auto ir = folder.writeBytes ("source/Z.Ir", makeIrFileImage ("old", samples.data(), false));

    RecordingReport report;
    CopyFilenameToIRNameThread worker (makeJob (folder, "*.syx;*.ir"), report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 2);
    EXPECT_EQ (syxName (syx), "Y");
    const auto irAfter = loadBytes (ir);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) irAfter.getData(), irFileNameLength), juce::String ("Z").paddedRight (' ', irFileNameLength));
}

TEST (CopyFilenameToIRNameThread, ARawDumpEndsTheRunAndEarlierFilesKeepTheirNewNames)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    const auto first = folder.writeBytes ("source/a.syx", cabImage ("old", tone (2040), 7));
    const auto dump = folder.writeBytes ("source/b.syx", rawDump (rawSamples(), 7));
    const auto last = folder.writeBytes ("source/c.syx", cabImage ("old", tone (2040), 7));
    const auto dumpBefore = loadBytes (dump);

    RecordingReport report;
    CopyFilenameToIRNameThread worker (makeJob (folder, "*.syx"), report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 1);
    EXPECT_EQ (syxName (first), "a");
    EXPECT_EQ (loadBytes (dump), dumpBefore);
    EXPECT_EQ (syxName (last), "old");
}

// One stereo WAV is compensated under each application format while the job's output format stays
// the same, so a difference in the files written comes from the application format alone.
TEST (BatchCompensationThread, WritesTheFourFilesOfAStereoWavWithTheirNames)
{
    struct Case
    {
        OutputFormat applicationFormat;
        // Two channels, each with a .syx and, for lumaspan, an .ir as well: 2 x 2 = 4 files,
        // against 2 x 1 = 2 for standard.
        int files;
    };
    for (const auto& c : { Case { OutputFormat::lumaspan, 4 }, Case { OutputFormat::standard, 2 } })
    {
        // A new folder for each case, so that the .ir files of the first cannot be found in the
        // second.
        TestFolder folder;
        folder.file ("source/4x12").createDirectory();
        folder.writeWav ("source/4x12/V30.wav", { decay (6000, 500), decay (6000, 300) }, 48000, 24);
        // A reference whose spectrum has silent bins: the division stays finite.
        std::vector<float> reference (4000, 0.0f);
        // Two equal impulses two samples apart cancel where two samples are half a period: at a
        // quarter of the sample rate, 12 kHz here, the sum is 1 - 1 = 0.
        reference[0] = 1.0f;
        reference[2] = 1.0f;
        // Kept beside the source folder rather than in it, where the job's *.wav would take it as
        // an input too.
        const auto referenceFile = folder.writeWav ("reference.wav", { reference }, 48000, 24);

        auto job = makeJob (folder, "*.syx;*.wav;*.ir");
        job.referenceIR = referenceFile;
        job.outputFormat = OutputFormat::lumaspan;
        job.applicationFormat = c.applicationFormat;
        RecordingReport report;
        BatchCompensationThread worker (job, report);
        runToEnd (worker);

        // Counts the channels, not the files, so it is 2 in both cases.
        EXPECT_EQ (report.endedCount, 2);
        EXPECT_EQ (report.written.size(), c.files);
        // The _c is only in the file's name; the name stored inside ends with the channel.
        EXPECT_EQ (syxName (folder.file ("dest/SYX/4x12/V30_L_c.syx")), "V30_L");
        EXPECT_EQ (syxName (folder.file ("dest/SYX/4x12/V30_R_c.syx")), "V30_R");
        EXPECT_EQ (folder.file ("dest/IR/4x12/V30_R_c.ir").existsAsFile(), c.applicationFormat == OutputFormat::lumaspan);
        juce::String unused;
        EXPECT_FALSE (worker.hasLoggedErrors (unused));
    }
}
