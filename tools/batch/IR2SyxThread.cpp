#include "tools/batch/IR2SyxThread.h"

#include "ir/core/IRSyxImage.h"
#include "tools/batch/BatchPaths.h"

IR2SyxThread::IR2SyxThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("IR2Syx Thread", std::move (jobToRun), reportTo)
{
}

IR2SyxThread::~IR2SyxThread()
{
    stopRun();
}

juce::StringArray IR2SyxThread::getOutputSubFolders() const
{
    return { BatchPaths::getDeviceSubFolder (job.device.modelByte) };
}

bool IR2SyxThread::prepareRun()
{
    loader.setFileList (getJobPaths());
    return true;
}

BatchWorker::FileResult IR2SyxThread::convertFile (int, const juce::File& file)
{
    // A file that fails is named in the run's end and the bar moves past it.
    const auto skip = [this, &file] (const juce::String& reason)
    {
        noteProblem (skippedText (file, reason));
        return FileResult::passed();
    };

    const auto model = job.device.modelByte;
    if (! loader.loadNextFile (record) || ! (record.ok || record.errorCode == IRErrorCode::lumaspanSyx))
        return skip (unreadableIrText);

    block.reset();
    if (! loader.appendDeviceBlock (&record, job.processingMode, job.outputFormat, block) || block.getSize() != (size_t) IRDataBlock::numBytes)
        return skip (unconvertibleText);
    if (getSyxImageSize (model) == 0)
        return skip ("the connected unit takes no IR image");

    IRDataBlock deviceBlock;
    std::memcpy (deviceBlock.bytes, block.getData(), sizeof (deviceBlock.bytes));
    if (! encodeIRBlockToSyx (deviceBlock, LocationKind::none, 0, job.device, job.system ? &*job.system : nullptr, image))
        return skip (unconvertibleText);

    const auto output = outputFor (file, file.getFileNameWithoutExtension(), ".syx", BatchPaths::getDeviceSubFolder (model));
    if (output == juce::File())
        return FileResult::passed();
    if (! writeOutput (output, image.getData(), image.getSize()))
        return FileResult::passed();
    return FileResult::done (1);
}
