#pragma once

// What the session-file fuzz target does with one input, shared with the
// normal test suite, which replays every input that ever broke it. The text
// goes through the same parse as a session file read from disk; a document
// that parses must hold only values the mixer accepts, each slot's IR named by
// a path absolute on some system (a session saved elsewhere keeps its own),
// and must read back unchanged once written. A crash, a sanitizer report or a
// stack overflow is a failure too.

#include "IRFuzzInputs.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/engine/SessionFile.h"

#include <set>

namespace sessionfuzz
{
inline bool holdsOnlyMixerValues (const SessionFile::Content& content)
{
    std::set<int> numbers;

    for (const auto& slot : content.slots)
    {
        const auto& p = slot.parameters;

        if (slot.number < 0 || slot.number > 8 || ! numbers.insert (slot.number).second || slot.channel < 1 || slot.channel > 3
            || p.index != slot.number || ! isAbsolutePathOfAnySystem (p.path) || ! std::isfinite (p.level)
            || p.limitedToMixerRanges() != p)
            return false;
    }

    return true;
}

inline bool sameContent (const SessionFile::Content& a, const SessionFile::Content& b)
{
    if (a.serialMix != b.serialMix || a.slots.size() != b.slots.size())
        return false;

    for (size_t i = 0; i < a.slots.size(); ++i)
        if (a.slots[i].number != b.slots[i].number || a.slots[i].channel != b.slots[i].channel
            || a.slots[i].parameters != b.slots[i].parameters || a.slots[i].parameters.path != b.slots[i].parameters.path)
            return false;

    return true;
}

inline bool checkSessionText (const juce::String& text)
{
    SessionFile::Content content;

    if (! SessionFile::parse (text, content))
        return true;

    SessionFile::Content readBack;
    return holdsOnlyMixerValues (content) && SessionFile::parse (SessionFile::toXml (content)->toString(), readBack)
           && sameContent (content, readBack);
}

// The input's bytes as a file's content, decoded as a session file is.
inline bool exerciseSessionBytes (const std::uint8_t* data, std::size_t size)
{
    return checkSessionText (juce::String::createStringFromData (data, (int) juce::jmin (size, (size_t) SessionFile::maxFileBytes)));
}

// A session document built from the input: its bytes pick the declaration,
// the root's values, the slots and each attribute's value (mostly from the
// values real files carry and their edges, now and then raw input text), and
// how each slot ends: empty, with elements nested under it, or broken.
// Random bytes alone rarely get past the parser's first checks.
inline juce::String framedSession (const std::uint8_t* data, std::size_t size)
{
    static const char* const keys[] = { "slot", "path", "channel", "level", "muted", "soloed", "phaseInverted", "dephase", "processingMode", "delay", "lowCut", "highCut" };
    static const char* const values[] = { "0", "1", "2", "3", "8", "9", "-1", "20", "19.99", "20000", "20000.5", "0.5", "1e308", "1e-320", "nan", "inf", "-68", " 1", "0x1", "/tmp/a.wav", "a.wav", "", "/t/&amp;&lt;&#x42;&#10;.wav", "&#0;", "&#x110000;", "&bogus;", "10", "1.0" };
    constexpr int numKeys = (int) (sizeof (keys) / sizeof (keys[0]));
    constexpr int numValues = (int) (sizeof (values) / sizeof (values[0]));

    irfuzz::FieldReader fields (data, size);
    const auto rawText = [&fields]
    {
        juce::String text;
        for (int n = fields.byte() % 8; n > 0; --n)
            text += juce::String::charToString ((juce::juce_wchar) juce::jmax ((std::uint8_t) 1, fields.byte()));
        return text;
    };
    const auto value = [&]
    {
        const auto pick = fields.byte();
        return pick >= 0xF0 ? rawText() : juce::String (values[pick % numValues]);
    };

    const auto header = fields.byte();
    juce::String text;

    if ((header & 1) != 0)
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if ((header & 2) != 0)
        text << "<!-- " << rawText() << " -->";

    text << ((header & 4) != 0 ? "<tavrin-session" : "<session") << " version=\"" << value() << "\" serial-mix=\"" << value() << "\">";

    for (int slots = fields.byte() % 11; slots > 0; --slots)
    {
        const auto present = (juce::uint32) fields.byte() | (juce::uint32) fields.byte() << 8;
        text << "<slot";

        for (int k = 0; k < numKeys; ++k)
            if ((present & (1u << k)) == 0)
                text << " " << keys[k] << "=\"" << value() << "\"";

        const auto ending = fields.byte();
        const auto nesting = (int) (ending >> 2);

        if (ending % 4 == 0)
            text << "/>";
        else if (ending % 4 == 1)
            text << ">" << juce::String::repeatedString ("<a>", nesting) << juce::String::repeatedString ("</a>", nesting) << "</slot>";
        else if (ending % 4 == 2)
            text << " x\"" << juce::String::repeatedString ("<a>", nesting) << "\"/>";
        else
            text << ">" << rawText() << "</slot>";
    }

    return text + "</tavrin-session>";
}

inline bool exerciseFramedSession (const std::uint8_t* data, std::size_t size)
{
    return checkSessionText (framedSession (data, size));
}
} // namespace sessionfuzz
