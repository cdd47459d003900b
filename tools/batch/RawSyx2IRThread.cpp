#include "tools/batch/RawSyx2IRThread.h"

#include "device/protocol/SysExFunction.h"
#include "ir/core/FileData.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRSyxImage.h"
#include "tools/batch/DeviceImageMaker.h"

RawSyx2IRThread::RawSyx2IRThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("RawSyx2IR Thread", std::move (jobToRun), reportTo),
      words ((size_t) maxWords),
      floatSamples ((size_t) IRGeometry::bufferLength),
      doubleSamples ((size_t) IRGeometry::bufferLength)
{
}

RawSyx2IRThread::~RawSyx2IRThread()
{
    stopRun();
}

BatchWorker::FileResult RawSyx2IRThread::convertFile (int, const juce::File& file)
{
    // Byte 5 is the function of the first message: a raw dump starts with its START.
    static constexpr size_t functionByte = 5;

    juce::MemoryBlock data;
    if (! readSourceFile (file, data))
        return FileResult::ended (unreadableText);
    // A folder of dumps often holds the unit's ordinary IR files too: each is
    // named and the run goes on to the dumps after it.
    if (data.getSize() <= functionByte || (juce::uint8) data[functionByte] != SYSEX_RAWIR_START
        || ! decodeRawIRSyx (data.getData(), data.getSize(), words.data(), maxWords))
    {
        noteProblem (skippedText (file, "it is not a whole raw IR dump"));
        return FileResult::skipped();
    }

    const auto name = file.getFileNameWithoutExtension();
    // The decoder zeroes the words after the dump's own and every file writes
    // the same kept floats, so only the processing buffer is cleared.
    if (job.processingMode == ProcessingMode::none)
        std::memcpy (floatSamples.data(), words.data(), sizeof (float) * (size_t) rawIRNumSamples);
    else
    {
        std::fill (doubleSamples.begin(), doubleSamples.end(), 0.0);
        convertRawIRSamples (words.data(), doubleSamples.data());
        applyProcessingMode (conditioner, doubleSamples.data(), job.processingMode);
        convertSamplesToFloat (doubleSamples.data(), floatSamples.data());
    }

    auto output = outputFor (file, name, ".ir");
    if (output == juce::File())
        return FileResult::skipped();
    const auto image = makeIrFileImage (name, floatSamples.data(), job.processingMode == ProcessingMode::minimumPhase);
    const auto written = writeOutputFile (output, image.getData(), image.getSize());
    if (output == juce::File())
        return FileResult::skipped();
    if (written.failed())
        return FileResult::ended (writeErrorText (output, written.getErrorMessage()).trimCharactersAtEnd ("."));
    return FileResult::done (1);
}
