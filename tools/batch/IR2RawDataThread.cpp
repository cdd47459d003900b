#include "tools/batch/IR2RawDataThread.h"

#include "ir/core/FileData.h"
#include "ir/core/PlotMapping.h"
#include "tools/batch/DeviceImageMaker.h"
#include "tools/batch/ScientificFormat.h"

#include <algorithm>

IR2RawDataThread::IR2RawDataThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("IR2Dat Thread", std::move (jobToRun), reportTo),
      samples ((size_t) IRGeometry::bufferLength),
      work ((size_t) IRGeometry::bufferLength),
      values ((size_t) deviceListLength)
{
}

IR2RawDataThread::~IR2RawDataThread()
{
    stopRun();
}

bool IR2RawDataThread::readIrSamples (const juce::File& file, double* out)
{
    IrFileContents contents;
    if (! readIrFileFrom (file, contents))
        return false;
    std::fill (out, out + IRGeometry::bufferLength, 0.0);
    std::copy (contents.samples.begin(), contents.samples.end(), out);
    return true;
}

bool IR2RawDataThread::writeValueList (const juce::File& file, const double* data, int count)
{
    // One buffer for the whole run: a fresh one per list costs more in page
    // faults than the formatting.
    static constexpr size_t longestLine = longestScientific + 2;
    text.resize (std::max (text.size(), (size_t) count * longestLine));
    auto* end = text.data();
    for (int i = 0; i < count; ++i)
    {
        end = formatScientific (end, data[i]);
        *end++ = ',';
        *end++ = '\n';
    }
    return replaceFileContents (file, text.data(), (size_t) (end - text.data())).wasOk();
}

bool IR2RawDataThread::writeList (const juce::File& file, const juce::String& extension, const double* data, int count)
{
    const auto output = outputFor (file, file.getFileNameWithoutExtension() + extension);
    if (output == juce::File())
        return false;
    if (! writeValueList (output, data, count))
    {
        noteProblem (writeErrorText (output));
        return false;
    }
    report.itemWritten (output);
    return true;
}

BatchWorker::FileResult IR2RawDataThread::convertFile (int, const juce::File& file)
{
    std::fill (work.begin(), work.end(), 0.0);
    std::fill (values.begin(), values.end(), 0.0);
    if (! readIrSamples (file, samples.data()))
        return FileResult::ended (unreadableIrText);

    applyProcessingMode (conditioner, samples.data(), job.processingMode);
    if (! writeList (file, ".irdat", samples.data(), IRGeometry::bufferLength))
        return FileResult::skipped();

    const auto lumaspan = job.outputFormat == OutputFormat::lumaspan;
    const auto* source = samples.data();
    if (lumaspan)
    {
        conditioner.copyWithFadeOut (samples.data(), work.data(), IRGeometry::keptSamples);
        if (! converter.convert (work.data()))
            return FileResult::skipped();
        source = work.data();
    }

    copyIRSamplesWithMarker (source, values.data(), lumaspan);
    if (! writeList (file, lumaspan ? ".udat" : ".dat", values.data(), deviceListLength))
        return FileResult::skipped();
    return FileResult::done (1);
}
