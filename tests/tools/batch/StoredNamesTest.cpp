// The names the batch tools store in device images and .ir files: one rule
// for all, so the same file name gives the same bytes in every tool.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/Wav2SyxThread.h"

namespace
{
// "Café 東京 ñ": an accented letter, two characters of another script, and
// an accented letter written as a letter and a combining tilde.
const juce::String fileName = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac n\xcc\x83");
// One stored character per visible one: the accented e loses its accent, each of the two
// characters of the other script becomes an underscore, and the combining tilde is dropped, which
// leaves nine characters.
const std::string stored = "Cafe __ n";

// The name fields have a fixed width, so the tests compare the spaces after the name as well. A
// name longer than width would be cut by the same resize.
std::string padded (std::string name, size_t width)
{
    name.resize (width, ' ');
    return name;
}

std::string blockNameBytes (const juce::File& file)
{
    IRDataBlock block;
    EXPECT_TRUE (decodeCabIRSyx (loadBytes (file), block)) << file.getFullPathName();
    // The length is given, so the whole field is taken: a zero byte in it shows up as a mismatch
    // instead of ending the string early.
    return std::string ((const char*) block.bytes, IRDataBlock::nameLength);
}

std::string irNameBytes (const juce::File& file)
{
    const auto data = loadBytes (file);
    EXPECT_GE (data.getSize(), (size_t) irFileNameLength) << file.getFullPathName();
    // The expectation above does not stop the function, so a short file gives an empty string here
    // rather than a read past its end.
    return data.getSize() < (size_t) irFileNameLength ? std::string() : std::string ((const char*) data.getData(), irFileNameLength);
}
} // namespace

TEST (StoredNames, CopyFilenameToIRNameStoresTheFoldedName)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    // Both files start out named "old", so the folded name can only come from the run.
    const auto syx = folder.writeBytes ("source/" + fileName + ".syx", syxtest::cabImage ("old", syxtest::decayingTone (2040), 7));
    const auto ir = folder.file ("source/" + fileName + ".ir");
    auto samples = syxtest::decayingTone (2000);
    // writeIrFile gets a bare pointer with no length, so the buffer is brought to
    // irFileSampleCount first.
    samples.resize ((size_t) irFileSampleCount);
    ASSERT_TRUE (writeIrFile (ir.getFullPathName(), "old", samples.data(), true));

    RecordingReport report;
    CopyFilenameToIRNameThread worker (makeJob (folder, "*.syx;*.ir"), report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 2);
    EXPECT_EQ (blockNameBytes (syx), padded (stored, IRDataBlock::nameLength));
    EXPECT_EQ (irNameBytes (ir), padded (stored, irFileNameLength));
}

TEST (StoredNames, Wav2SyxStoresTheFoldedNameBeforeTheChannelSuffix)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.writeWav ("source/" + fileName + ".wav", { decay (2000, 300) }, 48000, 16);
    // The " 2" keeps the stereo file's outputs apart from the mono file's.
    folder.writeWav ("source/" + fileName + " 2.wav", { decay (2000, 300), decay (2000, 200) }, 48000, 16);

    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    runToEnd (worker);

    EXPECT_EQ (blockNameBytes (folder.file ("dest/SYX/" + fileName + ".syx")), padded (stored, IRDataBlock::nameLength));
    // The suffix follows the folded name: "Cafe __ n 2_L", then spaces.
    EXPECT_EQ (blockNameBytes (folder.file ("dest/SYX/" + fileName + " 2_L.syx")), padded (stored + " 2_L", IRDataBlock::nameLength));
}

TEST (StoredNames, ReferenceBatchStoresTheFoldedNameInImagesAndIrFiles)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.writeWav ("source/" + fileName + ".wav", { decay (6000, 500), decay (6000, 300) }, 48000, 24);
    // The reference is a unit impulse: one at the first sample, zero after it.
    std::vector<float> reference (4000, 0.0f);
    reference[0] = 1.0f;

    auto job = makeJob (folder, "*.wav");
    job.referenceIR = folder.writeWav ("reference.wav", { reference }, 48000, 24);
    job.outputFormat = OutputFormat::lumaspan;
    job.applicationFormat = OutputFormat::lumaspan;
    RecordingReport report;
    BatchCompensationThread worker (job, report);
    runToEnd (worker);

    // The file names end in "_R_c", but the stored name stops at "_R".
    EXPECT_EQ (blockNameBytes (folder.file ("dest/SYX/" + fileName + "_R_c.syx")), padded (stored + "_R", IRDataBlock::nameLength));
    EXPECT_EQ (irNameBytes (folder.file ("dest/IR/" + fileName + "_R_c.ir")), padded (stored + "_R", irFileNameLength));
}
