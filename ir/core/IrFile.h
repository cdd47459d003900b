#pragma once

#include "base/IRGeometry.h"

#include <juce_core/juce_core.h>

#include <vector>

// The program's own IR file (.ir): exactly 33460 bytes, 8365 little-endian
// 32-bit words:
//   words 0-15     the name, 64 characters of one byte each, space padded;
//                  written as toStoredIRName gives it
//   word 16        the sample count, 8192
//   words 17-27    the 44-character signature text
//   word 28        flag: 1 when the samples are already processed
//   words 29-43    zero
//   words 44-8235  8192 float32 samples, scrambled (BlockScrambler.h)
//   words 8236-... zero
// An .irx file is an .ir image followed by the IR's metadata texts:
//   "IRXM", a word with the number of texts, then per text a word with its
//   UTF-8 byte length and those bytes.
//
// Writers replace the target only once the whole file is written. All
// functions are stateless and callable from any thread.
static constexpr int irFileBytes = 33460;
static constexpr int irFileWords = irFileBytes / 4;
static constexpr int irFileSampleCount = IRGeometry::keptSamples;
static constexpr int irFileNameLength = 64;
static constexpr int irFileSignatureLength = 44;
static constexpr int irFileSignatureOffset = 68;
static constexpr int irFileFlagWord = 28;
static constexpr int irFileFirstSampleWord = 44;
// The 44 bytes at offset 68 that mark a genuine .ir file.
extern const char irFileSignature[irFileSignatureLength + 1];

// Writes an .ir file from 8192 floats at the path's folder and base name with
// the extension ".ir". The caller's samples stay as they were. An empty name
// is stored as 64 spaces. These writers fail with the reason a user can act
// on ("... its folder is read-only", "No space left on device").
juce::Result writeIrFileFromFloats (const juce::String& path, const juce::String& name, const float* samples, bool flag);

// The same from 8192 doubles.
juce::Result writeIrFile (const juce::String& path, const juce::String& name, const double* samples, bool flag);

// The same with the metadata texts appended, as ".irx".
juce::Result writeIrxFile (const juce::String& path, const juce::String& name, const double* samples, bool flag, const juce::StringArray& metadata);

// The whole .ir image of an IR, as the writers store it.
juce::MemoryBlock makeIrFileImage (const juce::String& name, const float* samples, bool flag);

// Gives an .ir or .irx file a new name, changing nothing but the 64-byte name
// field: the flag, the samples and the metadata stay byte for byte. A failure, with
// the file untouched, for a file that is not a whole .ir or .irx image or
// cannot be replaced.
juce::Result rewriteIrFileName (const juce::File& file, const juce::String& name);

// Writes count words as 4 x count little-endian bytes.
juce::Result writeWordsToFile (const juce::String& path, const juce::uint32* words, int count);

// Name (trimmed of trailing white space), sample count, and, when the image
// holds word 28, the flag. False, touching nothing, for an image shorter than
// 68 bytes.
bool readIrFileHeader (const void* image, size_t size, int& sampleCount, bool& flag, juce::String& name);
// The name alone, read as readIrFileHeader does.
bool readIrFileName (const void* image, size_t size, juce::String& name);

// True when bytes 68 to 111 hold the signature text.
bool hasIrFileSignature (const void* data, size_t size);

// One .ir or .irx file as read back.
struct IrFileContents
{
    juce::String name;
    bool processed = false;
    // 8192 samples at 48 kHz.
    std::vector<double> samples;
    // Set for an .irx file; then metadata holds its texts.
    bool hasMetadata = false;
    juce::StringArray metadata;
};

// Reads a whole .ir or .irx image: it must be 33460 bytes with the signature
// and a sample count of 8192, or, for .irx, that followed by a well-formed
// metadata section. False, with contents unchanged, for anything else.
bool readIrFile (const void* data, size_t size, IrFileContents& contents);
