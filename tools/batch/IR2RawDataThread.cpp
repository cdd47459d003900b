#include "tools/batch/IR2RawDataThread.h"

#include "ir/core/FileData.h"
#include "ir/core/PlotMapping.h"
#include "tools/batch/DeviceImageMaker.h"
#include "tools/batch/ScientificFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr size_t longestLine = longestScientific + 2;

bool isPositiveZero (double value)
{
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits == 0;
}

// Writes count lines of "0.000000e+00,\n", each copy doubling what is written.
char* writeZeroLines (char* out, size_t count)
{
    static constexpr char zeroLine[] = "0.000000e+00,\n";
    static constexpr size_t lineLength = sizeof (zeroLine) - 1;
    if (count == 0)
        return out;
    std::memcpy (out, zeroLine, lineLength);
    const auto total = count * lineLength;
    for (auto written = lineLength; written < total;)
    {
        const auto copied = std::min (written, total - written);
        std::memcpy (out + written, out, copied);
        written += copied;
    }
    return out + total;
}
} // namespace

IR2RawDataThread::IR2RawDataThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("IR2Dat Thread", std::move (jobToRun), reportTo),
      samples ((size_t) IRGeometry::bufferLength),
      work ((size_t) IRGeometry::bufferLength),
      values ((size_t) deviceListLength),
      text ((size_t) IRGeometry::bufferLength * longestLine)
{
}

IR2RawDataThread::~IR2RawDataThread()
{
    stopRun();
}

bool IR2RawDataThread::readIrSamples (const juce::File& file)
{
    IrFileContents contents;
    if (! readIrFileFrom (file, contents))
        return false;
    const auto end = std::copy (contents.samples.begin(), contents.samples.end(), samples.begin());
    std::fill (end, samples.end(), 0.0);
    return true;
}

void IR2RawDataThread::appendValues (const double* data, int count)
{
    jassert (textLength + (size_t) count * longestLine <= text.size());
    // A buffer ends in a long run of zeros, whose lines are all alike.
    auto formatted = count;
    while (formatted > 0 && isPositiveZero (data[formatted - 1]))
        --formatted;
    auto* end = formatScientificLines (text.data() + textLength, data, (size_t) formatted);
    end = writeZeroLines (end, (size_t) (count - formatted));
    textLength = (size_t) (end - text.data());
}

bool IR2RawDataThread::writeList (const juce::File& file, const juce::String& extension)
{
    const auto output = outputFor (file, file.getFileNameWithoutExtension(), extension);
    if (output == juce::File())
        return false;
    return writeOutput (output, text.data(), textLength);
}

bool IR2RawDataThread::makeDeviceList (size_t sharedHeadLength)
{
    if (job.outputFormat != OutputFormat::lumaspan)
    {
        // The block's samples are the IR's first ones, whose text the full
        // list's head already holds; only the padding after them is new.
        copyIRSamplesWithMarker (samples.data(), values.data(), false);
        textLength = sharedHeadLength;
        appendValues (values.data() + exportSampleCount, deviceListLength - exportSampleCount);
        return true;
    }

    std::fill (work.begin() + IRGeometry::keptSamples, work.end(), 0.0);
    conditioner.copyWithFadeOut (samples.data(), work.data(), IRGeometry::keptSamples);
    if (! converter.convert (work.data()))
        return false;
    copyIRSamplesWithMarker (work.data(), values.data(), true);
    textLength = 0;
    appendValues (values.data(), deviceListLength);
    return true;
}

std::vector<BatchWorker::OutputPlace> IR2RawDataThread::getOutputPlaces (const juce::File&) const
{
    return { { ".irdat", {} }, { job.outputFormat == OutputFormat::lumaspan ? ".udat" : ".dat", {} } };
}

BatchWorker::FileResult IR2RawDataThread::convertFile (int, const juce::File& file)
{
    if (! readIrSamples (file))
        return FileResult::ended (unreadableIrText);

    applyProcessingMode (conditioner, samples.data(), job.processingMode);
    textLength = 0;
    appendValues (samples.data(), exportSampleCount);
    const auto headLength = textLength;
    appendValues (samples.data() + exportSampleCount, IRGeometry::bufferLength - exportSampleCount);
    if (! writeList (file, ".irdat"))
        return FileResult::skipped();

    if (! makeDeviceList (headLength))
    {
        noteProblem (skippedText (file, unconvertibleText));
        return FileResult::skipped();
    }
    if (! writeList (file, job.outputFormat == OutputFormat::lumaspan ? ".udat" : ".dat"))
        return FileResult::skipped();
    return FileResult::done (1);
}
