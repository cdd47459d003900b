#include "ir/core/WavSizeFields.h"

#include <cstring>

namespace
{
constexpr size_t chunkHeaderBytes = 8;
constexpr size_t firstChunk = 12; // after "RIFF", its size and "WAVE"

bool hasTag (const juce::MemoryBlock& bytes, size_t at, const char* tag)
{
    return at + 4 <= bytes.getSize() && std::memcmp (static_cast<const char*> (bytes.getData()) + at, tag, 4) == 0;
}

juce::uint32 sizeAt (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + at);
}

// The size field at offset at counts the bytes from its own end on: one left
// unfilled or claiming more than the file holds is set to all that it holds.
void mendSize (juce::MemoryBlock& bytes, size_t at, juce::int64 fileSize)
{
    const auto held = juce::jlimit ((juce::int64) 0, (juce::int64) 0xffffffff, fileSize - (juce::int64) (at + 4));
    const auto claimed = sizeAt (bytes, at);

    if (claimed != 0 && claimed <= held)
        return;

    auto* field = static_cast<juce::uint8*> (bytes.getData()) + at;

    for (int i = 0; i < 4; ++i)
        field[i] = (juce::uint8) (held >> (8 * i));
}
} // namespace

void mendWavSizeFields (juce::MemoryBlock& bytes, juce::int64 fileSize)
{
    if (! hasTag (bytes, 0, "RIFF") || ! hasTag (bytes, 8, "WAVE"))
        return;

    mendSize (bytes, 4, fileSize);

    for (auto chunk = firstChunk; chunk + chunkHeaderBytes <= bytes.getSize();)
    {
        if (hasTag (bytes, chunk, "data"))
        {
            mendSize (bytes, chunk + 4, fileSize);
            return;
        }

        const auto size = sizeAt (bytes, chunk + 4);
        // Chunks are padded to an even length.
        chunk += chunkHeaderBytes + size + (size & 1u);

        if ((juce::int64) chunk > fileSize)
            return;
    }
}
