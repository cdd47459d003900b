#include "ir/core/IRSyxImage.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"
#include "device/protocol/SysExStreamBuffer.h"

#include <limits>
#include <vector>

namespace
{
// Slot numbers a START carries when the image is meant for no slot.
constexpr juce::uint16 noSlotModel3 = 127;
constexpr juce::uint16 noSlotOtherModels = 0x3FFF;
// Third-generation user slots are numbered after this.
constexpr int thirdGenerationUserSlotBase = 2048;

// The messages of one image family and how to read their fields.
struct ImageFamily
{
    int startFunction;
    int dataFunction;
    int endFunction;
    bool (*parseStart) (SysExView, int& slot, int& wordCount);
    bool (*parseData) (SysExView, IRDataWords&);
    bool (*parseEnd) (SysExView, juce::uint32&);
};

bool parseRawStart (SysExView message, int& index, int& wordCount)
{
    juce::uint16 index16 = 0, count16 = 0;

    if (! parseRawIRStart (message, index16, count16))
        return false;

    index = index16;
    wordCount = count16;
    return true;
}

const ImageFamily cabIRFamily { SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END, parseCabIRStart, parseCabIRData, parseCabIREnd };
const ImageFamily rawIRFamily { SYSEX_RAWIR_START, SYSEX_RAWIR_DATA, SYSEX_RAWIR_END, parseRawStart, parseRawIRData, parseRawIREnd };

// Gathers the words of an image frame by frame and checks the frames against
// each other.
class ImageDecoder
{
public:
    ImageDecoder (const ImageFamily& familyToUse, int capacityInWords)
        : family (familyToUse), capacity (capacityInWords)
    {
        words.reserve (static_cast<size_t> (juce::jmax (0, capacity)));
    }

    bool addFrame (SysExView frame)
    {
        if (! hasValidSysExChecksum (frame) || endSeen)
            return false;

        const auto function = frame.functionId();

        if (function == family.startFunction)
            return addStart (frame);

        if (function == family.dataFunction)
            return addData (frame);

        if (function == family.endFunction)
            return addEnd (frame);

        return false;
    }

    // Whole when something arrived and a START's count was met.
    bool isComplete() const
    {
        return ! words.empty() && (! startSeen || static_cast<int> (words.size()) == startWordCount);
    }

    const std::vector<juce::uint32>& getWords() const noexcept { return words; }
    int getSlot() const noexcept { return startSeen ? startSlot : -1; }

private:
    bool addStart (SysExView frame)
    {
        if (startSeen || ! family.parseStart (frame, startSlot, startWordCount))
            return false;

        startSeen = true;
        return startWordCount <= capacity && static_cast<int> (words.size()) <= startWordCount;
    }

    bool addData (SysExView frame)
    {
        IRDataWords data;

        if (! family.parseData (frame, data))
            return false;

        if (static_cast<int> (words.size()) + data.count > capacity)
            return false;

        if (startSeen && static_cast<int> (words.size()) + data.count > startWordCount)
            return false;

        const auto* received = static_cast<const juce::uint32*> (data.words.getData());
        words.insert (words.end(), received, received + data.count);
        return true;
    }

    // The END closes an image that began with a START; its count and XOR
    // must match what arrived.
    bool addEnd (SysExView frame)
    {
        juce::uint32 checkWord = 0;

        if (! startSeen || ! family.parseEnd (frame, checkWord))
            return false;

        endSeen = true;
        return static_cast<int> (words.size()) == startWordCount
               && xorWords32 (words.data(), static_cast<int> (words.size())) == checkWord;
    }

