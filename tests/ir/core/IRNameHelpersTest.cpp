#include "ir/core/IRNameHelpers.h"
#include "ir/core/FileData.h"

#include <gtest/gtest.h>

TEST (CapitaliseIRName, TitleCasesWhileKeepingAcronymsUnitsAndOrdinals)
{
    const std::pair<const char*, const char*> cases[] = {
        { "4X12 GREEN 1960A", "4x12 Green 1960A" },
        { "1ST CHOICE DB", "1st Choice dB" },
        { "25W", "25W" },
        { "W/ MIC", "w/ Mic" },
        { "GREEN'S", "Green's" },
        { "CAB 4X", "Cab 4X" },
        { "led LED", "Led LED" },
        { "3RD RD", "3rd Rd" },
        { "2ND 4TH 10US", "2nd 4th 10US" }, // the acronym rule comes first
        { "STERE0 EIGTH LUMASPAN JMPRE", "Stereo Eighth Lumaspan JMPre" },
        { "dB DB db", "dB dB Db" },
        { "ECC83 KT88", "ECC83 KT88" },
        { "mIXED-case_words", "Mixed-Case_Words" },
        { "", "" },
    };

    for (auto [in, expected] : cases)
    {
        juce::String name (in);
        capitaliseIRName (name);
        EXPECT_EQ (name, expected) << in;
    }
}

TEST (SplitIntoTokens, EndsATokenWhereTheCharacterClassChanges)
{
    juce::StringArray tokens;
    splitIntoTokens ("4X12 V30", tokens);
    EXPECT_EQ (tokens, juce::StringArray ({ "4", "X", "12", " ", "V", "30" }));

    // Characters outside ASCII belong to no class: a change into one ends a
    // token, a change out of one does not.
    tokens.clear();
    const auto umlaut = juce::String::charToString (0xDC);
    splitIntoTokens ("AB" + umlaut + "12" + umlaut + "!", tokens);
    juce::StringArray expected;
    expected.add ("AB");
    expected.add (umlaut + "12");
    expected.add (umlaut + "!");
    EXPECT_EQ (tokens, expected);

    tokens.clear();
    splitIntoTokens ("", tokens);
    ASSERT_EQ (tokens.size(), 1);
    EXPECT_EQ (tokens[0], "");
}

TEST (MakeNumberedNames, PadsToTheDigitsOfTheCount)
{
    struct Case
    {
        int count;
        const char* first;
        const char* last;
    };

    for (const Case c : { Case { 9, "User 1", "User 9" }, Case { 12, "User 01", "User 12" }, Case { 100, "User 001", "User 100" }, Case { 1024, "User 0001", "User 1024" } })
    {
        juce::StringArray names { "kept" };
        makeNumberedNames (c.count, "User ", "", names);
        ASSERT_EQ (names.size(), c.count + 1);
        EXPECT_EQ (names[1], c.first);
        EXPECT_EQ (names[c.count], c.last);
    }

    juce::StringArray none;
    makeNumberedNames (0, "A", "B", none);
    EXPECT_TRUE (none.isEmpty());
}

TEST (IsNumericString, DigitsWithOptionalSignAndPoint)
{
    struct Case
    {
        const char* text;
        bool sign, decimal, expected;
    };

    for (const Case c : { Case { "123", false, false, true }, Case { "", true, true, false }, Case { "-12", false, false, false }, Case { "-12", true, false, true }, Case { "+", true, false, true }, Case { "1-2", true, false, false }, Case { "1.5", false, false, false }, Case { "1.5", false, true, true }, Case { "1.5.", false, true, false }, Case { "12a", true, true, false } })
        EXPECT_EQ (isNumericString (c.text, c.sign, c.decimal), c.expected) << c.text;
}

TEST (PadIRName, PadsNonEmptyShortNamesToTheStoredWidth)
{
    const auto forty = juce::String::repeatedString ("x", 40);

    EXPECT_EQ (padIRName ("Abc", false), "Abc" + juce::String::repeatedString (" ", 29));
    EXPECT_EQ (padIRName ("Abc", true).length(), 64);
    EXPECT_EQ (padIRName (forty, false), forty);
    EXPECT_EQ (padIRName (forty, true).length(), 64);
    EXPECT_EQ (padIRName ("", false), "");
    EXPECT_EQ (padIRName ("", true), "");
}

