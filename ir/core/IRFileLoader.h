#pragma once

#include "ir/core/IRDataBlock.h"
#include "ir/core/IRRecord.h"
#include "ir/core/WavIRReader.h"

// Loads one IR file into a record by its extension: device .syx dumps
// (cab-IR images and raw-IR dumps), WAV files, and the program's own
// .ir/.irx files. The record ends ok or with the error code of the failure.
//
// One owner, one thread at a time, no lock: the batch loader gives each of
// its workers its own. The resampler tables and work buffers are made with
// the object and reused for every file; a record keeps only its samples.
class IRFileLoader
{
public:
    // No IR file of any kind comes near this size (a raw-IR dump is under
    // 50 kB); a larger file is refused unread.
    static constexpr juce::int64 maxIRFileBytes = 4 * 1024 * 1024;

    IRFileLoader();

    // Resets record and loads the file at path into it. A failed file keeps
    // the file name with its extension as the record's name, except for a
    // path that names no plain file, which leaves the name empty.
    void load (const juce::String& path, IRRecord& record);

    // The file type by extension, case ignored: .syx 1, .ir 2, .wav 3,
    // .irx 5, anything else 4.
    static IRFileType getIRFileType (const juce::File& file);

private:
    // False when the path names no regular file.
    bool loadFile (const juce::File& file, IRRecord& record);
    void loadSyxData (const juce::MemoryBlock& data, IRRecord& record);
    void loadIrData (const juce::MemoryBlock& data, bool withMetadata, IRRecord& record);

    IRDataBlock block;
    std::vector<juce::uint32> rawWords;
    // A .syx or .ir file's samples before the record keeps them.
    std::vector<double> channelBuffer;
    WavIRReader wavReader;
};
