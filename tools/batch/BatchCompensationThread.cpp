#include "tools/batch/BatchCompensationThread.h"

#include "ir/core/IRConditioner.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"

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
    stopRun();
}

bool BatchCompensationThread::prepareRun()
{
    loader.setFileList (getJobPaths());
    const auto path = job.referenceIR.getFullPathName();
    if (! isUsableIRFile (job.referenceIR))
    {
        logError ("Invalid reference IR: " + path);
        return false;
    }
    if (! loadReferenceSpectrum (path, refSamples.data(), refReal.data(), refImag.data()))
    {
        logError ("Reference IR could not be processed: " + path);
        return false;
    }
    return true;
}

BatchWorker::FileResult BatchCompensationThread::convertFile (int, const juce::File& file)
{
    if (! loader.loadNextFile (record) || record.channelCount < 1)
    {
        logError ("IR contains no data: " + file.getFullPathName());
        return FileResult::skipped();
    }

    return convertChannels (record, [this, &file] (int channel)
                            { return convertChannel (record, channel, file); });
}

bool BatchCompensationThread::convertChannel (const IRRecord& record, int channel, const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto base = file.getFileNameWithoutExtension();
    // Device files and .ir files keep the IR name they carry.
    const auto keepsName = file.hasFileExtension (".ir;.syx");
    const auto suffix = keepsName ? juce::String() : DeviceImageMaker::channelSuffix (record, channel);
    const auto irName = keepsName ? record.name : DeviceImageMaker::makeChannelIRName (base, suffix);

    auto* samples = maker.loadChannel (record, channel);
    compensator.compensateWithReference (samples, refReal.data(), refImag.data());
    normaliseEnergy (samples, IRGeometry::bufferLength);

    if (! maker.buildBlock (irName, job.outputFormat))
    {
        logError ("Invalid IR: " + path);
        return false;
    }
    if (! maker.encodeImage (BatchJob::defaultModel))
    {
        logError ("Invalid IR: " + path);
        return false;
    }

    const auto syxFile = outputFor (file, base, suffix + "_c.syx", "SYX");
    if (syxFile == juce::File())
        return false;
    if (! writeSyxFile (syxFile.getFullPathName(), maker.getImage(), BatchJob::defaultModel))
    {
        logError ("Could not write to disk: " + syxFile.getFullPathName());
        return false;
    }
    outputWritten (syxFile);

    if (job.applicationFormat == OutputFormat::lumaspan)
    {
        const auto irFile = outputFor (file, base, suffix + "_c.ir", "IR");
        if (irFile == juce::File())
            return false;
        if (! writeIrFile (irFile.getFullPathName(), irName, samples, false))
        {
            logError ("Could not write to disk: " + irFile.getFullPathName());
            return false;
        }
        outputWritten (irFile);
    }
    return true;
}