TEST (ToStoredIRName, KeepsPrintableAsciiFoldsAccentsAndReplacesTheRest)
{
    const std::pair<const char*, const char*> cases[] = {
        { " !~}Cab 4x12", " !~}Cab 4x12" },
        { "Caf\xc3\xa9", "Cafe" },
        { "Cafe\xcc\x81", "Cafe" }, // the same, written with a combining accent
        { "\xc3\x9cn\xc3\xaf"
          "c\xc3\xb8"
          "d\xc3\xa9 \xe5\x90\x8d\xe5\x89\x8d",
          "Unicode __" },
        { "Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xc3\xb1", "Cafe __ n" },
        { "Ph\xe1\xbb\x9f \xc8\x98"
          "a \xc5\x81\xc3\xb3"
          "d\xc5\xba",
          "Pho Sa Lodz" },
        { "Stra\xc3\x9f\x65 \xc3\x86ther", "Stra_e _ther" }, // letters of their own, not accented ones
        { "a\tb\x7f\xf0\x9f\x98\x80", "a_b__" }, // one replacement for each character, however wide
        { "", "" },
    };
    for (auto& [in, expected] : cases)
    {
        const auto name = toStoredIRName (juce::CharPointer_UTF8 (in));
        EXPECT_EQ (name, expected) << in;
        EXPECT_EQ (toStoredIRName (name), name) << "a stored name stays as it is";
    }
}

TEST (ToStoredIRName, GivesOneNameForComposedAndDecomposedText)
{
    const struct
    {
        const char* precomposed;
        const char* decomposed;
        const char* stored;
    } cases[] = {
        { "Pi\xc7\xb9o", "Pin\xcc\x80o", "Pino" }, // U+01F9 n with grave
        { "Bi\xc7\xa7", "Big\xcc\x8c", "Big" }, // U+01E7 g with caron
        { "Cl\xc8\xa7ss", "Cla\xcc\x87ss", "Class" }, // U+0227 a with dot above
        { "\xc7\xbe", "\xc3\x98\xcc\x81", "O" }, // U+01FE, a stroke letter with acute
        { "\xe2\x84\xab", "A\xcc\x8a", "A" }, // the Angstrom sign, canonically A with ring
        { "\xe1\xbb\xb9", "y\xcc\x83", "y" }, // U+1EF9 y with tilde
        { "\xed\x95\x9c\xea\xb0\x80 IR", "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\xe1\x84\x80\xe1\x85\xa1 IR", "__ IR" }, // Hangul syllables of three and two letters
        { "\xe3\x81\x8c", "\xe3\x81\x8b\xe3\x82\x99", "_" }, // kana with a voicing mark
        { "a\xe2\x89\xa0"
          "b",
          "a=\xcc\xb8"
          "b",
          "a=b" }, // a sign struck through
        { "\xce\xac", "\xce\xb1\xcc\x81", "_" }, // a Greek letter with tonos
        { "\xe0\xae\x95\xe0\xaf\x8a", "\xe0\xae\x95\xe0\xaf\x86\xe0\xae\xbe", "_" }, // a Tamil letter with a vowel sign of two parts
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (toStoredIRName (juce::CharPointer_UTF8 (c.precomposed)), c.stored) << c.precomposed;
        EXPECT_EQ (toStoredIRName (juce::CharPointer_UTF8 (c.decomposed)), c.stored) << c.decomposed;
    }
}

