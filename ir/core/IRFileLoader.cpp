#include "ir/core/IRFileLoader.h"

#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"

#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExView.h"
#include "platform/FileRead.h"

#include <cmath>

namespace
{
// A raw-IR dump carries 8192 float samples.
constexpr int rawDumpCapacity = rawIRNumSamples;

// A NaN or infinity stored in a file would spread through every later sum:
// such samples load as silence, whatever the file's kind.
void silenceNonFiniteSamples (std::vector<double>& samples, int count)
{
    for (size_t i = 0; i < (size_t) count && i < samples.size(); ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0;
}

// The whole file, or nothing for a file too large to be an IR.
juce::MemoryBlock readWholeFile (const juce::File& file)
{
    juce::MemoryBlock data;
    readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, data);
    return data;
}
} // namespace

IRFileLoader::IRFileLoader()
    : rawWords ((size_t) rawDumpCapacity, 0u),
      channelBuffer ((size_t) IRRecord::bufferLength, 0.0)
{
}

void IRFileLoader::load (const juce::String& path, IRRecord& record)
{
    record.reset();
    record.path = path;

    // Paths are listed in full; a relative one is taken from the working folder.
    const auto file = juce::File::isAbsolutePath (record.path) ? juce::File (record.path)
                                                               : juce::File::getCurrentWorkingDirectory().getChildFile (record.path);

    if (record.path.isEmpty() || ! loadFile (file, record))
    {
        // A FIFO or a device is there, only not readable as a file: the user
        // is told so, not sent looking for it.
        const bool present = record.path.isNotEmpty() && file.exists() && ! file.isDirectory();
        record.fileType = IRFileType::none;
        record.errorCode = present ? IRErrorCode::unreadableWav : IRErrorCode::noSuchFile;
        if (present)
            record.name = file.getFileName();
        return;
    }

    if (! record.ok)
        record.name = file.getFileName();
}

bool IRFileLoader::loadFile (const juce::File& file, IRRecord& record)
{
    record.fileType = getIRFileType (file);

    if (record.fileType == IRFileType::wav)
        return wavReader.read (file, record);

    if (record.fileType == IRFileType::other)
    {
        if (! isRegularFile (file))
            return false;

        record.errorCode = IRErrorCode::unknownExtension;
        return true;
    }

    // The read refuses anything but a regular file by itself; only a read
    // that failed asks again what the name is.
    const auto data = readWholeFile (file);

    if (data.isEmpty() && ! isRegularFile (file))
        return false;

    record.isFileDataLoaded = true;

    if (record.fileType == IRFileType::syx)
        loadSyxData (data, record);
    else
        loadIrData (data, record.fileType == IRFileType::irx, record);

    return true;
}

void IRFileLoader::loadSyxData (const juce::MemoryBlock& data, IRRecord& record)
{
    block.clear();
    record.ok = false;
    record.errorCode = IRErrorCode::notIrSyx;

    const SysExView bytes (data);
    const auto function = bytes.size > 5 ? bytes.data[5] : -1;

    if (function == SYSEX_CABIR_START)
    {
        if (! decodeCabIRSyx (data, block))
            return;

        // The scrambled high-resolution form cannot be mixed; its bytes are
        // kept so the block can still go to a unit.
        if (block.isLumaspan())
        {
            record.errorCode = IRErrorCode::lumaspanSyx;
            record.rawSyx = data;
            return;
        }

        unpackIRBlockSamples (&block, channelBuffer.data());
        unpackIRBlockName (&block, record.name);
        record.length = IRDataBlock::numSamples;
    }
    else if (function == SYSEX_RAWIR_START)
    {
        record.isRawDump = true;

        if (! decodeRawIRSyx (data.getData(), data.getSize(), rawWords.data(), rawDumpCapacity))
            return;

        convertRawIRSamples (rawWords.data(), channelBuffer.data());
        record.name.clear();
        record.length = rawIRNumSamples;
    }
    else
    {
        return;
    }

    // Past its length the record's channel reads as silence anyway: only the
    // samples the file gave are looked at.
    silenceNonFiniteSamples (channelBuffer, record.length);
    record.left.assign (channelBuffer.data(), record.length);
    record.channelCount = 1;
    record.errorCode = IRErrorCode::none;
    record.ok = true;
}

void IRFileLoader::loadIrData (const juce::MemoryBlock& data, bool withMetadata, IRRecord& record)
{
    IrFileContents contents;

    if (! readIrFile (data.getData(), data.getSize(), contents))
    {
        record.errorCode = IRErrorCode::unreadableIrFile;
        return;
    }

    std::fill (channelBuffer.begin(), channelBuffer.end(), 0.0);
    std::copy (contents.samples.begin(), contents.samples.begin() + (std::ptrdiff_t) juce::jmin (contents.samples.size(), channelBuffer.size()), channelBuffer.begin());
    silenceNonFiniteSamples (channelBuffer, irFileSampleCount);
    record.left.assign (channelBuffer.data(), IRSamples::bufferLength);

    record.name = contents.name;
    record.isProcessed = contents.processed;
    record.length = irFileSampleCount;
    record.channelCount = 1;

    // Metadata count only from an .irx file; an .ir file never carries them.
    if (withMetadata && contents.hasMetadata)
        for (int id = 0; id < juce::jmin (IRMetadata::numFields, contents.metadata.size()); ++id)
            record.metadata.setField (id, contents.metadata[id]);

    record.ok = true;
}

IRFileType IRFileLoader::getIRFileType (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".syx")
        return IRFileType::syx;
    if (extension == ".ir")
        return IRFileType::ir;
    if (extension == ".wav")
        return IRFileType::wav;
    if (extension == ".irx")
        return IRFileType::irx;

    return IRFileType::other;
}
