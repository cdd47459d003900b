/*
 * Turns IR names and paths into the forms the program shows, stores and compares. Capitalising
 * splits a name into runs of characters, rewrites each run by looking at its neighbours, and joins
 * them again. Search and storage both reduce accented Latin letters to their base letters, but
 * search also lowers case and keeps other characters, while storage puts a replacement in their
 * place.
 */
#include "ir/core/IRNameHelpers.h"

#include "base/LatinLetters.h"

#include <cmath>

namespace
{
// Tokens kept exactly as written: acronyms, tube and part names, units.
const char* const acronyms[] = {
    "AA",
    "AB",
    "AC",
    "ACB",
    "ADSR",
    "AFS",
    "AQ",
    "AT",
    "AX",
    "BAT",
    "BB",
    "BBD",
    "BE",
    "BF",
    "BG",
    "BS",
    "BQ",
    "CA",
    "CC",
    "CCV",
    "CE",
    "CJ",
    "CS",
    "dB",
    "DC",
    "EC",
    "ECC",
    "EF",
    "EL",
    "EJ",
    "EV",
    "ZEB",
    "FB",
    "FC",
    "FF",
    "FET",
    "FO",
    "FRFR",
    "FT",
    "FW",
    "FX",
    "GB",
    "HBE",
    "HRM",
    "HV",
    "II",
    "IIC",
    "III",
    "IV",
    "JFET",
    "JJ",
    "JM",
    "JP",
    "JS",
    "JVM",
    "KSM",
    "KT",
    "LB",
    "LED",
    "LD",
    "LFO",
    "LV",
    "MA",
    "ML",
    "NR",
    "OD",
    "ODS",
    "OH",
    "PC",
    "PI",
    "PR",
    "PVH",
    "RCA",
    "RCB",
    "RI",
    "RMS",
    "RNR",
    "RV",
    "RW",
    "SDD",
    "SE",
    "SF",
    "SLP",
    "SM",
    "SS",
    "SSB",
    "SV",
    "TAF",
    "TB",
    "TV",
    "TX",
    "UK",
    "LS",
    "US",
    "USA",
    "USB",
    "VI",
    "VII",
    "VIII",
    "IX",
    "XTC"
};

enum class CharClass
{
    none,
    letter,
    digit,
    space,
    punctuation
};

CharClass classify (juce::juce_wchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return CharClass::letter;
    if (c >= '0' && c <= '9')
        return CharClass::digit;
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return CharClass::space;
    if (c >= 0x21 && c <= 0x7E)
        return CharClass::punctuation;
    return CharClass::none;
}

// Lower case, accented Latin letters as their base letter, combining accents
// dropped; everything else kept.
juce::String foldForSearch (const juce::String& text)
{
    juce::String folded;
    folded.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto c : text)
    {
        if (isCombiningMark (c))
            continue;
        // 0 means the character has no base letter; it is then kept and only lowered in case.
        const auto base = latinBaseLetter (c);
        folded += juce::CharacterFunctions::toLowerCase (base != 0 ? base : c);
    }
    return folded;
}

// The match is exact in case: "EL" is kept as it is, while "El" or "el" goes on to the later
// rules.
bool isAcronym (const juce::String& token)
{
    for (auto* acronym : acronyms)
        if (token == acronym)
            return true;

    return false;
}

bool isAllDigits (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

juce::String titleCase (const juce::String& token)
{
    juce::String result;
    bool seenLetter = false;

    for (auto c : token)
    {
        if (juce::CharacterFunctions::isLetter (c))
        {
            result += seenLetter ? juce::CharacterFunctions::toLowerCase (c) : juce::CharacterFunctions::toUpperCase (c);
            seenLetter = true;
        }
        else
        {
            result += c;
        }
    }

    return result;
}

// p, t and n are the previous, current and next token; p or n is empty at an end of the name. The
// first rule that matches wins, so their order matters: "US" after a number is kept as an acronym,
// and only other spellings such as "Us" reach the suffix rule and become "us".
juce::String capitaliseToken (const juce::String& p, const juce::String& t, const juce::String& n)
{
    if (isAcronym (t))
        return t;
    if (t == "W" && n == "/")
        return "w";
    if (p == "'" && t.equalsIgnoreCase ("S"))
        return "s";
    // "4X12" arrives as "4", "X" and "12", so the X becomes small. In "X12" p is empty, which
    // isAllDigits refuses, and the X stays large.
    if (t.equalsIgnoreCase ("X") && isAllDigits (n) && isAllDigits (p))
        return "x";

    if (isNumericString (p, false, false))
        for (auto* suffix : { "st", "nd", "rd", "th", "us" })
            if (t.equalsIgnoreCase (suffix))
                return suffix;

    if (t == "DB")
        return "dB";
    if (t == "0" && p.equalsIgnoreCase ("stere"))
        return "o";
    if (t.equalsIgnoreCase ("eigth"))
        return "Eighth";
    if (t.equalsIgnoreCase ("lumaspan"))
        return "Lumaspan";
    if (t.equalsIgnoreCase ("jmpre"))
        return "JMPre";

    return titleCase (t);
}
} // namespace

const IdNameEntry unitNames[] = {
    { 0, "" },
    { 1, "dB" },
    { 2, "Hz" },
    { 3, "sec" },
    { 4, "ms" },
    { 5, "%" },
    { 6, "deg" },
    { 7, "ct" },
    { 8, "pF" },
    { -1, "" }
};

