/*
 * Writes and reads the program's IR file image, a fixed block of little-endian words that may be
 * followed by a section of texts. The writers all end in writeImage: doubles are narrowed to
 * floats, makeIrFileImage lays out name, count, signature, flag and scrambled samples, and the
 * finished bytes replace the target. readIrFile runs the other way after checking size, signature,
 * count and texts. Renaming relies on it to vet a file before it overwrites the name bytes in the
 * loaded image. No state is kept between calls.
 */
#include "ir/core/IrFile.h"

#include "ir/core/BlockScrambler.h"
#include "ir/core/FileData.h"
#include "ir/core/IRFileLoader.h"
#include "ir/core/IRNameHelpers.h"
#include "platform/FileRead.h"

#include <cstring>
#include <limits>

const char irFileSignature[irFileSignatureLength + 1] = "   Copyright 2021 Quarvel Audio Systems, LLC";
// The array holds the text plus its terminating zero; only the 44 characters before that zero go
// into a file.
static_assert (sizeof (irFileSignature) == irFileSignatureLength + 1);

namespace
{
constexpr int sampleCountWord = 16;
// 44 + 8192 = 8236, which is also the end of the sample words that readIrFile copies out.
constexpr int firstPaddingWord = irFileFirstSampleWord + irFileSampleCount;
constexpr char metadataMagic[4] = { 'I', 'R', 'X', 'M' };
// More texts than this are no metadata section of ours.
constexpr juce::uint32 maxMetadataTexts = 64;

juce::uint32 wordAt (const juce::uint8* bytes, int word)
{
    return juce::ByteOrder::littleEndianInt (bytes + 4 * word);
}

// Copied byte by byte through memcpy, so bytes needs no 4-byte alignment.
void setWord (juce::uint8* bytes, int word, juce::uint32 value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (bytes + 4 * word, &le, 4);
}

juce::File targetFile (const juce::String& path, const char* extension)
{
    // The empty File returned here is the mark writeImage turns into its "not a full path"
    // failure.
    if (! juce::File::isAbsolutePath (path))
        return {};

    // A name that already ends in the extension, in whatever case, is kept:
    // rewriting Z.IR in place must not leave a Z.ir beside it.
    const juce::File given (path);
    if (given.getFileExtension().equalsIgnoreCase (extension))
        return given;
    // Any other extension is replaced: with ".ir", cab.wav becomes cab.ir in the same folder.
    return given.getParentDirectory().getChildFile (given.getFileNameWithoutExtension() + extension);
}

juce::String readNameBytes (const juce::uint8* bytes)
{
    // Each byte is one character (code point 0 to 255), not ASCII or UTF-8.
    juce::String name;
    name.preallocateBytes (irFileNameLength);

    // A full 64-character name has no terminator, so the length bounds the loop as well as a zero
    // byte.
    for (int i = 0; i < irFileNameLength && bytes[i] != 0; ++i)
        name += (juce::juce_wchar) bytes[i];

    return name.trimEnd();
}

void writeNameField (juce::uint8* bytes, const juce::String& name)
{
    const auto stored = toStoredIRName (name);
    // Fills all 64 bytes, so a shorter new name leaves nothing of the old one behind.
    for (int i = 0; i < irFileNameLength; ++i)
        bytes[i] = i < stored.length() ? (juce::uint8) stored[i] : (juce::uint8) ' ';
}

juce::Result writeImage (const juce::File& target, const juce::MemoryBlock& image)
{
    if (target == juce::File())
        return juce::Result::fail ("The path is not a full path.");

    return replaceFileContents (target, image.getData(), image.getSize());
}

juce::Result noSamples()
{
    return juce::Result::fail ("There are no samples to write.");
}

void appendWord (juce::MemoryOutputStream& out, juce::uint32 value)
{
    out.writeInt ((int) value);
}

// Succeeds only when the texts end exactly at size. One text "ab" takes 14 bytes: the position
// starts at 8, moves to 12 past the length word and to 14 past the text. On failure texts may hold
// those read so far.
bool readMetadata (const juce::uint8* bytes, size_t size, juce::StringArray& texts)
{
    if (size < 8 || std::memcmp (bytes, metadataMagic, 4) != 0)
        return false;

    const auto count = wordAt (bytes, 1);

    if (count > maxMetadataTexts)
        return false;

    size_t position = 8;

    for (juce::uint32 i = 0; i < count; ++i)
    {
        // position never exceeds size here, so the unsigned subtraction cannot wrap. Comparing the
        // remainder, rather than position plus length, keeps a huge length from overflowing the
        // sum.
        if (size - position < 4)
            return false;

        const auto length = juce::ByteOrder::littleEndianInt (bytes + position);
        position += 4;

        // The second test matters because the length is cast to int below.
        if (length > size - position || length > (juce::uint32) std::numeric_limits<int>::max())
            return false;

        // The writer stores UTF-8; other bytes mean a damaged file.
        const auto* text = reinterpret_cast<const char*> (bytes + position);

        if (! juce::CharPointer_UTF8::isValidString (text, (int) length))
            return false;

        texts.add (juce::String::fromUTF8 (text, (int) length));
        position += length;
    }

    return position == size;
}
} // namespace