// The browser's search finds the query anywhere in a name; the chooser's
// type-ahead goes to a name that begins with it, compared alike.
TEST (ContainsIgnoringCaseAndAccents, ComparesTheQueryAsTyped)
{
    const struct
    {
        const char* text;
        const char* query;
        bool found, begins;
    } cases[] = {
        { "Ohm Cab", "\xc3\x96hm", true, true },
        { "\xc3\x96hm Cab", "ohm", true, true },
        { "Oh\xcc\x88m", "\xc3\xb6HM", true, true },
        { "Hm Cab", "\xc3\x96hm", false, false }, // the accented letter is not dropped from the query
        { "Room \xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac", true, false },
        { "My \xc3\x96hm", "OHM", true, false },
        { "Room", "\xe6\x9d\xb1", false, false },
        { "Room", "", true, true },
    };
    for (auto& c : cases)
    {
        const juce::String text (juce::CharPointer_UTF8 (c.text)), query (juce::CharPointer_UTF8 (c.query));
        EXPECT_EQ (containsIgnoringCaseAndAccents (text, query), c.found) << c.text << " / " << c.query;
        EXPECT_EQ (startsWithIgnoringCaseAndAccents (text, query), c.begins) << c.text << " / " << c.query;
    }
}

// The file a session's path names, as the missing-IR search looks for it
// and the Locate question names it: a POSIX path splits at '/' only, since
// '\' may be part of a POSIX name; a Windows drive or UNC path at either.
TEST (FileNameOfAnySystemPath, SplitsAPosixPathAtSlashOnlyAndAWindowsPathAtEither)
{
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        { "/irs/cab.wav", "cab.wav" },
        { "/old/place/x\\cab.wav", "x\\cab.wav" },
        { "/old/place\\x/cab.wav", "cab.wav" },
        { "C:\\Users\\someone\\IRs\\cab.wav", "cab.wav" },
        { "c:/Users/someone/IRs/cab.wav", "cab.wav" },
        { "C:\\IRs/x\\cab.wav", "cab.wav" },
        { "C:/IRs\\x/cab.wav", "cab.wav" },
        { "\\\\server\\share\\IRs\\cab.wav", "cab.wav" },
        { "\\\\server\\share/IRs\\cab.wav", "cab.wav" },
        { "cab.wav", "cab.wav" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fileNameOfAnySystemPath (c.path), c.name) << c.path;
}

TEST (IdNameTables, UnitsAndFirstMatchingRow)
{
    EXPECT_EQ (findUnitId ("Hz"), 2);
    EXPECT_EQ (findUnitId ("pF"), 8);
    EXPECT_EQ (findUnitId (""), 0);
    EXPECT_EQ (findUnitId ("hz"), -1);
    EXPECT_EQ (lookupNameById (unitNames, 4), "ms");

    const IdNameEntry table[] = { { 7, "first" }, { 7, "second" }, { -1, "end" } };
    EXPECT_EQ (lookupNameById (table, 7), "first");
    EXPECT_EQ (lookupNameById (table, -1), "");
    EXPECT_EQ (lookupNameById (table, 3), "");
    EXPECT_EQ (lookupNameById<IdNameEntry> (nullptr, 7), "");
}

TEST (ReplaceNonAsciiWithSpaces, HighBytesBecomeSpaces)
{
    const juce::uint8 source[] = { 'A', 0x7F, 0x80, 0xFF, 'z' };
    juce::uint8 destination[5] = {};

    replaceNonAsciiWithSpaces (source, 5, destination);

    const juce::uint8 expected[] = { 'A', 0x7F, ' ', ' ', 'z' };
    EXPECT_EQ (std::memcmp (destination, expected, 5), 0);
}

TEST (WriteFileData, CreatesMissingFoldersAndReplacesWholeFiles)
{
    const auto root = juce::File::createTempFile ("filedata");
    const auto target = root.getChildFile ("a/b/data.syx");

    EXPECT_EQ (writeFileData (target.getFullPathName(), juce::MemoryBlock ("first", 5)), "");
    EXPECT_EQ (target.loadFileAsString(), "first");

    EXPECT_EQ (writeFileData (target.getFullPathName(), juce::MemoryBlock ("2", 1)), "");
    EXPECT_EQ (target.loadFileAsString(), "2");

    EXPECT_NE (writeFileData (target.getParentDirectory().getFullPathName(), juce::MemoryBlock ("x", 1)), "");
    EXPECT_NE (writeFileData ("", juce::MemoryBlock ("x", 1)), "");
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    root.deleteRecursively();
}
