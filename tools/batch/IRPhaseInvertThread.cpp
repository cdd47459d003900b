#include "tools/batch/IRPhaseInvertThread.h"

IRPhaseInvertThread::IRPhaseInvertThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("IRPhaseInvert Thread", std::move (jobToRun), reportTo),
      samples ((size_t) irFileSampleCount),
      floatSamples ((size_t) irFileSampleCount)
{
}

IRPhaseInvertThread::~IRPhaseInvertThread()
{
    stopRun();
}

bool IRPhaseInvertThread::readIrFile (const juce::File& file, double* out, juce::String& name, bool& flag)
{
    IrFileContents contents;
    if (! readIrFileFrom (file, contents))
        return false;
    std::copy (contents.samples.begin(), contents.samples.end(), out);
    name = contents.name;
    flag = contents.processed;
    return true;
}

BatchWorker::FileResult IRPhaseInvertThread::convertFile (int, const juce::File& file)
{
    irName = {};
    if (! readIrFile (file, samples.data(), irName, minPhaseFlag))
        return FileResult::ended (unreadableIrText);

    for (size_t i = 0; i < samples.size(); ++i)
        floatSamples[i] = (float) -samples[i];

    const auto output = outputFor (file, file.getFileNameWithoutExtension(), file.getFileExtension());
    if (output == juce::File())
        return FileResult::skipped();
    const auto image = makeIrFileImage (irName, floatSamples.data(), minPhaseFlag);
    if (! writeOutput (output, image.getData(), image.getSize()))
        return FileResult::skipped();
    return FileResult::done (1);
}