juce::MemoryBlock makeIrFileImage (const juce::String& name, const float* samples, bool flag)
{
    // Allocated zeroed, which is what leaves words 29 to 43 and those from 8236 on at zero without
    // writing them.
    juce::MemoryBlock image (irFileBytes, true);
    auto* bytes = static_cast<juce::uint8*> (image.getData());

    writeNameField (bytes, name);

    setWord (bytes, sampleCountWord, irFileSampleCount);
    std::memcpy (bytes + irFileSignatureOffset, irFileSignature, irFileSignatureLength);
    setWord (bytes, irFileFlagWord, flag ? 1u : 0u);

    auto* sampleBytes = bytes + 4 * irFileFirstSampleWord;

    for (int i = 0; i < irFileSampleCount; ++i)
    {
        // The float's bit pattern is moved unchanged into an integer so that setWord can give it
        // the file's byte order.
        juce::uint32 bits;
        std::memcpy (&bits, samples + i, 4);
        setWord (sampleBytes, i, bits);
    }

    // Scrambling works on the stored bytes, so it has to follow the loop that puts them in
    // little-endian order.
    scrambleIrSamples (sampleBytes);
    return image;
}

juce::Result writeIrFileFromFloats (const juce::String& path, const juce::String& name, const float* samples, bool flag)
{
    if (samples == nullptr)
        return noSamples();

    return writeImage (targetFile (path, ".ir"), makeIrFileImage (name, samples, flag));
}

juce::Result writeIrFile (const juce::String& path, const juce::String& name, const double* samples, bool flag)
{
    if (samples == nullptr)
        return noSamples();

    // Reads exactly 8192 doubles, so the caller must supply at least that many. Each is rounded to
    // float precision.
    std::vector<float> floats (samples, samples + irFileSampleCount);
    return writeIrFileFromFloats (path, name, floats.data(), flag);
}

juce::Result writeIrxFile (const juce::String& path, const juce::String& name, const double* samples, bool flag, const juce::StringArray& metadata)
{
    if (samples == nullptr)
        return noSamples();

    std::vector<float> floats (samples, samples + irFileSampleCount);
    juce::MemoryOutputStream out;
    out << makeIrFileImage (name, floats.data(), flag);
    out.write (metadataMagic, 4);
    appendWord (out, (juce::uint32) metadata.size());

    for (auto& text : metadata)
    {
        const auto utf8 = text.toUTF8();
        // sizeInBytes counts the terminating zero, which the file does not store; an empty text is
        // a length word of 0 and no bytes.
        const auto length = utf8.sizeInBytes() - 1;
        appendWord (out, (juce::uint32) length);
        out.write (utf8.getAddress(), length);
    }

    return writeImage (targetFile (path, ".irx"), out.getMemoryBlock());
}

