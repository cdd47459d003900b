/*
 * Checks the .ir and .irx formats by writing real files into a temporary folder, then examining
 * their bytes or handing them to the readers. An .ir file is a fixed 33460-byte block of name,
 * sample count, signature, processed flag, scrambled float samples and zero padding; an .irx file
 * adds metadata texts after it. The readers work on bytes already in memory, so tests can shorten
 * or damage a good image to find what is refused. Failed writes must leave the folder as it was.
 */
#include "ir/core/IrFile.h"
#include "FileSizeLimit.h"
#include "ir/core/BlockScrambler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <vector>

#include <sys/resource.h>

namespace
{
// Removes the folder with all its contents even when a failed ASSERT returns early, since the
// destructor still runs.
struct TempFolder
{
    // createTempFile only picks an unused name, so the folder itself has to be made here.
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("irfile");
};

std::vector<float> rampFloats()
{
    std::vector<float> samples (irFileSampleCount);

    for (int i = 0; i < irFileSampleCount; ++i)
        samples[(size_t) i] = (float) std::sin (i * 0.01) * std::exp (-i / 3000.0f);

    return samples;
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The index counts 4-byte words from the start of the file, so word 16 is bytes 64 to 67. The
// block must hold at least 4 * index + 4 bytes.
juce::uint32 word (const juce::MemoryBlock& data, int index)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (data.getData()) + 4 * index);
}

// The 64 name bytes, one character each.
juce::String nameField (const juce::MemoryBlock& data)
{
    juce::String field;

    for (int i = 0; i < irFileNameLength; ++i)
        field += (juce::juce_wchar) static_cast<const juce::uint8*> (data.getData())[i];

    return field;
}
} // namespace

TEST (IrFile, ByteLayout)
{
    TempFolder temp;
    const auto samples = rampFloats();

    // The path ends in .wav but the file appears as capture.ir, because the writer replaces the
    // extension.
    ASSERT_TRUE (writeIrFileFromFloats (temp.folder.getChildFile ("capture.wav").getFullPathName(), "Green 1960A", samples.data(), true));

    const auto file = temp.folder.getChildFile ("capture.ir");
    ASSERT_TRUE (file.existsAsFile());
    const auto data = load (file);
    // 64 name bytes, 4 for the count, 44 of signature, 4 for the flag, 60 zeros, 32768 of samples
    // (8192 floats) and 516 zeros make 33460.
    ASSERT_EQ (data.getSize(), 33460u);

    EXPECT_EQ (nameField (data), "Green 1960A" + juce::String::repeatedString (" ", 53));
    EXPECT_EQ (word (data, 16), 8192u);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (data.getData()) + 68, irFileSignature, 44), 0);
    EXPECT_EQ (juce::String (irFileSignature).length(), 44);
    EXPECT_EQ (word (data, 28), 1u);

    for (int w = 29; w < 44; ++w)
        EXPECT_EQ (word (data, w), 0u) << w;
    // The samples end at byte 176 + 32768 = 32944, which is word 8236; the 129 words from there on
    // are padding.
    for (int w = 8236; w < 8365; ++w)
        ASSERT_EQ (word (data, w), 0u) << w;

    // The samples are stored scrambled.
    std::vector<juce::uint8> stored (static_cast<const juce::uint8*> (data.getData()) + 176,
                                     static_cast<const juce::uint8*> (data.getData()) + 176 + 32768);
    EXPECT_NE (std::memcmp (stored.data(), samples.data(), 32768), 0);
    unscrambleIrSamples (stored.data());
    EXPECT_EQ (std::memcmp (stored.data(), samples.data(), 32768), 0);

    EXPECT_TRUE (hasIrFileSignature (data.getData(), data.getSize()));
    // The signature ends at byte 68 + 44 = 112, so 111 bytes are one too few to recognise it.
    EXPECT_FALSE (hasIrFileSignature (data.getData(), 111));
}

