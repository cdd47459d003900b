#pragma once

#include <juce_core/juce_core.h>

// Small stateless helpers on IR names and texts, shared by the loader, the
// file writers and the device's cab-name lists.

// Title-cases an IR name as read from the device ("4X12 GREEN 1960A" becomes
// "4x12 Green 1960A"), keeping acronyms, units and ordinals as they are
// written.
void capitaliseIRName (juce::String& name);

// Appends the tokens of text to out: a token ends where the character class
// (ASCII letter, digit, white space, punctuation) changes. An empty text gives
// one empty token.
void splitIntoTokens (const juce::String& text, juce::StringArray& out);

// Appends prefix + k + suffix for k = 1 to count, k zero-padded to the
// number of digits of count.
void makeNumberedNames (int count, const juce::String& prefix, const juce::String& suffix, juce::StringArray& out);

// True when every character is a digit, or a leading sign (allowSign), or a
// single decimal point (allowDecimal). False for an empty text.
bool isNumericString (const juce::String& text, bool allowSign, bool allowDecimal);

// Copies length bytes, each byte of 0x80 or above becoming a space.
void replaceNonAsciiWithSpaces (const juce::uint8* source, int length, juce::uint8* destination);

// The one rule for every name the program writes into a device image or an
// .ir file, and for names made from other names (the proposed mix name, the
// names tools and captures write), so that a file name gives the same IR
// name in every tool. Printable ASCII (space to tilde) is kept; an accented
// Latin letter becomes the base letter of its canonical decomposition
// ("Caf\u00e9" gives "Cafe"), and so does a sign made of an ASCII one
// ("\u2260" gives "="); every combining mark is dropped, and a Hangul
// syllable written as its letters is one character, so a name composed or
// decomposed gives the same stored name; every other character becomes one
// storedNameReplacement.
juce::String toStoredIRName (const juce::String& text);
static constexpr char storedNameReplacement = '_';

// True when query occurs in text, compared without regard to case and to the
// accents of Latin letters; every other character compares as it is. An
// empty query occurs in every text.
bool containsIgnoringCaseAndAccents (const juce::String& text, const juce::String& query);
// True when text begins with query, compared as containsIgnoringCaseAndAccents compares.
bool startsWithIgnoringCaseAndAccents (const juce::String& text, const juce::String& query);

// Whether a path is absolute on this system or on another one: a POSIX path
// from the root, a Windows drive path ("C:\" or "C:/") or a UNC path. A
// session saved on one system names its IRs by such paths.
bool isAbsolutePathOfAnySystem (const juce::String& path);
// The file name of a path of any system, the one rule for every place that
// names or looks for the file of a path a session gave: a path absolute in
// POSIX form (from '/') splits at its last '/' only, since '\' may be part
// of a POSIX name; any other (a Windows drive or UNC path, a bare name) at
// its last '/' or '\', as Windows takes either.
juce::String fileNameOfAnySystemPath (const juce::String& path);

// Stored widths of an IR name: the device block and the .ir file.
static constexpr int irNameWidth = 32;
static constexpr int irNameWideWidth = 64;

// A non-empty name shorter than 32 characters (64 with wide) padded with
// spaces to that width; an empty or longer name is returned unchanged.
juce::String padIRName (const juce::String& name, bool wide);

// Rows of the program's id-to-text tables, ended by a row with id -1.
struct IdNameEntry
{
    int id;
    const char* name;
};

// The units of parameter values: 0 none, 1 "dB", 2 "Hz", 3 "sec", 4 "ms",
// 5 "%", 6 "deg", 7 "ct", 8 "pF".
extern const IdNameEntry unitNames[];

// The id of the unit written exactly as text; -1 when there is none.
int findUnitId (const juce::String& text);

// The text of the first row with that id in a table of {id, name} rows ended
// by id -1; empty when there is no such row or no table.
template <typename Row>
juce::String lookupNameById (const Row* table, int id)
{
    if (table == nullptr)
        return {};

    for (auto* row = table; row->id != -1; ++row)
        if (row->id == id)
            return juce::String (row->name);

    return {};
}
