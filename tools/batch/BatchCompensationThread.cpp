/*
 * Divides each IR of a batch by one reference and writes the results as device files. prepareRun
 * loads the reference's spectrum into refReal and refImag; convertFile then has record filled from
 * a source, and convertChannel takes one channel of it through maker to the written outputs. The
 * spectrum, record and maker are members reused from file to file, so conversions must not
 * overlap, and none may start before prepareRun has returned true.
 */
#include "tools/batch/BatchCompensationThread.h"

#include "ir/core/IRConditioner.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "tools/batch/SourceFailure.h"

// The buffers get their full length here because loadReferenceSpectrum is handed bare pointers and
// cannot grow them.
BatchCompensationThread::BatchCompensationThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("Batch Compensation Thread", std::move (jobToRun), reportTo),
      refSamples ((size_t) IRGeometry::bufferLength),
      refReal ((size_t) IRGeometry::bufferLength),
      refImag ((size_t) IRGeometry::bufferLength)
{
    setLogName (logName);
}

BatchCompensationThread::~BatchCompensationThread()
{
    // The run has to end while this class's members and overrides still exist; in the base
    // destructor they would already be gone.
    stopRun();
}

bool BatchCompensationThread::prepareRun()
{
    loader.setFileList (getJobPaths());
    const auto path = job.referenceIR.getFullPathName();
    if (! isUsableIRFile (job.referenceIR))
    {
        setRunProblem ("The reference IR " + path + " cannot be used: " + SourceFailure::whyUnusable (job.referenceIR) + ".");
        return false;
    }
    if (! loadReferenceSpectrum (path, refSamples.data(), refReal.data(), refImag.data()))
    {
        setRunProblem ("The reference IR " + path + " could not be processed: its spectrum cannot be made.");
        return false;
    }
    return true;
}

std::vector<BatchWorker::OutputPlace> BatchCompensationThread::getOutputPlaces (const juce::File& source) const
{
    // A WAV's channels are known once it is read: every name it may give.
    const juce::StringArray suffixes = source.hasFileExtension (".ir;.syx") ? juce::StringArray ("") : juce::StringArray ("", "_L", "_R");
    // With the Lumaspan format a WAV gives six places, three suffixes with two files each; a .syx
    // source gives two.
    std::vector<OutputPlace> places;
    for (const auto& suffix : suffixes)
    {
        places.push_back ({ suffix + "_c.syx", "SYX" });
        if (job.applicationFormat == OutputFormat::lumaspan)
            places.push_back ({ suffix + "_c.ir", "IR" });
    }
    return places;
}

BatchWorker::FileResult BatchCompensationThread::convertFile (int, const juce::File& file)
{
    // The same call fills record, which the conversion below reads.
    if (const auto why = whyNoIR (loader, record, file); why.isNotEmpty())
    {
        noteProblem (skippedText (file, why));
        return FileResult::skipped();
    }

    return convertChannels (record, [this, &file] (int channel)
                            { return convertChannel (record, channel, file); });
}

bool BatchCompensationThread::convertChannel (const IRRecord& record, int channel, const juce::File& file)
{
    const auto base = file.getFileNameWithoutExtension();
    // Device files and .ir files keep the IR name they carry.
    const auto keepsName = file.hasFileExtension (".ir;.syx");
    const auto suffix = keepsName ? juce::String() : DeviceImageMaker::channelSuffix (record, channel);
    const auto irName = keepsName ? record.name : DeviceImageMaker::makeChannelIRName (base, suffix);

    // samples points into maker's own buffer and is changed in place, so both steps must come
    // before buildBlock. Normalising comes second because the division changes the energy.
    auto* samples = maker.loadChannel (record, channel);
    compensator.compensateWithReference (samples, refReal.data(), refImag.data());
    normaliseEnergy (samples, IRGeometry::bufferLength);

    if (! maker.buildBlock (irName, job.outputFormat) || ! maker.encodeImage (BatchJob::defaultModel))
    {
        noteProblem (skippedText (file, unconvertibleText));
        return false;
    }

    // An empty File means there is no place for the output, and the channel counts as failed.
    const auto syxFile = outputFor (file, base, suffix + "_c.syx", "SYX");
    if (syxFile == juce::File())
        return false;
    if (! writeOutput (syxFile, maker.getImage().getData(), (size_t) getSyxImageSize (BatchJob::defaultModel)))
        return false;

    if (job.applicationFormat == OutputFormat::lumaspan)
    {
        const auto irFile = outputFor (file, base, suffix + "_c.ir", "IR");
        if (irFile == juce::File())
            return false;
        // The .ir takes its samples from the same compensated buffer, cut to the first
        // irFileSampleCount.
        const std::vector<float> floats (samples, samples + irFileSampleCount);
        const auto image = makeIrFileImage (irName, floats.data(), false);
        if (! writeOutput (irFile, image.getData(), image.getSize()))
            return false;
    }
    return true;
}
