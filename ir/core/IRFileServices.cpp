/*
 * Writes device images to disk and decides whether a file can serve as an IR. A .syx file is
 * judged from its bytes: first the size, then the model and function bytes, then a trial decode.
 * An .ir or .irx file is judged by parsing it, and a WAV file by running the batch loader on it.
 * Decoded samples are dropped, and only the verdict goes back to the caller.
 */
#include "ir/core/IRFileServices.h"

#include "ir/core/FileData.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"

#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExView.h"
#include "platform/FileRead.h"

namespace
{
bool takesIRImages (int model)
{
    return getSyxImageSize (model) > 0;
}

bool loadsAsOneGoodRecord (const juce::File& file)
{
    IRBatchLoader loader (juce::StringArray { file.getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    return records.size() == 1 && records[0]->ok;
}
} // namespace

juce::Result writeSyxFile (const juce::String& path, const juce::MemoryBlock& image, juce::uint8 model)
{
    const auto size = getSyxImageSize (model);

    // Size 0 means a model without an IR image. A longer image passes, but only its first size
    // bytes reach the file.
    if (size == 0 || image.getSize() < (size_t) size)
        return juce::Result::fail ("The unit's image is incomplete.");

    if (! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("The path is not a full path.");

    return replaceFileContents (juce::File (path), image.getData(), (size_t) size);
}

int classifySyxIR (const void* data, size_t size)
{
    // Must come before the cast to int below, which a size above the int range would not survive.
    if (size > (size_t) IRFileLoader::maxIRFileBytes)
        return syxNotUsable;

    const SysExView bytes (static_cast<const juce::uint8*> (data), (int) size);

    // Byte 5 is the last header byte read here, so at least six bytes are needed.
    if (bytes.size <= 5 || ! takesIRImages (bytes.data[4]))
        return syxNotUsable;

    if (bytes.data[5] == SYSEX_CABIR_START)
    {
        IRDataBlock block;

        if (! decodeCabIRSyx (bytes.data, (size_t) bytes.size, block))
            return syxNotUsable;

        return block.isLumaspan() ? syxLumaspan : syxUsable;
    }

    if (bytes.data[5] == SYSEX_RAWIR_START)
    {
        std::vector<juce::uint32> words ((size_t) rawIRNumSamples);
        return decodeRawIRSyx (bytes.data, (size_t) bytes.size, words.data(), rawIRNumSamples) ? syxUsable : syxNotUsable;
    }

    return syxNotUsable;
}

bool isUsableIRFile (const juce::File& file)
{
    const auto type = IRBatchLoader::getIRFileType (file);

    if (type == IRFileType::wav)
        return file.getSize() > 0 && loadsAsOneGoodRecord (file);

    if (type != IRFileType::syx && type != IRFileType::ir && type != IRFileType::irx)
        return false;

    juce::MemoryBlock data;

    if (! readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, data) || data.isEmpty())
        return false;

    // A high-resolution image counts as not usable here, since only syxUsable passes.
    if (type == IRFileType::syx)
        return classifySyxIR (data.getData(), data.getSize()) == syxUsable;

    IrFileContents contents;
    return readIrFile (data.getData(), data.getSize(), contents);
}