void splitIntoTokens (const juce::String& text, juce::StringArray& out)
{
    juce::String token;
    auto previous = CharClass::none;
    bool first = true;

    for (auto c : text)
    {
        const auto current = classify (c);

        // A character of class none starts a token but does not end one, so it stays with the run
        // after it: "Café2" gives "Caf" and "é2".
        if (! first && previous != CharClass::none && previous != current)
        {
            out.add (token);
            token.clear();
        }

        token += c;
        previous = current;
        first = false;
    }

    // The last run has no class change after it, so the loop never adds it.
    out.add (token);
}

void capitaliseIRName (juce::String& name)
{
    juce::StringArray tokens;
    splitIntoTokens (name, tokens);

    juce::String result;

    // StringArray gives an empty string for an index outside the array, so i - 1 and i + 1 need no
    // check at either end.
    for (int i = 0; i < tokens.size(); ++i)
        result += capitaliseToken (tokens[i - 1], tokens[i], tokens[i + 1]);

    name = result;
}

void makeNumberedNames (int count, const juce::String& prefix, const juce::String& suffix, juce::StringArray& out)
{
    if (count < 1)
        return;

    // For count 12 this is floor (1.08) + 1 = 2, so the numbers run from 01 to 12. The logarithm
    // needs a count of at least 1, hence the return above.
    const int digits = (int) std::floor (std::log10 ((float) count)) + 1;

    for (int k = 1; k <= count; ++k)
        out.add (prefix + juce::String (k).paddedLeft ('0', digits) + suffix);
}

bool isNumericString (const juce::String& text, bool allowSign, bool allowDecimal)
{
    if (text.isEmpty())
        return false;

    bool seenPoint = false;
    int index = 0;

    for (auto c : text)
    {
        // With both flags set "-1.5" passes; "1-5" fails because its sign is not at index 0, and
        // "1.2.3" fails at its second point.
        const bool passes = (c >= '0' && c <= '9')
                            || ((c == '+' || c == '-') && allowSign && index == 0)
                            || (c == '.' && allowDecimal && ! seenPoint);

        if (! passes)
            return false;

        seenPoint = seenPoint || c == '.';
        ++index;
    }

    return true;
}

void replaceNonAsciiWithSpaces (const juce::uint8* source, int length, juce::uint8* destination)
{
    if (source == nullptr || destination == nullptr)
        return;

    // One byte in gives one byte out, so a two-byte UTF-8 letter becomes two spaces.
    for (int i = 0; i < length; ++i)
        destination[i] = source[i] >= 0x80 ? juce::uint8 (' ') : source[i];
}

juce::String toStoredIRName (const juce::String& text)
{
    juce::String stored;
    stored.preallocateBytes ((size_t) text.length());
    juce::juce_wchar previous = 0;
    for (auto c : text)
    {
        // A Hangul syllable written as its letters is one character, as its composed form is.
        const bool withinSyllable = CombiningMarks::isHangulSyllableTail (c) && CombiningMarks::isHangulJamo (previous);
        // Set before the branches, so that a character that adds nothing still counts as the one
        // before the next. A Hangul syllable of three letters thus gives a single "_".
        previous = c;
        if (c >= ' ' && c <= '~')
            stored += c;
        else if (const auto base = latinBaseLetter (c); base != 0)
            stored += base;
        else if (! isCombiningMark (c) && ! withinSyllable)
            stored += storedNameReplacement;
    }
    return stored;
}

bool containsIgnoringCaseAndAccents (const juce::String& text, const juce::String& query)
{
    return foldForSearch (text).contains (foldForSearch (query));
}

bool startsWithIgnoringCaseAndAccents (const juce::String& text, const juce::String& query)
{
    return foldForSearch (text).startsWith (foldForSearch (query));
}

juce::String padIRName (const juce::String& name, bool wide)
{
    const int width = wide ? irNameWideWidth : irNameWidth;

    if (name.isEmpty() || name.length() >= width)
        return name;

    return name + juce::String::repeatedString (" ", width - name.length());
}

int findUnitId (const juce::String& text)
{
    // An empty text matches the first row and gives 0, not -1.
    for (auto* row = unitNames; row->id != -1; ++row)
        if (text == row->name)
            return row->id;

    return -1;
}

bool isAbsolutePathOfAnySystem (const juce::String& path)
{
    const auto isSeparator = [] (juce::juce_wchar c)
    { return c == '/' || c == '\\'; };
    // For an empty path, path[0] is the zero terminator, which is no drive letter. The length test
    // below comes first, so path[1] and path[2] exist when they are read.
    const auto drive = juce::CharacterFunctions::toUpperCase (path[0]);
    const auto isDrivePath = path.length() > 2 && drive >= 'A' && drive <= 'Z' && path[1] == ':' && isSeparator (path[2]);
    return juce::File::isAbsolutePath (path) || path.startsWithChar ('/') || path.startsWith ("\\\\") || isDrivePath;
}

juce::String fileNameOfAnySystemPath (const juce::String& path)
{
    // fromLastOccurrenceOf returns the whole text when the separator is absent, so a bare name
    // passes through both steps. "C:\a/b\c.wav" gives "b\c.wav" and then "c.wav", while
    // "/a/b\c.wav" stops at "b\c.wav".
    const auto afterSlash = path.fromLastOccurrenceOf ("/", false, false);
    return path.startsWithChar ('/') ? afterSlash : afterSlash.fromLastOccurrenceOf ("\\", false, false);
}
