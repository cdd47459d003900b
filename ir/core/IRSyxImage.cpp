/*
 * Turns an IR block into a run of SysEx messages and back. Encoding picks a slot number, then
 * appends a START, as many DATA messages as the words need and an END to one memory block.
 * Decoding cuts the bytes into frames and feeds them to an assembler that writes straight into the
 * caller's buffer; the result counts only if each frame was accepted and the image is complete.
 * Renaming chains the two: decode, set the name, encode again for the same model.
 */
#include "ir/core/IRSyxImage.h"

#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExImageAssembler.h"
#include "device/protocol/SysExParsers.h"
#include "device/protocol/SysExStreamBuffer.h"

#include <limits>

namespace
{
// Slot numbers a START carries when the image is meant for no slot.
constexpr juce::uint16 noSlotSingleByte = 127;
// Fourteen one bits, the largest value two 7-bit bytes can hold: 16383.
constexpr juce::uint16 noSlotTwoSeptets = 0x3FFF;
// Third-generation user slots are numbered after this.
constexpr int thirdGenerationUserSlotBase = 2048;

// numWords and slot are written only on success, while out may already hold words from frames
// accepted before a failure.
bool decodeImage (SysExImageAssembler::Family family, const void* data, size_t size, juce::uint32* out, int capacity, int* numWords, int* slot)
{
    const SysExView bytes (static_cast<const juce::uint8*> (data), static_cast<int> (juce::jmin (size, size_t (std::numeric_limits<int>::max()))));

    // The header check comes before the model byte is used to pick out frames below.
    if (out == nullptr || capacity < 1 || ! hasMakerHeader (bytes))
        return false;

    SysExStreamBuffer stream;
    stream.view (bytes.data, static_cast<size_t> (bytes.size), bytes.modelByte());

    // The words go straight where they are wanted.
    SysExImageAssembler image (family, SysExImageAssembler::Source::file, out, capacity);
    int framesRead = 0;

    for (SysExView frame; stream.nextMessage (frame);)
    {
        ++framesRead;

        if (image.addFrame (frame) != SysExImageAssembler::Frame::accepted)
            return false;
    }

    // A header without its F7 is a frame cut off: the file is truncated.
    if (framesRead != stream.getMessageCount() || ! image.isComplete())
        return false;

    const auto count = image.getWordCount();
    // A shorter image would leave old values behind the decoded words, so the rest of the buffer
    // is zeroed. With count equal to capacity nothing is filled.
    std::fill (out + count, out + capacity, juce::uint32 (0));

    if (numWords != nullptr)
        *numWords = count;

    if (slot != nullptr)
        *slot = image.hasStart() ? image.getStartField() : -1;

    return true;
}

juce::uint16 noSlotFor (int model)
{
    return getDeviceCapabilities (model).singleByteCabSlot ? noSlotSingleByte : noSlotTwoSeptets;
}

void appendMessage (juce::MemoryBlock& image, const juce::MidiMessage& message)
{
    image.append (message.getRawData(), static_cast<size_t> (message.getRawDataSize()));
}
} // namespace

int getSyxImageSize (int model)
{
    return getDeviceCapabilities (model).cabImageFileSize;
}

juce::uint16 slotNumberFor (const DeviceInfo& device, const SystemInfo* system, LocationKind kind, int n)
{
    const auto base = getTotalCabSlotCount (device, system);
    const auto model = device.modelByte;
    const auto& capabilities = getDeviceCapabilities (model);

    // Tested before the kind, so a model without user cab slots gets 0 even for a scratch pad.
    if (! capabilities.hasUserCabSlots)
        return 0;

    if (kind == LocationKind::scratchPad)
        return static_cast<juce::uint16> (n + base);

    if (kind == LocationKind::userCab)
    {
        if (capabilities.singleByteCabSlot)
            return static_cast<juce::uint16> (n & 0xFF);

        // User slot 5 becomes 2053 on a third-generation model and stays 5 on the others that get
        // here.
        return static_cast<juce::uint16> (capabilities.thirdGeneration ? n + thirdGenerationUserSlotBase : n);
    }

    // Any kind not handled above, such as none, gets the model's no-slot number.
    return noSlotFor (model);
}

