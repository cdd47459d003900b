#pragma once

#include "base/IRGeometry.h"
#include "ir/core/IRRecord.h"
#include "ir/core/Resampler.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Reads a WAV file into an IR record: one or two channels, any integer depth
// the framework's WAV reader knows or 32-bit float, WAVE_FORMAT_EXTENSIBLE
// included, brought to 48 kHz. The first 8192 samples at 48 kHz are kept.
// One owner, one thread at a time; the resampler tables and the work buffers
// are made once and reused for every file; a record keeps only the samples.
class WavIRReader
{
public:
    // Samples kept from a WAV file, at 48 kHz.
    static constexpr int samplesKept = IRGeometry::keptSamples;

    WavIRReader();

    // Fills record from the file: ok, or IRErrorCode::channelCount, or
    // IRErrorCode::notIrSyx when it holds no sample that is a number (none
    // at all, or floats that are each NaN or infinite), or
    // IRErrorCode::unreadableWav when the file does not read as a WAV, claims
    // no usable sample rate, or its samples cannot be read. Size fields left
    // unfilled or claiming more than the file holds are taken to run to the
    // file's end, and fileLength counts the samples it holds. Sets
    // isWavSource, and name = the file name without its extension, whatever
    // the outcome. False, with the record untouched, when the path names no
    // regular file. Only the file's first maxReadBytes are read: a longer
    // file is cut there, past every sample any sample rate needs.
    bool read (const juce::File& file, IRRecord& record);

    // The same from a whole WAV file's bytes, without touching the record's
    // name.
    void read (const void* data, size_t size, IRRecord& record);

    // Bounds the read of a file with an absurd sample rate in its header:
    // rates up to 6 MHz still fill the 8192 samples at 48 kHz.
    static constexpr int maxSourceSamples = 1 << 20;
    // Room for the chunks a WAV may carry before its samples (format,
    // broadcast and text chunks), then those samples of the widest frame the
    // reader takes: two channels of 32 bits.
    static constexpr juce::int64 maxHeaderBytes = 1024 * 1024;
    static constexpr juce::int64 maxReadBytes = maxHeaderBytes + (juce::int64) maxSourceSamples * 2 * 4;

private:
    void readFileBytes (juce::int64 fileSize, IRRecord& record);
    bool readChannels (juce::AudioFormatReader& reader, IRRecord& record);
    void toDoubles (const int* source, bool isFloat, int count, std::vector<double>& out) const;

    juce::WavAudioFormat wavFormat;
    IRResampler resampler;
    // The file's bytes and the framework's reads, cleared for each file; the
    // reads are kept between files so a batch does not take and give back
    // their memory for every file.
    juce::MemoryBlock fileBytes;
    std::vector<int> readLeft;
    std::vector<int> readRight;
    std::vector<double> sourceSamples;
};