juce::Result rewriteIrFileName (const juce::File& file, const juce::String& name)
{
    juce::MemoryBlock image;
    IrFileContents contents;
    // The parsed contents are not used. Parsing only proves that the image is whole before its
    // first 64 bytes are overwritten.
    if (! readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, image) || ! readIrFile (image.getData(), image.getSize(), contents))
        return juce::Result::fail ("The file is not a whole .ir or .irx file.");

    writeNameField (static_cast<juce::uint8*> (image.getData()), name);
    // Goes to the file as given, without targetFile, so the extension stays as it is for both
    // kinds.
    return writeImage (file, image);
}

juce::Result writeWordsToFile (const juce::String& path, const juce::uint32* words, int count)
{
    if (words == nullptr || count < 0 || ! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("There are no words to write to a full path.");

    juce::MemoryBlock image ((size_t) count * 4);

    for (int i = 0; i < count; ++i)
        setWord (static_cast<juce::uint8*> (image.getData()), i, words[i]);

    return writeImage (juce::File (path), image);
}

bool readIrFileHeader (const void* image, size_t size, int& sampleCount, bool& flag, juce::String& name)
{
    if (image == nullptr || size < 4 * (sampleCountWord + 1))
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (image);
    name = readNameBytes (bytes);
    sampleCount = (int) wordAt (bytes, sampleCountWord);

    // An image of 68 to 115 bytes has a count but no flag word; flag then keeps the caller's
    // value, so set it beforehand.
    if (size >= 4 * (irFileFlagWord + 1))
        flag = (wordAt (bytes, irFileFlagWord) & 1) != 0;

    return true;
}

bool readIrFileName (const void* image, size_t size, juce::String& name)
{
    if (image == nullptr || size < 4 * (sampleCountWord + 1))
        return false;

    name = readNameBytes (static_cast<const juce::uint8*> (image));
    return true;
}

bool hasIrFileSignature (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) (irFileSignatureOffset + irFileSignatureLength))
        return false;

    return std::memcmp (static_cast<const juce::uint8*> (data) + irFileSignatureOffset, irFileSignature, irFileSignatureLength)
           == 0;
}

bool readIrFile (const void* data, size_t size, IrFileContents& contents)
{
    if (data == nullptr || size < (size_t) irFileBytes || ! hasIrFileSignature (data, size))
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (wordAt (bytes, sampleCountWord) != (juce::uint32) irFileSampleCount)
        return false;

    juce::StringArray metadata;
    // Anything past the fixed 33460 bytes must parse as a texts section, so stray trailing bytes
    // make the read fail.
    const bool hasMetadata = size > (size_t) irFileBytes;

    if (hasMetadata && ! readMetadata (bytes + irFileBytes, size - irFileBytes, metadata))
        return false;

    // The samples are unscrambled in a copy because the caller's data is const.
    std::vector<juce::uint8> sampleBytes (bytes + 4 * irFileFirstSampleWord, bytes + 4 * firstPaddingWord);
    unscrambleIrSamples (sampleBytes.data());

    // All checks are done by now, so a rejected file has not changed contents.
    contents.samples.resize (irFileSampleCount);

    for (int i = 0; i < irFileSampleCount; ++i)
    {
        const auto bits = wordAt (sampleBytes.data(), i);
        float value;
        std::memcpy (&value, &bits, 4);
        contents.samples[(size_t) i] = value;
    }

    contents.name = readNameBytes (bytes);
    // Only the lowest bit counts: a flag word of 3 reads as processed, 2 does not.
    contents.processed = (wordAt (bytes, irFileFlagWord) & 1) != 0;
    contents.hasMetadata = hasMetadata;
    contents.metadata = metadata;
    return true;
}