bool buildCabIRImage (const IRDataBlock& block, int slot, juce::uint8 model, juce::MemoryBlock& out)
{
    // Built aside and moved into out at the very end, so a message that cannot be built leaves out
    // as it was.
    juce::MemoryBlock image;
    juce::MidiMessage message;

    if (! buildCabIRStart (message, slot, IRDataBlock::numWords, model))
        return false;

    appendMessage (image, message);

    const auto chunk = SysExLayouts::cabIRDataWordRoom (model);
    juce::uint32 words[IRDataBlock::numWords];

    for (int i = 0; i < IRDataBlock::numWords; ++i)
        words[i] = block.getWord (i);

    // The last message takes whatever is left over. With room for 30 words, for example, 2048
    // words would make 68 full messages and one of 8.
    for (int first = 0; first < IRDataBlock::numWords; first += chunk)
    {
        const auto count = juce::jmin (chunk, IRDataBlock::numWords - first);

        if (! buildCabIRData (message, words + first, count, model))
            return false;

        appendMessage (image, message);
    }

    // The XOR runs over the whole word array, not over one message's share of it.
    if (! buildCabIREnd (message, xorWords32 (words, IRDataBlock::numWords), model))
        return false;

    appendMessage (image, message);
    out = std::move (image);
    return true;
}

bool encodeIRBlockToSyx (const IRDataBlock& block, LocationKind kind, int n, const DeviceInfo& device, const SystemInfo* system, juce::MemoryBlock& out)
{
    return buildCabIRImage (block, slotNumberFor (device, system, kind, n), device.modelByte, out);
}

bool decodeCabIRSyx (const void* data, size_t size, juce::uint32* out, int capacity, int* numWords, int* slot)
{
    return decodeImage (SysExImageAssembler::Family::cabIR, data, size, out, capacity, numWords, slot);
}

bool decodeRawIRSyx (const void* data, size_t size, juce::uint32* out, int capacity, int* numWords)
{
    return decodeImage (SysExImageAssembler::Family::rawIR, data, size, out, capacity, numWords, nullptr);
}

bool decodeCabIRSyx (const void* data, size_t size, IRDataBlock& block, int* slot)
{
    juce::uint32 words[IRDataBlock::numWords];

    if (! decodeCabIRSyx (data, size, words, IRDataBlock::numWords, nullptr, slot))
        return false;

    // The block is touched only after a full decode. Words the image did not supply arrive here as
    // zeros.
    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, words[i]);

    return true;
}

bool decodeCabIRSyx (const juce::MemoryBlock& data, IRDataBlock& block, int* slot)
{
    return decodeCabIRSyx (data.getData(), data.getSize(), block, slot);
}

bool renameSyxIR (juce::MemoryBlock& data, const juce::String& name)
{
    const SysExView bytes (data);

    if (! hasMakerHeader (bytes) || getSyxImageSize (bytes.modelByte()) == 0)
        return false;

    // The model comes from the file itself, so the new image is built for the same unit as the old
    // one.
    const auto model = static_cast<juce::uint8> (bytes.modelByte());
    IRDataBlock block;
    int slot = -1;

    if (! decodeCabIRSyx (data, block, &slot))
        return false;

    setIRBlockName (&block, name);

    juce::MemoryBlock renamed;

    // A file without a START leaves slot at -1. The rebuilt image has a START in any case, so it
    // then carries the no-slot number.
    if (! buildCabIRImage (block, slot >= 0 ? slot : noSlotFor (model), model, renamed))
        return false;

    data = std::move (renamed);
    return true;
}

bool readSyxIRName (const juce::MemoryBlock& data, juce::String& name)
{
    IRDataBlock block;

    if (! decodeCabIRSyx (data, block))
        return false;

    return unpackIRBlockName (&block, name);
}
