#pragma once

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRSyxImage.h"

#include <cmath>
#include <vector>

// Images for the tests, made by the program's own encoder or, for the unit's
// raw-IR dumps that the program never writes, framed here field by field.
namespace syxtest
{
inline const juce::uint8* bytes (const juce::MemoryBlock& block)
{
    return static_cast<const juce::uint8*> (block.getData());
}

// A decaying tone: easy to tell apart from silence and from a shifted copy.
inline std::vector<double> decayingTone (int length, double frequency = 997.0)
{
    std::vector<double> samples (16384, 0.0);

    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = std::exp (-i / 400.0) * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / 48000.0);

    return samples;
}

inline IRDataBlock blockOf (const juce::String& name, const std::vector<double>& samples)
{
    IRDataBlock block;
    packIRBlock (samples.data(), name, &block);
    return block;
}

inline DeviceInfo deviceOf (int model, juce::uint32 majorVersion = 20)
{
    DeviceInfo device;
    device.modelByte = static_cast<juce::uint8> (model);
    device.majorVersion = majorVersion;
    return device;
}

inline juce::MemoryBlock cabImage (const IRDataBlock& block, int model, LocationKind kind = LocationKind::none, int n = 0)
{
    juce::MemoryBlock image;
    encodeIRBlockToSyx (block, kind, n, deviceOf (model), nullptr, image);
    return image;
}

inline juce::MemoryBlock cabImage (const juce::String& name, const std::vector<double>& samples, int model)
{
    return cabImage (blockOf (name, samples), model);
}

// One frame with a correct checksum; fields are (septet count, value) pairs.
inline void appendFrame (juce::MemoryBlock& image, int model, int function, std::initializer_list<std::pair<int, juce::uint32>> fields)
{
    juce::MemoryBlock payload;
    int offset = 0;

    for (auto [septets, value] : fields)
    {
        writeSeptets (payload, offset, value, septets);
        offset += septets;
    }

    juce::MidiMessage message;
    buildSysExMessage (message, function, payload.getData(), offset, static_cast<juce::uint8> (model));
    image.append (message.getRawData(), (size_t) message.getRawDataSize());
}

inline juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// A raw-IR dump as the unit sends it: START (index, count), DATA messages of
// 32 words (256 on the third generation), END with the XOR of the words.
inline juce::MemoryBlock rawDump (const std::vector<float>& samples, int model)
{
    const auto thirdGeneration = model >= 16;
    const auto chunk = thirdGeneration ? 256 : 32;
    const auto count = static_cast<juce::uint32> (samples.size());
    juce::MemoryBlock image;

    appendFrame (image, model, SYSEX_RAWIR_START, { { thirdGeneration ? 2 : 1, 0 }, { 2, count } });

    juce::uint32 check = 0;

    for (size_t first = 0; first < samples.size(); first += (size_t) chunk)
    {
        juce::MemoryBlock payload;
        const auto n = juce::jmin ((size_t) chunk, samples.size() - first);
        writeSeptets (payload, 0, (juce::uint32) n, 2);

        for (size_t i = 0; i < n; ++i)
        {
            const auto word = bitsOf (samples[first + i]);
            check ^= word;
            writeSeptets (payload, 2 + (int) i * 5, word, 5);
        }

        juce::MidiMessage message;
        buildSysExMessage (message, SYSEX_RAWIR_DATA, payload.getData(), (int) payload.getSize(), (juce::uint8) model);
        image.append (message.getRawData(), (size_t) message.getRawDataSize());
    }

    appendFrame (image, model, SYSEX_RAWIR_END, { { 5, check } });
    return image;
}

inline std::vector<float> rawSamples (int count = 8192)
{
    std::vector<float> samples ((size_t) count);

    for (int i = 0; i < count; ++i)
        samples[(size_t) i] = static_cast<float> (std::exp (-i / 900.0) * std::cos (i * 0.05));

    return samples;
}

// The frames of an image, each as its own block.
inline std::vector<juce::MemoryBlock> framesOf (const juce::MemoryBlock& image)
{
    std::vector<juce::MemoryBlock> frames;
    const auto* data = bytes (image);
    size_t start = 0;

    for (size_t i = 0; i < image.getSize(); ++i)
    {
        if (data[i] == 0xF7)
        {
            frames.emplace_back (data + start, i + 1 - start);
            start = i + 1;
        }
    }

    return frames;
}

inline juce::MemoryBlock join (const std::vector<juce::MemoryBlock>& frames)
{
    juce::MemoryBlock image;

    for (auto& frame : frames)
        image.append (frame.getData(), frame.getSize());

    return image;
}
} // namespace syxtest
