#pragma once

#include "base/CombiningMarks.h"

#include <juce_core/juce_core.h>

// Accented Latin letters and their base letters, for the rules that treat
// "Caf\u00e9" as "Cafe": the names the program stores, the browser's search
// and the order of names in lists.

// The base letter of each Latin letter whose canonical decomposition starts
// with one, from U+00C0 and from U+1E00 on, one character per code point, so a
// precomposed letter gives what its decomposed form gives once the combining
// accents are dropped. Letters with a stroke (\u00d8, \u0141, ...) have no
// decomposition but are read as their base letter too, and so are the letters
// made from them ("\u01fe" is "\u00d8" with an acute). '_' where the character is
// no accented letter (a ligature, a sign, a letter of its own).
inline constexpr const char* latin1ToExtendedB =
    "AAAAAA_CEEEEIIII" // U+00C0
    "DNOOOOO_OUUUUY__" // U+00D0
    "aaaaaa_ceeeeiiii" // U+00E0
    "dnooooo_ouuuuy_y" // U+00F0
    "AaAaAaCcCcCcCcDd" // U+0100
    "DdEeEeEeEeEeGgGg" // U+0110
    "GgGgHhHhIiIiIiIi" // U+0120
    "Ii__JjKk_LlLlLlL" // U+0130
    "lLlNnNnNn___OoOo" // U+0140
    "Oo__RrRrRrSsSsSs" // U+0150
    "SsTtTtTtUuUuUuUu" // U+0160
    "UuUuWwYyYZzZzZz_" // U+0170
    "________________" // U+0180
    "________________" // U+0190
    "Oo_____________U" // U+01A0
    "u_______________" // U+01B0
    "_____________AaI" // U+01C0
    "iOoUuUuUuUuUu_Aa" // U+01D0
    "Aa____GgKkOoOo__" // U+01E0
    "j___Gg__NnAa__Oo" // U+01F0
    "AaAaEeEeIiIiOoOo" // U+0200
    "RrRrUuUuSsTt__Hh" // U+0210
    "______AaEeOoOoOo" // U+0220
    "OoYy____________" // U+0230
    "________________"; // U+0240
inline constexpr const char* latinExtendedAdditional =
    "AaBbBbBbCcDdDdDd" // U+1E00
    "DdDdEeEeEeEeEeFf" // U+1E10
    "GgHhHhHhHhHhIiIi" // U+1E20
    "KkKkKkLlLlLlLlMm" // U+1E30
    "MmMmNnNnNnNnOoOo" // U+1E40
    "OoOoPpPpRrRrRrRr" // U+1E50
    "SsSsSsSsSsTtTtTt" // U+1E60
    "TtUuUuUuUuUuVvVv" // U+1E70
    "WwWwWwWwWwXxXxYy" // U+1E80
    "ZzZzZzhtwy______" // U+1E90
    "AaAaAaAaAaAaAaAa" // U+1EA0
    "AaAaAaAaEeEeEeEe" // U+1EB0
    "EeEeEeEeIiIiOoOo" // U+1EC0
    "OoOoOoOoOoOoOoOo" // U+1ED0
    "OoOoUuUuUuUuUuUu" // U+1EE0
    "UuYyYyYyYy______"; // U+1EF0

// The other characters whose canonical decomposition starts with a printable
// ASCII character, and that character.
struct AsciiBased
{
    juce::juce_wchar character;
    char base;
};
inline constexpr AsciiBased asciiBasedSigns[] = {
    { 0x037E, ';' }, // the Greek question mark
    { 0x1FEF, '`' }, // the Greek varia
    { 0x212A, 'K' }, // the Kelvin sign
    { 0x212B, 'A' }, // the Angstrom sign, A with a ring
    { 0x2260, '=' }, // the signs struck through by a combining long solidus
    { 0x226E, '<' },
    { 0x226F, '>' },
};

// The base letter of an accented Latin letter (or the ASCII sign under one
// of the signs above); 0 for any other character.
inline juce::juce_wchar latinBaseLetter (juce::juce_wchar c)
{
    char base = '_';
    if (c >= 0xC0 && c < 0x250)
        base = latin1ToExtendedB[c - 0xC0];
    else if (c >= 0x1E00 && c < 0x1F00)
        base = latinExtendedAdditional[c - 0x1E00];
    else
        for (const auto& sign : asciiBasedSigns)
            if (sign.character == c)
                base = sign.base;
    return base == '_' ? 0 : (juce::juce_wchar) base;
}

// Every mark that follows a character in decomposed text (as some systems
// write file names) counts as an accent of that character.
inline bool isCombiningMark (juce::juce_wchar c)
{
    return CombiningMarks::contains (c);
}