TEST (IrFile, NameFieldHoldsSixtyFourCharacters)
{
    struct Case
    {
        juce::String name, stored, readBack;
    };

    const juce::String seventy = juce::String::repeatedString ("abcdefghij", 7);
    const juce::String spaces64 = juce::String::repeatedString (" ", 64);
    const juce::String eacute = juce::String::charToString (0xE9);

    // Names are cut at 64 characters or padded with spaces, and reading strips only trailing
    // spaces: the two leading ones survive, and 64 spaces read back as an empty name. In the last
    // case the accents are dropped and the character with no ASCII counterpart becomes an
    // underscore.
    const Case cases[] = {
        { seventy, seventy.substring (0, 64), seventy.substring (0, 64) },
        { "Ten chars!", "Ten chars!" + juce::String::repeatedString (" ", 54), "Ten chars!" },
        { "", spaces64, "" },
        { "  Lead", "  Lead" + juce::String::repeatedString (" ", 58), "  Lead" },
        // Stored by the names rule: one byte of printable ASCII per character.
        { eacute + "t" + eacute + juce::String::charToString (0x6771), "ete_" + juce::String::repeatedString (" ", 60), "ete_" },
    };

    TempFolder temp;
    const auto samples = rampFloats();

    for (const auto& c : cases)
    {
        const auto path = temp.folder.getChildFile ("n.ir");
        ASSERT_TRUE (writeIrFileFromFloats (path.getFullPathName(), c.name, samples.data(), false));
        const auto data = load (path);

        EXPECT_EQ (nameField (data), c.stored) << c.name;

        juce::String name;
        ASSERT_TRUE (readIrFileName (data.getData(), data.getSize(), name));
        EXPECT_EQ (name, c.readBack) << c.name;
    }
}

TEST (IrFile, WrittenFileReadsBack)
{
    TempFolder temp;
    auto samples = rampFloats();
    const auto original = samples;

    const auto path = temp.folder.getChildFile ("sub/folder/mix.ir").getFullPathName();
    ASSERT_TRUE (writeIrFileFromFloats (path, "Mix", samples.data(), true));
    EXPECT_EQ (samples, original); // the caller's buffer is not scrambled

    // A second write of the same buffer gives the same file.
    const auto first = load (juce::File (path));
    ASSERT_TRUE (writeIrFileFromFloats (path, "Mix", samples.data(), true));
    EXPECT_EQ (load (juce::File (path)), first);

    IrFileContents contents;
    ASSERT_TRUE (readIrFile (first.getData(), first.getSize(), contents));
    EXPECT_EQ (contents.name, "Mix");
    EXPECT_TRUE (contents.processed);
    EXPECT_FALSE (contents.hasMetadata);
    ASSERT_EQ (contents.samples.size(), (size_t) irFileSampleCount);

    for (int i = 0; i < irFileSampleCount; ++i)
        ASSERT_EQ (contents.samples[(size_t) i], (double) original[(size_t) i]) << i;

    // Widening a float to double and narrowing it back loses nothing, so the double writer must
    // produce the same bytes as the float writer.
    std::vector<double> doubles (contents.samples);
    ASSERT_TRUE (writeIrFile (path, "Mix", doubles.data(), true));
    EXPECT_EQ (load (juce::File (path)), first);
}

TEST (IrFile, IrxCarriesTheMetadataTexts)
{
    TempFolder temp;
    const std::vector<double> samples (irFileSampleCount, 0.25);
    juce::StringArray metadata;

    // Text 3 is empty to show that an empty entry keeps its place. U+2122 takes three bytes in
    // UTF-8, so a text's byte length differs from its character count.
    for (int i = 0; i < 17; ++i)
        metadata.add (i == 3 ? juce::String() : "Text " + juce::String (i) + juce::String::charToString (0x2122));

    const auto path = temp.folder.getChildFile ("meta.wav").getFullPathName();
    ASSERT_TRUE (writeIrxFile (path, "Meta", samples.data(), false, metadata));

    const auto data = load (temp.folder.getChildFile ("meta.irx"));
    IrFileContents contents;
    ASSERT_TRUE (readIrFile (data.getData(), data.getSize(), contents));

    EXPECT_TRUE (contents.hasMetadata);
    EXPECT_EQ (contents.metadata, metadata);
    EXPECT_EQ (contents.name, "Meta");
    EXPECT_FALSE (contents.processed);
    EXPECT_EQ (contents.samples[100], 0.25);
}

