/*
 * Runs the batch worker that turns WAV files into .syx images and checks both what it leaves on
 * disk and what it reports. Each test writes its sources into a TestFolder, builds a job from that
 * folder and gives the worker a RecordingReport to fill. The outputs and the report are compared
 * only after runToEnd has returned. Flags and IR names are read back through the decoder, not
 * taken from the worker.
 */
#include "BatchTestSupport.h"

#include "ir/core/IRSyxImage.h"
#include "tools/batch/Wav2SyxThread.h"

namespace
{

IRDataBlock decodeImage (const juce::File& file)
{
    IRDataBlock block;
    // EXPECT, because ASSERT needs a function that returns void; after a failed decode the test
    // goes on with whatever the block holds.
    EXPECT_TRUE (decodeCabIRSyx (loadBytes (file), block)) << file.getFullPathName();
    return block;
}

juce::String blockName (const juce::File& file)
{
    const auto block = decodeImage (file);
    juce::String name;
    unpackIRBlockName (&block, name);
    return name;
}
} // namespace

TEST (Wav2SyxThread, MonoStereoAndBadFileGiveThreeImagesAndOneLogLine)
{
    TestFolder folder;
    folder.file ("source/sub").createDirectory();
    folder.writeWav ("source/mono.wav", { decay (3000, 300) }, 48000, 24);
    folder.writeWav ("source/sub/st.wav", { decay (4000, 400), decay (4000, 200) }, 44100, 16);
    folder.file ("source/bad.wav").replaceWithText ("not a wave file");

    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 3);
    // The mono file gives one image and the stereo file one per channel, 1 + 2 = 3; bad.wav adds
    // none.
    EXPECT_EQ (worker.getNumConverted(), 3);
    const juce::StringArray outputs { "dest/SYX/mono.syx", "dest/SYX/sub/st_L.syx", "dest/SYX/sub/st_R.syx" };
    for (const auto& name : outputs)
    {
        const auto bytes = loadBytes (folder.file (name));
        // A wrong size ends the test here, so the memcmp below cannot read past the end of a short
        // file.
        ASSERT_EQ (bytes.getSize(), 10905u) << name;
        const juce::uint8 firstFrame[] = { 0xF0, 0x00, 0x01, 0x74, 0x07, 0x7A, 0x7F, 0x7F, 0x00, 0x10, 0x68, 0xF7 };
        EXPECT_EQ (std::memcmp (bytes.getData(), firstFrame, sizeof (firstFrame)), 0) << name;
        EXPECT_EQ (decodeImage (folder.file (name)).getFlag(), IRDataBlock::floatFlag) << name;
    }
    EXPECT_EQ (blockName (folder.file ("dest/SYX/sub/st_R.syx")), "st_R");
    EXPECT_EQ (report.written.size(), 3);

    // bad.wav comes first in the order, so only the last two files move the bar.
    EXPECT_EQ (report.progress, (std::vector<double> { 2.0 / 3.0, 0.9999, 0.0 }));

    const auto log = folder.file ("desktop/Tavrin-Wav2Syx-Batch-Errors.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("**********************************************************\r\n"));
    EXPECT_TRUE (log.contains ("Log started: "));
    // The leading line break pins the path to the start of a line, and endsWith lets nothing
    // follow it.
    EXPECT_TRUE (log.endsWith ("\r\n" + folder.file ("source/bad.wav").getFullPathName() + " was skipped: it is not a WAV file.\r\n")) << log;
    juce::String logPath;
    EXPECT_TRUE (worker.hasLoggedErrors (logPath));
    EXPECT_EQ (logPath, folder.file ("desktop/Tavrin-Wav2Syx-Batch-Errors.log").getFullPathName());
}

TEST (Wav2SyxThread, LumaspanFormScramblesWithItsFlag)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.writeWav ("source/a.wav", { decay (9000, 2000) }, 48000, 24);

    auto job = makeJob (folder, "*.wav");
    job.outputFormat = OutputFormat::lumaspan;
    RecordingReport report;
    Wav2SyxThread worker (job, report);
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 1);
    EXPECT_EQ (decodeImage (folder.file ("dest/SYX/a.syx")).getFlag(), IRDataBlock::lumaspanFlag);
    EXPECT_FALSE (folder.file ("desktop/Tavrin-Wav2Syx-Batch-Errors.log").exists()) << "a run without errors leaves the log alone";
}

TEST (Wav2SyxThread, LongStereoNamesKeepTheFileNameAndEndTheIRNameWithTheSuffix)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    const juce::String name = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    ASSERT_EQ (name.length(), 40);
    folder.writeWav ("source/" + name + ".wav", { decay (2000, 300), decay (2000, 300) }, 48000, 16);

    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    runToEnd (worker);

    // The base name is cut to 29 characters before the suffix, 31 in all:
    // "0123456789abcdefghijklmnopqrs_L". The file name keeps all 40.
    EXPECT_EQ (blockName (folder.file ("dest/SYX/" + name + "_L.syx")), name.substring (0, 29) + "_L");
    EXPECT_EQ (blockName (folder.file ("dest/SYX/" + name + "_R.syx")), name.substring (0, 29) + "_R");
}

TEST (Wav2SyxThread, CancelDuringTheFirstOfTenFinishesItAndTouchesNoOther)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    for (int i = 0; i < 10; ++i)
        folder.writeWav ("source/ir" + juce::String (i) + ".wav", { decay (2000, 300) }, 48000, 16);

    RecordingReport report;
    Wav2SyxThread worker (makeJob (folder, "*.wav"), report);
    // The hook refers to the worker, so it is set once the worker exists and before the run
    // starts.
    report.onItem = [&worker]
    { worker.cancel(); };
    runToEnd (worker);

    EXPECT_EQ (report.endedCount, 1);
    EXPECT_TRUE (folder.file ("dest/SYX/ir0.syx").existsAsFile());
    // Together with the check above, a count of one means ir0.syx is the only output.
    EXPECT_EQ (folder.file ("dest/SYX").getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (report.progress, (std::vector<double> { 0.1, 0.0 }));
}
