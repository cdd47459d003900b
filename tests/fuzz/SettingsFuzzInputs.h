#pragma once

// What the settings-file fuzz target does with one input, shared with the
// normal test suite, which replays every input that ever broke it. The text
// goes through the same reader as a settings file read from disk, the
// flat-structure check first; a document it accepts must read back with the
// same keys, in the same order, with the same values once written. A crash,
// a sanitizer report or a stack overflow is a failure too.

#include "IRFuzzInputs.h"
#include "app/ground/AppPreferencesFile.h"

namespace settingsfuzz
{
inline bool sameValues (const juce::StringPairArray& a, const juce::StringPairArray& b)
{
    return a.getAllKeys() == b.getAllKeys() && a.getAllValues() == b.getAllValues();
}

inline bool checkSettingsText (const juce::String& text)
{
    juce::StringPairArray values (false);
    if (! AppPreferencesFile::parse (text, values))
        return values.size() == 0;

    juce::StringPairArray readBack (false);
    return AppPreferencesFile::parse (AppPreferencesFile::toText (values), readBack) && sameValues (values, readBack);
}

// The input's bytes as a file's content, decoded as a settings file is.
inline bool exerciseSettingsBytes (const std::uint8_t* data, std::size_t size)
{
    return checkSettingsText (juce::String::createStringFromData (data, (int) juce::jmin (size, AppPreferencesFile::maxFileBytes)));
}

// A settings document built from the input: its bytes pick the declaration,
// the root's tag, and for each value its key (mostly the program's own, now
// and then raw input text) and its form: an attribute from the values real
// files carry or raw text, a child element nested to some depth, or broken.
// Random bytes alone rarely get past the parser's first checks.
inline juce::String framedSettings (const std::uint8_t* data, std::size_t size)
{
    static const char* const keys[] = { "MAIN_WINDOW_STATE", "BROWSE_DIR", "AUDIO_SAMPLE_RATE", "AUDIO_INPUT_CHANNEL", "ENABLE_ANIMATION", "Speaker Count: Value", "Iteration: Cab", "" };
    static const char* const values[] = { "", "0", "1", "-1", "3", "48000", "4.41e4", "40 60 1026 676", "/home/a/&amp;b", "&lt;x/&gt;", "&#10;", "&#0;", "&#x110000;", "&bogus;", "a\"b", "'" };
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
    const auto pick = [&] (const char* const* table, int count)
    {
        const auto choice = fields.byte();
        return choice >= 0xF0 ? rawText() : juce::String (table[choice % count]);
    };

    const auto header = fields.byte();
    juce::String text;
    if ((header & 1) != 0)
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text << ((header & 2) != 0 ? "<PROPERTIES>" : "<properties>");

    for (int count = fields.byte() % 12; count > 0; --count)
    {
        text << "<VALUE name=\"" << pick (keys, numKeys) << "\"";
        const auto form = fields.byte();
        const auto nesting = (int) (form >> 2);
        if (form % 4 == 0)
            text << " val=\"" << pick (values, numValues) << "\"/>";
        else if (form % 4 == 1)
            text << ">" << juce::String::repeatedString ("<a>", nesting) << juce::String::repeatedString ("</a>", nesting) << "</VALUE>";
        else if (form % 4 == 2)
            text << " val=\"" << juce::String::repeatedString ("<a>", nesting) << "\"/>";
        else
            text << ">" << rawText() << "</VALUE>";
    }
    return text + "</PROPERTIES>";
}

inline bool exerciseFramedSettings (const std::uint8_t* data, std::size_t size)
{
    return checkSettingsText (framedSettings (data, size));
}
} // namespace settingsfuzz