    const ImageFamily& family;
    const int capacity;
    std::vector<juce::uint32> words;
    bool startSeen = false;
    bool endSeen = false;
    int startSlot = -1;
    int startWordCount = 0;
};

bool decodeImage (const ImageFamily& family, const void* data, size_t size, juce::uint32* out, int capacity, int* numWords, int* slot)
{
    const SysExView bytes (static_cast<const juce::uint8*> (data), static_cast<int> (juce::jmin (size, size_t (std::numeric_limits<int>::max()))));

    if (out == nullptr || capacity < 1 || ! hasMakerHeader (bytes))
        return false;

    SysExStreamBuffer stream;
    stream.load (bytes.data, static_cast<size_t> (bytes.size), bytes.modelByte());

    ImageDecoder decoder (family, capacity);
    int framesRead = 0;

    for (juce::MemoryBlock frame; stream.nextMessage (frame); frame.reset())
    {
        ++framesRead;

        if (! decoder.addFrame (frame))
            return false;
    }

    // A header without its F7 is a frame cut off: the file is truncated.
    if (framesRead != stream.getMessageCount() || ! decoder.isComplete())
        return false;

    const auto& words = decoder.getWords();
    std::copy (words.begin(), words.end(), out);
    std::fill (out + words.size(), out + capacity, juce::uint32 (0));

    if (numWords != nullptr)
        *numWords = static_cast<int> (words.size());

    if (slot != nullptr)
        *slot = decoder.getSlot();

    return true;
}

juce::uint16 noSlotFor (int model)
{
    return model == 3 ? noSlotModel3 : noSlotOtherModels;
}

void appendMessage (juce::MemoryBlock& image, const juce::MidiMessage& message)
{
    image.append (message.getRawData(), static_cast<size_t> (message.getRawDataSize()));
}
} // namespace

int getSyxImageSize (int model)
{
    switch (model)
    {
        case 3:
            return 10904;
        case 6:
        case 7:
        case 8:
            return 10905;
        case 16:
        case 17:
            return 10345;
        default:
            return 0;
    }
}

juce::uint16 slotNumberFor (const DeviceInfo& device, const SystemInfo* system, LocationKind kind, int n)
{
    const auto base = getTotalCabSlotCount (device, system);
    const auto model = device.modelByte;

    if (model != 3 && model != 6 && model != 7 && model != 8 && model != 16 && model != 17)
        return 0;

    if (kind == LocationKind::scratchPad)
        return static_cast<juce::uint16> (n + base);

    if (kind == LocationKind::userCab)
    {
        if (model == 3)
            return static_cast<juce::uint16> (n & 0xFF);

        return static_cast<juce::uint16> (isThirdGenerationModel (model) ? n + thirdGenerationUserSlotBase : n);
    }

    return noSlotFor (model);
}

bool buildCabIRImage (const IRDataBlock& block, int slot, juce::uint8 model, juce::MemoryBlock& out)
{
    juce::MemoryBlock image;
    juce::MidiMessage message;

    if (! buildCabIRStart (message, slot, IRDataBlock::numWords, model))
        return false;

    appendMessage (image, message);

    const auto chunk = SysExLayouts::cabIRDataWordRoom (model);
    juce::uint32 words[IRDataBlock::numWords];

    for (int i = 0; i < IRDataBlock::numWords; ++i)
        words[i] = block.getWord (i);

    for (int first = 0; first < IRDataBlock::numWords; first += chunk)
    {
        const auto count = juce::jmin (chunk, IRDataBlock::numWords - first);

        if (! buildCabIRData (message, words + first, count, model))
            return false;

        appendMessage (image, message);
    }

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
    return decodeImage (cabIRFamily, data, size, out, capacity, numWords, slot);
}

bool decodeRawIRSyx (const void* data, size_t size, juce::uint32* out, int capacity, int* numWords)
{
    return decodeImage (rawIRFamily, data, size, out, capacity, numWords, nullptr);
}

bool decodeCabIRSyx (const juce::MemoryBlock& data, IRDataBlock& block, int* slot)
{
    juce::uint32 words[IRDataBlock::numWords];

    if (! decodeCabIRSyx (data.getData(), data.getSize(), words, IRDataBlock::numWords, nullptr, slot))
        return false;

    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, words[i]);

    return true;
}

bool renameSyxIR (juce::MemoryBlock& data, const juce::String& name)
{
    const SysExView bytes (data);

    if (! hasMakerHeader (bytes) || getSyxImageSize (bytes.modelByte()) == 0)
        return false;

    const auto model = static_cast<juce::uint8> (bytes.modelByte());
    IRDataBlock block;
    int slot = -1;

    if (! decodeCabIRSyx (data, block, &slot))
        return false;

    setIRBlockName (&block, name);

    juce::MemoryBlock renamed;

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
