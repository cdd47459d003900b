#include "tools/batch/SourceFailure.h"

#include "ir/core/IRBatchLoader.h"
#include "platform/FileRead.h"
#include "platform/ReplacedFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// Enough of a WAV to hold its header and format chunk.
constexpr size_t headerBytes = 4096;
constexpr unsigned readBits = 0444;

// What a WAV's "fmt " chunk says of its samples: their format code (that of
// the sub-format in an extensible header) and their width in bits.
struct SampleFormat
{
    int tag = -1; // -1: the header names none
    int bits = 0;
};

// The format codes of integer and floating-point samples.
constexpr int integerTag = 1;
constexpr int floatTag = 3;
constexpr int extensibleTag = 0xFFFE;

// The sample formats a WAV's format chunk names that no reader here takes.
juce::String describeSampleFormat (const SampleFormat& format)
{
    switch (format.tag)
    {
        case -1:
            return "its header names no sample format";
        case floatTag:
            return "its samples are " + juce::String (format.bits) + "-bit floats; only 32-bit floats are read";
        case 6:
            return "its samples are A-law encoded, which is not read";
        case 7:
            return juce::String (juce::CharPointer_UTF8 ("its samples are \xce\xbc-law encoded, which is not read"));
        default:
            return "its sample format (code " + juce::String (format.tag) + ") is not read";
    }
}

// The sample format of a RIFF WAV's "fmt " chunk.
SampleFormat findSampleFormat (const juce::MemoryBlock& header)
{
    static constexpr size_t bitsAt = 14, subFormatAt = 24;
    const auto* bytes = static_cast<const juce::uint8*> (header.getData());
    const auto size = header.getSize();
    for (size_t at = 12; at + 10 <= size;)
    {
        const auto chunkSize = (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
        if (std::memcmp (bytes + at, "fmt ", 4) == 0)
        {
            const auto* body = bytes + at + 8;
            const auto holds = [&] (size_t offset, size_t count)
            { return offset + count <= chunkSize && at + 8 + offset + count <= size; };
            SampleFormat format { juce::ByteOrder::littleEndianShort (body), 0 };
            if (holds (bitsAt, 2))
                format.bits = juce::ByteOrder::littleEndianShort (body + bitsAt);
            if (format.tag == extensibleTag && holds (subFormatAt, 2))
                format.tag = juce::ByteOrder::littleEndianShort (body + subFormatAt);
            return format;
        }
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return {};
}

bool isWavHeader (const juce::MemoryBlock& header)
{
    const auto* bytes = static_cast<const char*> (header.getData());
    return header.getSize() >= 12 && (std::memcmp (bytes, "RIFF", 4) == 0 || std::memcmp (bytes, "RF64", 4) == 0) && std::memcmp (bytes + 8, "WAVE", 4) == 0;
}

juce::String describeWav (const juce::File& file, const IRRecord& record)
{
    juce::MemoryBlock header;
    if (! readRegularFileStart (file, headerBytes, header))
        return "it could not be read";
    if (! isWavHeader (header))
        return "it is not a WAV file";

    const auto format = findSampleFormat (header);
    if (format.tag != integerTag && format.tag != floatTag)
        return describeSampleFormat (format);
    // The width decides whether floats are read, whatever else the header says.
    if (format.tag == floatTag && format.bits > 0 && format.bits != 32)
        return describeSampleFormat (format);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (header, false), true));
    if (reader == nullptr)
        return describeSampleFormat (format);
    if (reader->numChannels != 1 && reader->numChannels != 2)
        return "it has " + juce::String ((int) reader->numChannels) + " channels; only mono and stereo IRs are read";
    if (reader->lengthInSamples <= 0)
        return "it holds no samples";
    if (record.errorCode == IRErrorCode::notIrSyx)
        return "none of its samples is a number: each is NaN or infinite";
    return "its samples could not be read: the file is cut short or damaged";
}
// Why a file listed a moment ago cannot be found: gone, or a link that leads
// nowhere.
juce::String whyMissing (const juce::File& file)
{
    if (! file.isSymbolicLink())
        return "it no longer exists";
    juce::File target;
    if (followLinks (file, target).failed())
        return "it is a link that leads round in a loop or through too many other links";
    return "it is a link to " + target.getFullPathName() + ", which does not exist";
}
} // namespace

namespace SourceFailure
{
juce::String whyUnreadable (const juce::File& file)
{
    if (! file.exists())
        return whyMissing (file);
    if (! isRegularFile (file))
        return "it is not a regular file (a FIFO, a device or a socket)";
    juce::File target;
    const auto mode = followLinks (file, target).wasOk() ? getFileMode (target) : std::nullopt;
    if (mode && (mode->permissionBits & readBits) == 0)
        return "it could not be opened: Permission denied";
    if (file.getSize() == 0)
        return "it is empty";
    return {};
}

juce::String whyNotLoaded (const juce::File& file, const IRRecord& record)
{
    if (const auto why = whyUnreadable (file); why.isNotEmpty())
        return why;
    if (record.isWavSource || record.fileType == IRFileType::wav)
        return describeWav (file, record);
    switch (record.errorCode)
    {
        case IRErrorCode::unreadableIrFile:
            return "it is not a valid .ir file";
        case IRErrorCode::notIrSyx:
            return "it holds no IR image that can be decoded";
        case IRErrorCode::lumaspanSyx:
            return "it holds a Lumaspan image, which this tool does not read";
        case IRErrorCode::unknownExtension:
            return "its type is not read";
        default:
            return "it could not be read";
    }
}

juce::String whyUnusable (const juce::File& file)
{
    if (IRBatchLoader::getIRFileType (file) == IRFileType::other)
        return "it is not a .syx, .wav, .ir or .irx file";
    IRBatchLoader loader (juce::StringArray (file.getFullPathName()));
    IRRecord record;
    loader.loadNextFile (record);
    if (! record.ok || record.channelCount < 1 || record.channelCount > 2)
        return whyNotLoaded (file, record);
    if (const auto why = whyUnreadable (file); why.isNotEmpty())
        return why;
    return "it holds no IR this program reads";
}
} // namespace SourceFailure
