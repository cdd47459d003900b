/*
 * Builds outgoing frames and reads fields and text out of received ones. buildSysExMessage shows
 * the order to keep: header, payload, then checksum, because the checksum covers all that stands
 * before it. The writers work on a block owned by the caller, while the readers answer 0, false or
 * empty text when the bytes asked for are not there.
 */
#include "device/protocol/SysExFrame.h"

namespace
{
// Each septet carries 7 bits, so five of them hold a 32-bit word.
constexpr int maxSeptetsInWord = 5;
constexpr juce::uint8 septetMask = 0x7F;
constexpr juce::juce_wchar firstPrintable = 0x20;
constexpr juce::juce_wchar lastPrintable = 0x7E;

// Never shrinks the block, and the added bytes are zero. Growing may move the storage, so a
// pointer from bytesOf must be fetched after this call, not before it.
void growTo (juce::MemoryBlock& block, size_t size)
{
    if (block.getSize() < size)
        block.setSize (size, true);
}

juce::uint8* bytesOf (juce::MemoryBlock& block)
{
    return static_cast<juce::uint8*> (block.getData());
}

bool isPrintable (juce::juce_wchar c)
{
    return c >= firstPrintable && c <= lastPrintable;
}
} // namespace

int writeSysExHeader (juce::MemoryBlock& block, int function, juce::uint8 model)
{
    growTo (block, sysExHeaderSize);
    auto* bytes = bytesOf (block);
    bytes[0] = sysExStartByte;
    bytes[1] = makerIdBytes[0];
    bytes[2] = makerIdBytes[1];
    bytes[3] = makerIdBytes[2];
    bytes[4] = model;
    bytes[5] = static_cast<juce::uint8> (function);
    return sysExHeaderSize;
}

int appendSysExChecksum (juce::MemoryBlock& block, int length)
{
    if (length < 0)
        return 0;

    // A block that is already longer keeps its tail, so callers must go by the returned length and
    // not by the block's size.
    growTo (block, static_cast<size_t> (length) + 2);
    auto* bytes = bytesOf (block);
    bytes[length] = sysExChecksum (bytes, length);
    bytes[length + 1] = sysExEndByte;
    return length + 2;
}

int buildSysExMessage (juce::MidiMessage& message, int function, const void* payload, int length, juce::uint8 model)
{
    if (payload == nullptr || length < 0)
        length = 0;

    // Sized for the finished frame, so the steps below need no further growth: 3 payload bytes
    // give 11 bytes, with the checksum at index 9 and F7 at index 10.
    juce::MemoryBlock frame (static_cast<size_t> (length + sysExFrameOverhead), true);
    writeSysExHeader (frame, function, model);

    if (length > 0)
        frame.copyFrom (payload, sysExHeaderSize, static_cast<size_t> (length));

    const auto frameLength = appendSysExChecksum (frame, sysExHeaderSize + length);
    // Copy-assigned on purpose: this framework version's move assignment of a
    // MIDI message leaks the storage the target held before.
    const juce::MidiMessage built (frame.getData(), frameLength);
    message = built;
    return frameLength;
}

void writeSeptets (juce::MemoryBlock& block, int offset, juce::uint32 value, int count)
{
    if (count <= 0 || offset < 0)
        return;

    growTo (block, static_cast<size_t> (offset + count));
    auto* bytes = bytesOf (block) + offset;

    for (int i = 0; i < count; ++i)
    {
        bytes[i] = static_cast<juce::uint8> (value & septetMask);
        // The value 300 goes out as 0x2C, 0x02. After the fifth septet nothing of the word is
        // left, so further septets are written as 0.
        value = i < maxSeptetsInWord - 1 ? value >> 7 : 0;
    }
}

juce::uint32 readSeptets (SysExView message, int offset, int count)
{
    // Subtracting count from the size, instead of adding it to offset, keeps a huge offset from
    // overflowing the test.
    if (offset < 0 || count <= 0 || offset > message.size - count)
        return 0;

    juce::uint32 value = 0;

    // The fifth septet lands at bit 28, so just its low four bits fit; a sixth would shift by more
    // than the word's width.
    for (int i = 0; i < juce::jmin (count, maxSeptetsInWord); ++i)
        value |= static_cast<juce::uint32> (message.data[offset + i] & septetMask) << (7 * i);

    return value;
}

juce::uint8 sysExChecksum (const juce::uint8* bytes, int length)
{
    if (bytes == nullptr)
        return 0;

    juce::uint8 sum = 0;

    for (int i = 0; i < length; ++i)
        sum ^= bytes[i];

    // F0 sets bit 7, which a data byte must not carry: F0 00 01 74 sums to 0x85 and is sent as
    // 0x05.
    return static_cast<juce::uint8> (sum & septetMask);
}

bool hasValidSysExChecksum (SysExView message)
{
    if (message.size <= 5)
        return false;

    return message.data[message.size - 2] == sysExChecksum (message.data, message.size - 2);
}

bool hasMakerHeader (SysExView message)
{
    return message.size >= sysExHeaderSize
           && message.data[0] == sysExStartByte
           && message.data[1] == makerIdBytes[0]
           && message.data[2] == makerIdBytes[1]
           && message.data[3] == makerIdBytes[2];
}

bool getDeviceSysExModel (SysExView message, juce::uint8& model)
{
    if (! hasMakerHeader (message))
        return false;

    model = message.data[4];
    return true;
}

juce::String getStringFromSysEx (SysExView message, int offset)
{
    juce::String text;

    for (int i = juce::jmax (offset, 0); offset >= 0 && i < message.size; ++i)
    {
        const auto byte = message.data[i];

        if (byte == 0 || byte == sysExEndByte)
            break;

        text += static_cast<juce::juce_wchar> (byte);
    }

    return text;
}

juce::String toSysExText (const juce::String& text)
{
    juce::String safe;
    safe.preallocateBytes (static_cast<size_t> (text.length()));

    for (auto c : text)
        safe += static_cast<juce::juce_wchar> (isPrintable (c) ? c : ' ');

    return safe;
}

void copySysExText (const juce::String& text, juce::uint8* dest, int size, juce::uint8 padByte)
{
    if (dest == nullptr)
        return;

    const auto safe = toSysExText (text);

    // Longer text is cut, and no terminator is added when the text fills the field. "AB" in 4
    // bytes padded with 0x20 gives 41 42 20 20.
    for (int i = 0; i < size; ++i)
        dest[i] = i < safe.length() ? static_cast<juce::uint8> (safe[i]) : padByte;
}
