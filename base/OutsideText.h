#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

/** Text from bytes the program did not write itself: a name a unit sends, a
    web server's answer. Read up to the first zero byte or the end of the
    bytes given, never further; as UTF-8 when those bytes are well-formed
    UTF-8, else one character per byte in the eight-bit code a skin's layout
    falls back to (Windows-1252), so garbage still reads as something a user
    can see and never trips the framework's check on UTF-8.

    Well-formed is what the UTF-8 standard allows: no overlong form, no
    surrogate half, nothing above U+10FFFF and no sequence cut short; an
    overlong '/' or digit stays the two odd characters it was sent as. */
namespace outsideText
{
/** The bytes of the well-formed UTF-8 sequence at the start of `bytes`, or 0
    when there is none within `available` bytes. */
inline size_t wellFormedSequenceLength (const juce::uint8* bytes, size_t available)
{
    const auto lead = bytes[0];
    if (lead < 0x80)
        return 1;

    // The second byte's range rules out overlong forms, surrogate halves and
    // code points past U+10FFFF.
    size_t length = 0;
    juce::uint8 lowest = 0x80, highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : lowest;
        highest = lead == 0xED ? 0x9F : highest;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : lowest;
        highest = lead == 0xF4 ? 0x8F : highest;
    }

    if (length == 0 || length > available || bytes[1] < lowest || bytes[1] > highest)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
    return length;
}

inline bool isWellFormedUtf8 (const juce::uint8* bytes, size_t size)
{
    for (size_t position = 0; position < size;)
    {
        const auto length = wellFormedSequenceLength (bytes + position, size - position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}
} // namespace outsideText

inline juce::String textFromOutsideBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr)
        return {};

    const auto* end = std::find (bytes, bytes + size, juce::uint8 { 0 });
    const auto length = static_cast<size_t> (end - bytes);
    if (outsideText::isWellFormedUtf8 (bytes, length))
        return juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes)),
                             juce::CharPointer_UTF8 (reinterpret_cast<const char*> (end)));

    std::vector<juce::juce_wchar> characters;
    characters.reserve (length + 1);
    for (auto* byte = bytes; byte != end; ++byte)
        characters.push_back (juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (*byte));
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}
