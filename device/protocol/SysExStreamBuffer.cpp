#include "device/protocol/SysExStreamBuffer.h"

#include "device/protocol/SysExFrame.h"

#include <cstring>
#include <limits>

bool SysExStreamBuffer::load (const void* bytes, size_t size, int model)
{
    if (bytes == nullptr)
        return false;

    copy.replaceAll (bytes, size);
    return startCutting (static_cast<const juce::uint8*> (copy.getData()), size, model);
}

bool SysExStreamBuffer::view (const void* bytes, size_t size, int model)
{
    if (bytes == nullptr)
        return false;

    copy.reset();
    return startCutting (static_cast<const juce::uint8*> (bytes), size, model);
}

bool SysExStreamBuffer::startCutting (const juce::uint8* bytes, size_t size, int model)
{
    const auto modelByte = static_cast<juce::uint8> (model & 0xFF);
    const juce::uint8 header[] = { sysExStartByte, makerIdBytes[0], makerIdBytes[1], makerIdBytes[2], modelByte };
    static_assert (sizeof (header) == maxPatternSize);

    patternSize = modelByte == anyHeaderModel ? 1 : (modelByte == anyMakerModel ? 4 : 5);
    std::memcpy (pattern, header, maxPatternSize);
    data = bytes;
    dataSize = static_cast<int> (juce::jmin (size, static_cast<size_t> (std::numeric_limits<int>::max())));
    messageCount = countMessages();
    readPosition = 0;
    return true;
}

int SysExStreamBuffer::findPattern (int from, int lastStart) const
{
    if (patternSize == 0)
        return -1;

    const auto* bytes = data;
    const auto* header = pattern;

    // Every header starts with the same byte: jump from one of those to the
    // next and compare the rest only there.
    for (auto i = juce::jmax (from, 0); i <= lastStart;)
    {
        const auto* candidate = static_cast<const juce::uint8*> (std::memchr (bytes + i, header[0], static_cast<size_t> (lastStart - i + 1)));

        if (candidate == nullptr)
            return -1;

        if (std::memcmp (candidate + 1, header + 1, static_cast<size_t> (patternSize - 1)) == 0)
            return static_cast<int> (candidate - bytes);

        i = static_cast<int> (candidate - bytes) + 1;
    }

    return -1;
}

int SysExStreamBuffer::findPattern (int from) const
{
    return findPattern (from, getDataSize() - patternSize);
}

int SysExStreamBuffer::countMessages() const
{
    // A header is counted only with at least one byte after it.
    const auto lastStart = getDataSize() - patternSize - 1;
    int count = 0;

    for (auto i = findPattern (0, lastStart); i >= 0; i = findPattern (i + patternSize, lastStart))
        ++count;

    return count;
}

int SysExStreamBuffer::frameEnd (int from) const
{
    // Two searches of the whole run of bytes at once: the first F7, then an F0 before it.
    const auto* first = data + from;
    const auto length = static_cast<size_t> (juce::jmax (0, getDataSize() - from));
    const auto* endByte = static_cast<const juce::uint8*> (std::memchr (first, sysExEndByte, length));
    const auto searched = endByte != nullptr ? static_cast<size_t> (endByte - first) : length;
    const auto* startByte = static_cast<const juce::uint8*> (std::memchr (first, sysExStartByte, searched));
    const auto* end = startByte != nullptr ? startByte : endByte;
    return end != nullptr ? static_cast<int> (end - data) : getDataSize();
}

bool SysExStreamBuffer::nextMessage (juce::MemoryBlock& out)
{
    SysExView frame;

    if (! nextMessage (frame))
        return false;

    out.append (frame.data, static_cast<size_t> (frame.size));
    return true;
}

bool SysExStreamBuffer::nextMessage (SysExView& out)
{
    const auto* bytes = data;

    auto start = findPattern (readPosition);

    // Bytes after the last frame hold nothing to send or read: skip them, so
    // that a reader sees the stream end.
    if (start < 0)
        readPosition = getDataSize();

    while (start >= 0)
    {
        // An F0 cannot lie inside a frame: meeting one first means this frame
        // was cut off, and the search goes on from there.
        const auto end = frameEnd (start + patternSize);

        if (end >= getDataSize())
            return false;

        if (bytes[end] == sysExStartByte)
        {
            start = findPattern (end);
            continue;
        }

        out = SysExView (bytes + start, end + 1 - start);
        readPosition = end + 1;
        return true;
    }

    return false;
}

void SysExStreamBuffer::release()
{
    patternSize = 0;
    copy.reset();
    data = nullptr;
    dataSize = 0;
    messageCount = 0;
    readPosition = 0;
}
