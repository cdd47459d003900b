#include "device/protocol/SysExStreamBuffer.h"

#include "device/protocol/SysExFrame.h"

bool SysExStreamBuffer::load (const void* bytes, size_t size, int model)
{
    if (bytes == nullptr)
        return false;

    const auto modelByte = static_cast<juce::uint8> (model & 0xFF);
    const juce::uint8 header[] = { sysExStartByte, makerIdBytes[0], makerIdBytes[1], makerIdBytes[2], modelByte };

    if (modelByte == anyHeaderModel)
        pattern.replaceAll (header, 1);
    else if (modelByte == anyMakerModel)
        pattern.replaceAll (header, 4);
    else
        pattern.replaceAll (header, 5);

    data.replaceAll (bytes, size);
    messageCount = countMessages();
    readPosition = 0;
    return true;
}

bool SysExStreamBuffer::patternMatchesAt (int position) const
{
    const auto patternSize = static_cast<int> (pattern.getSize());

    if (position < 0 || patternSize == 0 || position > getDataSize() - patternSize)
        return false;

    return std::memcmp (data.begin() + position, pattern.getData(), pattern.getSize()) == 0;
}

int SysExStreamBuffer::findPattern (int from) const
{
    for (int i = from; i < getDataSize(); ++i)
        if (patternMatchesAt (i))
            return i;

    return -1;
}

int SysExStreamBuffer::countMessages() const
{
    int count = 0;
    const auto patternSize = static_cast<int> (pattern.getSize());

    for (int i = 0; i + patternSize < getDataSize();)
    {
        if (patternMatchesAt (i))
        {
            ++count;
            i += patternSize;
        }
        else
        {
            ++i;
        }
    }

    return count;
}

bool SysExStreamBuffer::nextMessage (juce::MemoryBlock& out)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());

    auto start = findPattern (readPosition);

    // Bytes after the last frame hold nothing to send or read: skip them, so
    // that a reader sees the stream end.
    if (start < 0)
        readPosition = getDataSize();

    while (start >= 0)
    {
        auto end = start + static_cast<int> (pattern.getSize());

        // An F0 cannot lie inside a frame: meeting one first means this frame
        // was cut off, and the search goes on from there.
        while (end < getDataSize() && bytes[end] != sysExEndByte && bytes[end] != sysExStartByte)
            ++end;

        if (end >= getDataSize())
            return false;

        if (bytes[end] == sysExStartByte)
        {
            start = findPattern (end);
            continue;
        }

        out.append (bytes + start, static_cast<size_t> (end + 1 - start));
        readPosition = end + 1;
        return true;
    }

    return false;
}

void SysExStreamBuffer::release()
{
    pattern.reset();
    data.reset();
    messageCount = 0;
    readPosition = 0;
}
