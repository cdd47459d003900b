#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRExportOptions.h"
#include "ir/core/IRFileLoader.h"
#include "ir/core/IRRecord.h"
#include "ir/core/LumaspanConverter.h"

#include <memory>
#include <vector>

// Loads a list of IR files, each by its extension, into records: device .syx
// dumps (cab-IR images and raw-IR dumps), WAV files, and the program's own
// .ir/.irx files. Every listed file gives one record, good or failed; the
// loader owns them until it is destroyed or its list is replaced.
//
// One loader serves one thread at a time and takes no lock; every user (slot
// component, batch tool, the engine's reference loader) builds its own.
// loadAllFiles spreads the files over a pool of worker threads, one per core,
// that live only for that call: each worker has its own file loader and
// fills only the records it takes, so the records come out exactly as from
// one thread, in list order. Past the call, a batch holds only its records,
// and each record only the samples its file gave.
class IRBatchLoader
{
public:
    IRBatchLoader();
    explicit IRBatchLoader (const juce::StringArray& paths);
    ~IRBatchLoader();

    // Empties the list (count and next 0). The resampler tables are built
    // with the loader and stay.
    void prepareTables();

    // Replaces the list, starts again at its first path, deletes all records.
    void setFileList (const juce::StringArray& paths);

    // Loads the next listed path into record (reset first) and moves on.
    // False, with record untouched, once the list is exhausted; true for a
    // file that failed as well (record.ok and record.errorCode tell).
    bool loadNextFile (IRRecord& record);

    // Loads every remaining path into a new record, kept whether it loaded
    // or not, in list order, on up to getThreadCount threads.
    void loadAllFiles();

    // The threads loadAllFiles may use, the calling one included: the
    // machine's cores unless set. At least 1.
    void setThreadCount (int threads) noexcept;
    int getThreadCount() const noexcept { return threadCount; }

    // Copies the record pointers; the loader keeps ownership.
    void getRecords (juce::Array<IRRecord*>& out) const;
    int getNumRecords() const noexcept { return records.size(); }
    void clearRecords();

    // Appends the 8192-byte device block of record to out: the chosen
    // channel, faded (WAV), scaled to unit energy (all but .syx), processed
    // (WAV, and .ir/.irx files not marked processed), in the output format. A record kept as a
    // scrambled .syx block passes its block on unchanged. False, out
    // unchanged, for a null record or one that gives no block.
    bool appendDeviceBlock (const IRRecord* record, ProcessingMode processingMode, OutputFormat outputFormat, juce::MemoryBlock& out);

    // The file type by extension, case ignored: .syx 1, .ir 2, .wav 3,
    // .irx 5, anything else 4.
    static IRFileType getIRFileType (const juce::File& file) { return IRFileLoader::getIRFileType (file); }

private:
    // What turning a record into a device block takes: about 1.5 MB of work
    // buffers, made on the first block, so a loader that only loads never
    // touches them.
    struct ExportTools
    {
        std::vector<double> buffer = std::vector<double> ((size_t) IRRecord::bufferLength, 0.0);
        IRConditioner conditioner;
        LumaspanConverter converter;
    };

    void loadInParallel (int firstPath, int firstRecord, int numFiles, int threads);
    bool fillExportBlock (const IRRecord& record, ProcessingMode processingMode, OutputFormat outputFormat);

    juce::StringArray paths;
    int count = 0;
    int next = 0;
    juce::OwnedArray<IRRecord> records;
    int threadCount = 1;

    IRFileLoader fileLoader;
    IRDataBlock block;
    std::unique_ptr<ExportTools> exportTools;
};
