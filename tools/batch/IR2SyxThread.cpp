#include "tools/batch/IR2SyxThread.h"

#include "ir/core/FileData.h"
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

bool IR2SyxThread::prepareRun()
{
    loader.setFileList (getJobPaths());
    return true;
}

BatchWorker::FileResult IR2SyxThread::convertFile (int, const juce::File& file)
{
    const auto model = job.device.modelByte;
    if (! loader.loadNextFile (record) || ! (record.ok || record.errorCode == IRErrorCode::lumaspanSyx))
        return FileResult::passed();

    block.reset();
    if (! loader.appendDeviceBlock (&record, job.processingMode, job.outputFormat, block) || block.getSize() != (size_t) IRDataBlock::numBytes)
        return FileResult::passed();

    IRDataBlock deviceBlock;
    std::memcpy (deviceBlock.bytes, block.getData(), sizeof (deviceBlock.bytes));
    if (getSyxImageSize (model) == 0
        || ! encodeIRBlockToSyx (deviceBlock, LocationKind::none, 0, job.device, job.system ? &*job.system : nullptr, image))
        return FileResult::passed();

    const auto output = outputFor (file, file.getFileNameWithoutExtension() + ".syx", BatchPaths::getDeviceSubFolder (model));
    if (output == juce::File())
        return FileResult::passed();
    if (writeFileData (output.getFullPathName(), image).isNotEmpty())
    {
        noteProblem (writeErrorText (output));
        return FileResult::passed();
    }

    report.itemWritten (output);
    return FileResult::done (1);
}
