#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRExportOptions.h"
#include "ir/core/IRRecord.h"
#include "ir/core/LumaspanConverter.h"
#include "ir/core/WavIRReader.h"

// Loads a list of IR files, each by its extension, into records: device .syx
// dumps (cab-IR images and raw-IR dumps), WAV files, and the program's own
// .ir/.irx files. Every listed file gives one record, good or failed; the
// loader owns them until it is destroyed or its list is replaced.
//
// One loader serves one thread at a time and takes no lock; every user (slot
// component, batch tool, the engine's reference loader) builds its own. Its
// tables and 16384-sample work buffers are made once, with the loader; a
// record takes memory only for the samples its file gave.
class IRBatchLoader
{
public:
    // No IR file of any kind comes near this size (a raw-IR dump is under
    // 50 kB); a larger file is refused unread.
    static constexpr juce::int64 maxIRFileBytes = 4 * 1024 * 1024;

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
    // or not, in list order.
    void loadAllFiles();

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
    static IRFileType getIRFileType (const juce::File& file);

private:
    void loadFile (const juce::File& file, IRRecord& record);
    void loadSyxData (const juce::MemoryBlock& data, IRRecord& record);
    void loadIrData (const juce::MemoryBlock& data, bool withMetadata, IRRecord& record);
    bool fillExportBlock (const IRRecord& record, ProcessingMode processingMode, OutputFormat outputFormat);

    juce::StringArray paths;
    int count = 0;
    int next = 0;
    juce::OwnedArray<IRRecord> records;

    IRDataBlock block;
    std::vector<juce::uint32> rawWords;
    // A .syx or .ir file's samples before the record keeps them.
    std::vector<double> channelBuffer;
    std::vector<double> exportBuffer;
    IRConditioner conditioner;
    LumaspanConverter converter;
    WavIRReader wavReader;
};
