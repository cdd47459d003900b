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
    // IRErrorCode::unreadableWav when the file does not open as a WAV, claims no
    // usable sample rate, or its samples cannot be read. Sets isWavSource,
    // and name = the file name without its extension, whatever the outcome.
    void read (const juce::File& file, IRRecord& record);

    // The same from a stream (null: nothing to read), without touching the
    // record's name.
    void read (std::unique_ptr<juce::InputStream> stream, IRRecord& record);

private:
    // A file up to this size is read whole, in one read into a buffer kept
    // between files, and parsed from memory; a larger one is parsed from
    // the file.
    static constexpr juce::int64 maxWholeFileBytes = 4 * 1024 * 1024;

    std::unique_ptr<juce::InputStream> wholeFileOrStream (std::unique_ptr<juce::FileInputStream> stream);
    bool readChannels (juce::AudioFormatReader& reader, IRRecord& record);
    void toDoubles (const int* source, bool isFloat, int count, std::vector<double>& out) const;

    juce::WavAudioFormat wavFormat;
    IRResampler resampler;
    // The framework's reads, cleared for each file; kept between files so a
    // batch does not take and give back their memory for every file.
    std::vector<char> fileBytes;
    std::vector<int> readLeft;
    std::vector<int> readRight;
    std::vector<double> sourceSamples;
    std::vector<double> channelSamples;
};
