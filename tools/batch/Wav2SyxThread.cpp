/*
 * Turns each WAV of a job into one SYX file per channel. convertFile loads the file into record,
 * and convertChannel takes one channel through the maker: fade, level, processing mode, block,
 * image, file. Loader, record and maker are reused from file to file, so conversions must follow
 * one another.
 */
#include "tools/batch/Wav2SyxThread.h"

#include "ir/core/IRConditioner.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IRSyxImage.h"

Wav2SyxThread::Wav2SyxThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("Wav2Syx Thread", std::move (jobToRun), reportTo)
{
    setLogName (logName);
}

Wav2SyxThread::~Wav2SyxThread()
{
    // Ends the run while loader, record and maker still exist; they are destroyed before the base
    // class.
    stopRun();
}

bool Wav2SyxThread::prepareRun()
{
    loader.setFileList (getJobPaths());
    return true;
}

BatchWorker::FileResult Wav2SyxThread::convertFile (int, const juce::File& file)
{
    if (const auto why = whyNoIR (loader, record, file); why.isNotEmpty())
    {
        noteProblem (skippedText (file, why));
        return FileResult::skipped();
    }

    return convertChannels (record, [this, &file] (int channel)
                            { return convertChannel (record, channel, file); });
}

bool Wav2SyxThread::convertChannel (const IRRecord& source, int channel, const juce::File& file)
{
    const auto suffix = DeviceImageMaker::channelSuffix (source, channel);

    auto* samples = maker.loadChannel (source, channel);
    // A short WAV fades out at its own end, a long one at the kept length.
    const auto length = source.getFileLengthAt48k();
    // With a kept length of 2048, a WAV of 500 samples fades out at 500 and one of 5000 at 2048.
    maker.fadeOut (length < source.length ? length : source.length);
    // Comes after the fade, so the energy is measured on what the fade left.
    normaliseEnergy (samples, source.length);
    maker.applyProcessing (job.processingMode);

    const auto output = outputFor (file, file.getFileNameWithoutExtension(), suffix + ".syx", "SYX");
    if (output == juce::File())
        return false;

    if (! maker.buildBlock (DeviceImageMaker::makeChannelIRName (file.getFileNameWithoutExtension(), suffix), job.outputFormat)
        || ! maker.encodeImage (BatchJob::defaultModel))
    {
        noteProblem (skippedText (file, unconvertibleText));
        return false;
    }

    return writeOutput (output, maker.getImage().getData(), (size_t) getSyxImageSize (BatchJob::defaultModel));
}
