#include "ir/core/IRBatchLoader.h"

#include "ir/core/DeviceBlockExport.h"
#include "ir/core/IRSyxImage.h"

#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace
{
// The name a block gets when its IR has none.
const char* const emptyBlockName = "EMPTY";
} // namespace

IRBatchLoader::IRBatchLoader()
{
    setThreadCount (juce::SystemStats::getNumCpus());
    prepareTables();
}

IRBatchLoader::IRBatchLoader (const juce::StringArray& pathsToLoad)
    : IRBatchLoader()
{
    setFileList (pathsToLoad);
}

IRBatchLoader::~IRBatchLoader()
{
    clearRecords();
}

void IRBatchLoader::prepareTables()
{
    count = 0;
    next = 0;
}

void IRBatchLoader::setFileList (const juce::StringArray& pathsToLoad)
{
    paths = pathsToLoad;
    count = paths.size();
    next = 0;
    clearRecords();
}

bool IRBatchLoader::loadNextFile (IRRecord& record)
{
    if (next >= count)
        return false;

    fileLoader.load (paths[next++], record);
    return true;
}

bool IRBatchLoader::appendDeviceBlock (const IRRecord* record, ProcessingMode processingMode, OutputFormat outputFormat, juce::MemoryBlock& out)
{
    block.clear();

    if (record == nullptr)
        return false;

    if (record->ok)
    {
        if (! fillExportBlock (*record, processingMode, outputFormat))
            return false;

        out.append (block.bytes, IRDataBlock::numBytes);
        return true;
    }

    // A scrambled block read from a .syx file goes on exactly as the file held it.
    if (record->errorCode == IRErrorCode::lumaspanSyx && decodeCabIRSyx (record->rawSyx, block))
    {
        out.append (block.bytes, IRDataBlock::numBytes);
        return true;
    }

    return false;
}

bool IRBatchLoader::fillExportBlock (const IRRecord& record, ProcessingMode processingMode, OutputFormat outputFormat)
{
    if (exportTools == nullptr)
        exportTools = std::make_unique<ExportTools>();

    auto& [buffer, conditioner, converter] = *exportTools;
    record.getChosenChannel().copyTo (buffer.data(), (int) buffer.size());

    auto* samples = buffer.data();
    const auto isWav = record.fileType == IRFileType::wav;

    if (isWav)
    {
        const auto fadeAt = record.getFileLengthAt48k();
        conditioner.fadeOut (samples, fadeAt < IRConditioner::maxFadeEnd ? fadeAt : record.length);
    }

    if (record.fileType != IRFileType::syx)
        normaliseEnergy (samples, record.length);

    const auto isIrFile = record.fileType == IRFileType::ir || record.fileType == IRFileType::irx;
    const auto isProcessable = isWav || (isIrFile && ! record.isProcessed);

    if (isProcessable && processingMode == ProcessingMode::autoTrim)
        trimPreDelay (samples);
    else if (isProcessable && processingMode == ProcessingMode::minimumPhase)
        conditioner.makeMinimumPhase (0.0, samples);

    return buildDeviceBlock (samples, record.name.isEmpty() ? juce::String (emptyBlockName) : record.name, outputFormat, conditioner, converter, block);
}

void IRBatchLoader::loadAllFiles()
{
    const auto firstPath = next;
    const auto firstRecord = records.size();
    const auto numFiles = count - next;

    if (numFiles <= 0)
        return;

    for (int i = 0; i < numFiles; ++i)
        records.add (new IRRecord());

    next = count;
    loadInParallel (firstPath, firstRecord, numFiles, juce::jmin (threadCount, numFiles));
}

void IRBatchLoader::loadInParallel (int firstPath, int firstRecord, int numFiles, int threads)
{
    // Each thread takes the next file not yet taken, so a slow file holds
    // up only its own thread.
    std::atomic<int> nextFile { 0 };
    const auto work = [&] (IRFileLoader& loader)
    {
        for (auto i = nextFile++; i < numFiles; i = nextFile++)
            loader.load (paths[firstPath + i], *records.getUnchecked (firstRecord + i));
    };

    std::vector<std::thread> helpers;

    for (int t = 1; t < threads; ++t)
    {
        try
        {
            helpers.emplace_back ([&work]
                                  {
                                      // Without the memory for its own loader a
                                      // thread takes no file; the others load them.
                                      std::unique_ptr<IRFileLoader> own;
                                      try
                                      {
                                          own = std::make_unique<IRFileLoader>();
                                      }
                                      catch (const std::bad_alloc&)
                                      {
                                          return;
                                      }
                                      work (*own); });
        }
        catch (const std::system_error&)
        {
            break; // the threads there are share the work
        }
    }

    work (fileLoader);

    for (auto& helper : helpers)
        helper.join();
}

void IRBatchLoader::setThreadCount (int threads) noexcept
{
    threadCount = juce::jmax (1, threads);
}

void IRBatchLoader::getRecords (juce::Array<IRRecord*>& out) const
{
    out.clearQuick();

    for (auto* record : records)
        out.add (record);
}

void IRBatchLoader::clearRecords()
{
    // First to last, the order they were made in: the heap then takes their
    // memory back in one piece at the end, where deleting from the last one
    // down would hand pages back to the system every few records.
    for (int i = 0; i < records.size(); ++i)
        delete records.getUnchecked (i);

    records.clearQuick (false);
}