TEST (IrFile, ReaderRefusesDamagedFiles)
{
    TempFolder temp;
    const std::vector<double> samples (irFileSampleCount, 0.5);
    const auto path = temp.folder.getChildFile ("good.irx").getFullPathName();
    ASSERT_TRUE (writeIrxFile (path, "Good", samples.data(), false, juce::StringArray { "a", "bc" }));
    const auto good = load (juce::File (path));

    // Takes the block by value, so the caller's image stays as it was. The name set beforehand
    // shows that a refused file does not overwrite it.
    const auto refuses = [] (juce::MemoryBlock data, const char* what)
    {
        IrFileContents contents;
        contents.name = "untouched";
        EXPECT_FALSE (readIrFile (data.getData(), data.getSize(), contents)) << what;
        EXPECT_EQ (contents.name, "untouched") << what;
    };

    refuses (juce::MemoryBlock (good.getData(), 33459), "one byte short");
    refuses (juce::MemoryBlock (good.getData(), good.getSize() - 1), "metadata cut short");

    auto badSignature = good;
    static_cast<char*> (badSignature.getData())[70] = 'c';
    refuses (badSignature, "signature in another case");

    auto badCount = good;
    // The count 8192 is 0x2000, stored from byte 64 as 00 20 00 00; 0x21 in byte 65 turns it into
    // 0x2100, or 8448.
    static_cast<char*> (badCount.getData())[65] = 0x21;
    refuses (badCount, "sample count not 8192");

    // The metadata starts at byte 33460 and the first length word 8 bytes later. Offset 3 is that
    // word's highest byte, so the claimed length exceeds two billion.
    auto hugeText = good;
    // The first text's length word: claims far more bytes than follow.
    static_cast<juce::uint8*> (hugeText.getData())[33460 + 8 + 3] = 0x7F;
    refuses (hugeText, "text longer than the file");

    // A text ending in the lead byte of a three-byte sequence.
    auto brokenText = good;
    static_cast<juce::uint8*> (brokenText.getData())[brokenText.getSize() - 1] = 0xE2;
    refuses (brokenText, "text not UTF-8");

    auto trailing = good;
    trailing.append ("x", 1);
    refuses (trailing, "bytes after the metadata");
}

TEST (IrFile, HeaderReaderNeedsTheCountWordAndReadsTheFlagWhenPresent)
{
    TempFolder temp;
    const std::vector<double> samples (irFileSampleCount, 0.0);
    const auto path = temp.folder.getChildFile ("h.ir").getFullPathName();
    ASSERT_TRUE (writeIrFile (path, "Head  ", samples.data(), true));
    const auto data = load (juce::File (path));

    int count = -1;
    bool flag = false;
    juce::String name = "x";

    EXPECT_FALSE (readIrFileHeader (data.getData(), 67, count, flag, name));
    EXPECT_EQ (count, -1);
    EXPECT_EQ (name, "x");

    // The count word ends at byte 68, the least the reader accepts. The flag lies further on, at
    // byte 112, so it stays false here although true was written. The name loses its two trailing
    // spaces, which look the same as padding.
    ASSERT_TRUE (readIrFileHeader (data.getData(), 68, count, flag, name));
    EXPECT_EQ (count, 8192);
    EXPECT_EQ (name, "Head");
    EXPECT_FALSE (flag);

    ASSERT_TRUE (readIrFileHeader (data.getData(), data.getSize(), count, flag, name));
    EXPECT_TRUE (flag);
}

TEST (IrFile, FailedWriteLeavesTheOldFileWhole)
{
    TempFolder temp;
    const std::vector<double> samples (irFileSampleCount, 0.5);
    const auto target = temp.folder.getChildFile ("keep.ir");
    ASSERT_TRUE (writeIrFile (target.getFullPathName(), "Keep", samples.data(), false));
    const auto before = load (target);

    // A parent that is a file cannot hold the new file; a folder in the way of
    // the target cannot be replaced.
    const auto blocker = temp.folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    EXPECT_FALSE (writeIrFile (blocker.getChildFile ("x.ir").getFullPathName(), "X", samples.data(), false));
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");

    ASSERT_TRUE (temp.folder.getChildFile ("dir.ir").createDirectory());
    EXPECT_FALSE (writeIrFile (temp.folder.getChildFile ("dir.ir").getFullPathName(), "X", samples.data(), false));
    EXPECT_TRUE (temp.folder.getChildFile ("dir.ir").isDirectory());

    // The new file cannot be written whole: the old one stays, and the
    // half-written temporary is gone.
    {
        // A whole file takes 33460 bytes, so a limit of 1024 stops the write partway. The inner
        // block ends the limit's lifetime right after this one call.
        const FileSizeLimit limit (1024);
        EXPECT_FALSE (writeIrFile (target.getFullPathName(), "X", samples.data(), false));
    }

    EXPECT_FALSE (writeIrFile (target.getFullPathName(), "X", nullptr, false));
    EXPECT_FALSE (writeIrFile ("relative/path.ir", "X", samples.data(), false));
    // One comparison after all the failures covers each of them. The count below is keep.ir,
    // blocker and dir.ir; a leftover temporary would raise it.
    EXPECT_EQ (load (target), before);

    // Nothing but the two files and the blocker is left behind.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
}
