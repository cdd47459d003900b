#pragma once

// What the IR fuzz targets do with one input, shared with the normal test
// suite, which replays every input that ever broke them. Each function feeds
// the bytes to one IR reader and returns false when a property that must hold
// for any input did not; a crash or sanitizer report is a failure too.

#include "ir/core/IRFileServices.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/core/WavIRReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace irfuzz
{
// Words written past the capacity a decoder is given; they must survive.
constexpr juce::uint32 guardWord = 0xA5A5A5A5u;

// x - x is 0 for every finite x and NaN for the rest, and |x| sums to 0 only
// when every x is 0: summing leaves no comparison per sample for the fuzzer's
// tracing to record, which made these checks cost more than the reads.
inline bool allFinite (const std::vector<double>& samples)
{
    double sum = 0.0;

    for (auto sample : samples)
        sum += sample - sample;

    return sum == 0.0;
}

inline bool allZero (const std::vector<double>& samples)
{
    double sum = 0.0;

    for (auto sample : samples)
        sum += std::abs (sample);

    return sum == 0.0;
}

// Rates the WAV targets draw from: 48 kHz, which needs no resampling, seven
// times in eight, and otherwise the common rates and the edges of what the
// reader takes. Every other rate costs a resampling of each channel, the
// target's dearest step by far, and above 48 kHz a resampler table of its own
// (1 MiB), built on first use and kept for the last few such rates: the small
// set keeps every table built, so the targets spend their time in the reader
// instead of the resampler and its table builder.
inline juce::uint32 fuzzRate (juce::uint32 pick)
{
    static const juce::uint32 otherRates[] = { 44100, 96000, 88200, 192000, 22050, 8000, 47999, 1, 0 };
    constexpr juce::uint32 numOtherRates = sizeof (otherRates) / sizeof (otherRates[0]);
    return (pick & 7) != 0 ? 48000 : otherRates[(pick >> 3) % numOtherRates];
}

// A WAV file of any content: it loads as one or two channels of finite
// samples at 48 kHz, or fails with its code and no samples.
// The channel's whole buffer, in one array reused for every input: a fresh
// 16384-value buffer per check cost more than the read it checked.
inline const std::vector<double>& wholeBuffer (const IRSamples& samples)
{
    static std::vector<double> buffer ((size_t) IRSamples::bufferLength);
    samples.copyTo (buffer.data(), IRSamples::bufferLength);
    return buffer;
}

inline bool exerciseWavReader (const std::uint8_t* data, std::size_t size)
{
    // Tables and record are made once and reused, as in a loader.
    static WavIRReader reader;
    static IRRecord record;
    record.reset();
    reader.read (data, size, record);

    if (! record.isWavSource)
        return false;

    if (! record.ok)
        return (record.errorCode == IRErrorCode::channelCount || record.errorCode == IRErrorCode::notIrSyx || record.errorCode == IRErrorCode::unreadableWav)
               && record.channelCount == 0 && allZero (wholeBuffer (record.left)) && allZero (wholeBuffer (record.right));

    return (record.channelCount == 1 || record.channelCount == 2) && record.length == WavIRReader::samplesKept
           && allFinite (wholeBuffer (record.left)) && allFinite (wholeBuffer (record.right));
}

using Bytes = std::vector<std::uint8_t>;

inline void put32 (Bytes& bytes, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((std::uint8_t) (value >> (8 * i)));
}

inline void put16 (Bytes& bytes, int value)
{
    bytes.push_back ((std::uint8_t) value);
    bytes.push_back ((std::uint8_t) (value >> 8));
}

enum WavFormat
{
    wavPcm = 1,
    wavFloat = 3,
    wavExtensiblePcm = 0x10001, // WAVE_FORMAT_EXTENSIBLE with a sub-format
    wavExtensibleFloat = 0x10003,
};

// A WAV file whose header says what the caller wants, true or not. format is
// a plain format tag or one of the extensible forms.
inline Bytes wavOf (int format, int channels, juce::uint32 rate, int bits, const Bytes& data, juce::uint32 claimedDataSize)
{
    const auto extensible = format > 0xFFFF;
    Bytes bytes { 'R', 'I', 'F', 'F' };
    put32 (bytes, (juce::uint32) ((extensible ? 60 : 36) + data.size()));
    bytes.insert (bytes.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    put32 (bytes, extensible ? 40 : 16);
    put16 (bytes, extensible ? 0xFFFE : format);
    put16 (bytes, channels);
    put32 (bytes, rate);
    put32 (bytes, rate * (juce::uint32) (channels * bits / 8));
    put16 (bytes, channels * bits / 8);
    put16 (bytes, bits);

    if (extensible)
    {
        // Extension size, valid bits, channel mask, then the sub-format GUID:
        // the plain tag followed by the standard suffix.
        put16 (bytes, 22);
        put16 (bytes, bits);
        put32 (bytes, 0);
        put32 (bytes, (juce::uint32) (format & 0xFFFF));
        bytes.insert (bytes.end(), { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 });
    }

    bytes.insert (bytes.end(), { 'd', 'a', 't', 'a' });
    put32 (bytes, claimedDataSize);
    bytes.insert (bytes.end(), data.begin(), data.end());
    return bytes;
}

// The input's bytes taken one header field at a time; past its end every
// field reads 0.
class FieldReader
{
public:
    FieldReader (const std::uint8_t* bytes, std::size_t count) : data (bytes), size (count) {}

    std::uint8_t byte() { return position < size ? data[position++] : 0; }

    juce::uint32 word()
    {
        juce::uint32 value = 0;

        for (int i = 0; i < 4; ++i)
            value |= (juce::uint32) byte() << (8 * i);

        return value;
    }

    Bytes rest() const { return position < size ? Bytes (data + position, data + size) : Bytes(); }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// A WAV file built from the input: its first bytes pick the format, channel
// count, rate, depth and claimed data size, mostly from the values real files
// carry and now and then any value; the rest is its sample data. The
// framework's parser is not instrumented for coverage, so random bytes alone
// rarely get past its header checks.
inline Bytes framedWav (const std::uint8_t* data, std::size_t size)
{
    static const int formats[] = { wavPcm, wavFloat, wavExtensiblePcm, wavExtensibleFloat };
    static const int depths[] = { 8, 16, 24, 32, 64, 12 };

    FieldReader fields (data, size);
    const auto formatByte = fields.byte();
    const auto format = formatByte >= 0xF0 ? (int) fields.byte() : formats[formatByte % 4];
    const auto channelByte = fields.byte();
    const auto channels = channelByte >= 0xF0 ? (int) (fields.word() & 0xFFFF) : 1 + channelByte % 3;
    const auto rateByte = fields.byte();
    const auto rate = fuzzRate (rateByte >= 0xF0 ? fields.word() : rateByte);
    const auto depthByte = fields.byte();
    const auto bits = depthByte >= 0xF0 ? (int) fields.byte() : depths[depthByte % 6];
    const auto sizeByte = fields.byte();
    const auto claimed = sizeByte >= 0xF0 ? fields.word() : 0u;
    const auto samples = fields.rest();
    return wavOf (format, channels, rate, bits, samples, sizeByte >= 0xF0 ? claimed : (juce::uint32) samples.size());
}

// The input as it came, except that a rate in the plain header's place is
// replaced by one from the small set.
inline Bytes withFuzzRate (const std::uint8_t* data, std::size_t size)
{
    Bytes bytes (data, data + size);
    constexpr size_t rateOffset = 24;

    if (size >= rateOffset + 4 && std::memcmp (data, "RIFF", 4) == 0 && std::memcmp (data + 12, "fmt ", 4) == 0)
    {
        Bytes rate;
        put32 (rate, fuzzRate (FieldReader (data + rateOffset, 4).word()));
        std::copy (rate.begin(), rate.end(), bytes.begin() + (std::ptrdiff_t) rateOffset);
    }

    return bytes;
}

inline bool exerciseRawWavReader (const std::uint8_t* data, std::size_t size)
{
    const auto wav = withFuzzRate (data, size);
    return exerciseWavReader (wav.data(), wav.size());
}

inline bool exerciseFramedWavReader (const std::uint8_t* data, std::size_t size)
{
    const auto wav = framedWav (data, size);
    return exerciseWavReader (wav.data(), wav.size());
}

// Decodes with a buffer of the given capacity and checks that nothing past it
// was written and that a success reports a count within it.
inline bool decodesWithinCapacity (const std::uint8_t* data, std::size_t size, int capacity, bool raw)
{
    std::vector<juce::uint32> words ((size_t) capacity + 4, guardWord);
    int count = -1;
    const auto ok = raw ? decodeRawIRSyx (data, size, words.data(), capacity, &count)
                        : decodeCabIRSyx (data, size, words.data(), capacity, &count);

    for (size_t i = (size_t) capacity; i < words.size(); ++i)
        if (words[i] != guardWord)
            return false;

    return ! ok || (count > 0 && count <= capacity);
}

// .syx data of any content through the decoders, the classifier and rename.
inline bool exerciseSyxDecoders (const std::uint8_t* data, std::size_t size)
{
    for (const auto capacity : { 1, 32, IRDataBlock::numWords, rawIRNumSamples })
        if (! decodesWithinCapacity (data, size, capacity, false) || ! decodesWithinCapacity (data, size, capacity, true))
            return false;

    const auto kind = classifySyxIR (data, size);

    if (kind != syxUsable && kind != syxNotUsable && kind != syxLumaspan)
        return false;

    juce::MemoryBlock image (data, size);
    const auto renamed = renameSyxIR (image, "Fuzz Name");

    if (! renamed)
        return image == juce::MemoryBlock (data, size);

    juce::String name;
    return (int) image.getSize() == getSyxImageSize (static_cast<const juce::uint8*> (image.getData())[4])
           && readSyxIRName (image, name) && name == "Fuzz Name";
}

// A valid image of the model the first byte picks, with the rest of the input
// applied as edits: (offset high, offset low, value) triples, or truncation
// when the value byte is 0xFF. Reaches the decoders' deeper checks that
// random bytes rarely get past.
inline juce::MemoryBlock editedImage (const std::uint8_t* data, std::size_t size)
{
    static const int models[] = { 3, 6, 16, 17 };
    IRDataBlock block;
    std::vector<double> samples (IRDataBlock::numWords, 0.0);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin ((double) i * 0.1) / (1.0 + (double) i);

    packIRBlock (samples.data(), "Seed", &block);

    juce::MemoryBlock image;
    buildCabIRImage (block, 5, (juce::uint8) models[size > 0 ? data[0] % 4 : 0], image);

    for (size_t i = 1; i + 2 < size; i += 3)
    {
        const auto offset = ((size_t) data[i] << 8 | data[i + 1]) * 3 % image.getSize();

        if (data[i + 2] == 0xFF)
            image.setSize (offset);
        else
            static_cast<std::uint8_t*> (image.getData())[offset] = data[i + 2];

        if (image.isEmpty())
            break;
    }

    return image;
}

inline bool exerciseEditedSyxImage (const std::uint8_t* data, std::size_t size)
{
    const auto image = editedImage (data, size);
    return exerciseSyxDecoders (static_cast<const std::uint8_t*> (image.getData()), image.getSize());
}

// An .ir/.irx image of any content: the reader, the header readers and the
// signature test stay inside it, and a file that reads gives 8192 samples.
inline bool checkIrImage (const std::uint8_t* data, std::size_t size)
{
    IrFileContents contents;

    if (readIrFile (data, size, contents) && (contents.samples.size() != (size_t) irFileSampleCount || ! hasIrFileSignature (data, size)))
        return false;

    int count = 0;
    bool flag = false;
    juce::String name;
    readIrFileHeader (data, size, count, flag, name);
    readIrFileName (data, size, name);
    return true;
}

// A genuine .ir image whose first bytes (name, count, signature, flag) come
// from the input, followed by the rest of the input as an .irx metadata
// section; and the input on its own.
inline bool exerciseIrReader (const std::uint8_t* data, std::size_t size)
{
    static const auto genuine = []
    {
        std::vector<float> samples ((size_t) irFileSampleCount, 0.25f);
        return makeIrFileImage ("Seed", samples.data(), false);
    }();

    constexpr size_t headerBytes = 4 * (irFileFlagWord + 1);
    juce::MemoryBlock image (genuine);
    const auto header = juce::jmin (size, headerBytes);
    image.copyFrom (data, 0, header);
    image.append (data + header, size - header);

    return checkIrImage (static_cast<const std::uint8_t*> (image.getData()), image.getSize()) && checkIrImage (data, size);
}
} // namespace irfuzz
