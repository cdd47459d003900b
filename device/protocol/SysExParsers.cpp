/*
 * Decodes one received frame at a time into plain records, keeping no state between calls. A
 * parser first matches the function id, then reads its fields through field, which sees the frame
 * without its trailer, so missing fields come out as 0. Frames that carry a list are measured
 * against their length before items are read. The IR and effect starts take their field positions
 * from a layout chosen by the model byte, and several parsers also take a success status as an
 * answer.
 */
#include "device/protocol/SysExParsers.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

namespace
{
// Bytes 0 to 5 are F0, the three maker bytes, the model and the function.
constexpr int firstPayloadByte = 6;
constexpr int septetsPerEffectValue = 3;
// The last numeric field starts at 16 and takes two septets, so the text begins at 18.
constexpr int paramTextOffset = 18;

bool isFrameOf (SysExView message, int function)
{
    return message.functionId() == function;
}

// Rests on parseStatusMessage refusing a frame without a code byte; otherwise a cut-off status
// would read as code 0 and pass for success.
bool isSuccessStatus (SysExView message)
{
    StatusReply status;
    return parseStatusMessage (message, status) && status.code == 0;
}

// A result of 0 can mean a real zero or a missing field. Where the difference matters,
// hasSysExField must be asked first.
int field (SysExView message, int offset, int septets)
{
    return static_cast<int> (readSeptets (sysExFieldBytes (message), offset, septets));
}

// Text of at most maxBytes from offset, cut at the first zero byte.
juce::String textField (SysExView message, int offset, int maxBytes)
{
    juce::String text;
    const auto end = juce::jmin (offset + maxBytes, sysExFieldBytes (message).size);

    // The end is capped by the field bytes, so the checksum and F7 never become text, whatever
    // maxBytes the caller passes.
    for (int i = offset; i < end && message.data[i] != 0; ++i)
        text += static_cast<juce::juce_wchar> (message.data[i]);

    return text;
}

// How many items of the given septet size the frame carries from offset 8 up
// to its checksum.
int itemsCarried (SysExView message, int septetsPerItem)
{
    // The first 8 bytes are the header and a two-septet count. With 168 field bytes and 5 septets
    // per item this gives 32; a frame too short for the count gives 0.
    return juce::jmax (0, (sysExFieldBytes (message).size - 8) / septetsPerItem);
}

// Does no length test of its own: a short frame still succeeds, with zeros and empty text for what
// it lacks. The value's three septets can hold 21 bits, of which the cast keeps the low 16.
bool readParamEntry (SysExView message, DeviceParamEntry& out)
{
    out.blockId = static_cast<juce::uint16> (field (message, 6, 2));
    out.parameterId = static_cast<juce::uint16> (field (message, 8, 2));
    out.value = static_cast<juce::uint16> (field (message, 10, 3));
    out.action = static_cast<juce::uint8> (field (message, 13, 1));
    out.extra1 = static_cast<juce::uint16> (field (message, 14, 2));
    out.extra2 = static_cast<juce::uint16> (field (message, 16, 2));
    out.text = textField (message, paramTextOffset, message.size);
    return true;
}

bool readIRData (SysExView message, int function, IRDataWords& out)
{
    if (! isFrameOf (message, function))
        return false;

    const auto count = field (message, 6, 2);

    // Tested before out is touched, so a count the frame cannot back leaves the earlier words
    // intact. It also keeps the reads below clear of the trailer, which is why they can use the
    // message directly.
    if (count > itemsCarried (message, septetsPerWord))
        return false;

    out.count = count;
    out.words.setSize (static_cast<size_t> (count) * sizeof (juce::uint32), true);
    auto* words = static_cast<juce::uint32*> (out.words.getData());

    for (int i = 0; i < count; ++i)
        words[i] = readSeptets (message, 8 + i * septetsPerWord, septetsPerWord);

    return true;
}

bool readCheckWord (SysExView message, int function, juce::uint32& checkWord)
{
    if (! isFrameOf (message, function))
        return false;

    // Read from the field bytes, so an END frame too short for five septets yields 0 and still
    // succeeds.
    checkWord = readSeptets (sysExFieldBytes (message), 6, septetsPerWord);
    return true;
}
} // namespace

SysExView sysExFieldBytes (SysExView message)
{
    auto size = message.size;

    // F7 has to go first, because the checksum is the last byte only once F7 is off. A 16-byte
    // frame with both leaves 14 bytes, at offsets 0 to 13.
    if (size > 0 && message.data[size - 1] == sysExEndByte)
        --size;

    if (size > 0 && carriesChecksum (message.functionId()))
        --size;

    return { message.data, size };
}

bool hasSysExField (SysExView message, int offset, int septets)
{
    return offset >= 0 && septets >= 0 && offset + septets <= sysExFieldBytes (message).size;
}

// The function is tested first, so a frame of another kind leaves out untouched.
bool parseParamDump (SysExView message, DeviceParamEntry& out)
{
    return isFrameOf (message, SYSEX_PARAM_DUMP) && readParamEntry (message, out);
}

bool parseParamSetReply (SysExView message, DeviceParamEntry& out)
{
    return isFrameOf (message, SYSEX_PARAM_SET) && readParamEntry (message, out);
}

bool parseVersion (SysExView message, DeviceInfo& out)
{
    if (! isFrameOf (message, SYSEX_QUERY_VERSION))
        return false;

    // Resets the whole record, so members not set below return to their defaults.
    out = {};
    out.majorVersion = static_cast<juce::uint32> (field (message, 6, 1));
    out.minorVersion = static_cast<juce::uint32> (field (message, 7, 1));
    // The minor number counts hundredths: major 5 and minor 7 give 5.07.
    out.version = static_cast<float> (out.majorVersion) + static_cast<float> (out.minorVersion) / 100.0f;
    out.modelByte = message.data[4];
    return true;
}

bool parseTuner (SysExView message, TunerReading& out)
{
    if (! isFrameOf (message, SYSEX_TUNER))
        return false;

    out = { field (message, 6, 1), field (message, 7, 1), field (message, 8, 1) };
    return true;
}

bool parsePresetName (SysExView message, juce::String& name)
{
    constexpr int nameBytes = 32;

    // The name fills bytes 6 to 37, and the frame must have at least one byte after it; with
    // checksum and F7 a full reply is 40 bytes.
    if (! isFrameOf (message, SYSEX_QUERY_NAME) || firstPayloadByte + nameBytes >= message.size)
        return false;

    name = textField (message, firstPayloadByte, nameBytes);
    return true;
}

bool parseCabName (SysExView message, CabNameRecord& out)
{
    constexpr int nameOffset = 8;

    if (! isFrameOf (message, SYSEX_CABNAME))
        return false;

    out.slot = field (message, 6, 2);

    if (nameOffset + CabNameRecord::nameBytes >= message.size)
        return false;

    // One byte less than the field, since byte 39, the last of the 32, is the flag and must not
    // run into the name.
    out.name = textField (message, nameOffset, CabNameRecord::nameBytes - 1);
    out.flag = sysExFieldBytes (message)[nameOffset + CabNameRecord::nameBytes - 1];
    return true;
}

bool parsePatchNumber (SysExView message, juce::uint16& first, juce::uint16& second)
{
    if (! isFrameOf (message, SYSEX_PATCHNUM))
        return false;

    first = static_cast<juce::uint16> (field (message, 6, 1));
    second = static_cast<juce::uint16> (field (message, 7, 1));
    return true;
}

bool parseGrid (SysExView message, juce::Array<juce::uint16>& blockIds, juce::Array<juce::uint16>& values)
{
    constexpr int bytesPerPair = 4;
    blockIds.clearQuick();
    values.clearQuick();

    const auto pairBytes = message.size - 8;

    // The 8 bytes taken off are header, checksum and F7. A 16-byte frame leaves 8, which is two
    // pairs at offsets 6 and 10; an empty grid or a broken pair fails with both lists empty.
    if (! isFrameOf (message, SYSEX_GET_GRID) || pairBytes <= 0 || pairBytes % bytesPerPair != 0)
        return false;

    for (int offset = firstPayloadByte; offset + bytesPerPair <= sysExFieldBytes (message).size; offset += bytesPerPair)
    {
        blockIds.add (static_cast<juce::uint16> (field (message, offset, 2)));
        values.add (static_cast<juce::uint16> (field (message, offset + 2, 2)));
    }

    return true;
}

bool parseLooperState (SysExView message, juce::uint8& first, juce::uint8& second)
{
    // A status with any other code falls through to the function test and fails there, leaving
    // both outputs as they were.
    if (isSuccessStatus (message))
    {
        first = second = 0;
        return true;
    }

    if (! isFrameOf (message, SYSEX_LOOPER_STATE))
        return false;

    first = static_cast<juce::uint8> (field (message, 6, 1));
    second = static_cast<juce::uint8> (field (message, 7, 1));
    return true;
}

bool parseScene (SysExView message, int& scene)
{
    if (! isFrameOf (message, SYSEX_SET_SCENE))
        return false;

    scene = field (message, 6, 1);
    return true;
}

bool parseMultiMsgStart (SysExView message, int& first, int& messageCount)
{
    if (! isFrameOf (message, SYSEX_MULTIMSG_START))
        return false;

    first = field (message, 6, 1);
    // Two septets, so up to 16383. The number is passed on as sent, and a caller that sizes
    // something by it must set its own limit.
    messageCount = field (message, 7, 2);
    return true;
}

bool isMultiMsgEnd (SysExView message)
{
    return isFrameOf (message, SYSEX_MULTIMSG_END);
}

bool parseConfig (SysExView message, juce::uint16& item, juce::uint16& value)
{
    if (! isFrameOf (message, SYSEX_GET_CONFIG))
        return false;

    item = static_cast<juce::uint16> (field (message, 6, 2));
    // Three septets hold more than 16 bits; the cast keeps the low 16.
    value = static_cast<juce::uint16> (field (message, 8, 3));
    return true;
}

bool parseKnobBroadcast (SysExView message, KnobBroadcast& out)
{
    constexpr int bytesPerPair = 3;
    out = {};

    if (isSuccessStatus (message))
        return true;

    const auto pairBytes = message.size - 8;

    // Unlike the grid, a frame with no pairs is accepted here. A 14-byte frame leaves 6 bytes,
    // which is two pairs at offsets 6 and 9.
    if (! isFrameOf (message, SYSEX_BROADCAST_KNOB) || pairBytes < 0 || pairBytes % bytesPerPair != 0)
        return false;

    // The arrays hold 16 entries, so the cap is what keeps the loop inside them; surplus pairs are
    // dropped without failing.
    out.numPairs = juce::jmin (pairBytes / bytesPerPair, KnobBroadcast::capacity);

    for (int i = 0; i < out.numPairs; ++i)
    {
        out.values[i] = static_cast<juce::uint16> (field (message, firstPayloadByte + i * bytesPerPair, 2));
        out.indices[i] = static_cast<juce::uint8> (field (message, firstPayloadByte + i * bytesPerPair + 2, 1));
    }

    return true;
}

bool parseModifierBroadcast (SysExView message, ModifierBroadcast& out)
{
    if (isSuccessStatus (message))
    {
        out.bytes[1] = out.bytes[2] = 0;
        return true;
    }

    if (! isFrameOf (message, SYSEX_BROADCAST_MODIFIER))
        return false;

    // Only this byte is written, so the other three keep what the caller had in them.
    out.bytes[2] = static_cast<juce::uint8> (field (message, 6, 1));
    return true;
}

bool parseIRCaptureControl (SysExView message, juce::uint8& command, juce::uint8& argument)
{
    if (! isFrameOf (message, SYSEX_CONTROL_IRCAP))
        return false;

    command = static_cast<juce::uint8> (field (message, 6, 1));
    argument = static_cast<juce::uint8> (field (message, 7, 1));
    return true;
}

bool parsePatchPlusCabDump (SysExView message, juce::uint8& flags, juce::uint8& second)
{
    if (! isFrameOf (message, SYSEX_PATCH_PLUS_CAB_DUMP))
        return false;

    flags = static_cast<juce::uint8> (field (message, 6, 1));
    second = static_cast<juce::uint8> (field (message, 7, 1));
    return true;
}

bool parseSysInfo (SysExView message, SystemInfo& out, StatusReply& status)
{
    // False therefore covers both a status answer and a foreign frame. The caller should clear
    // status beforehand and look at it afterwards to tell them apart.
    if (isFrameOf (message, SYSEX_STATUS_MSG))
    {
        parseStatusMessage (message, status);
        return false;
    }

    if (! isFrameOf (message, SYSEX_GET_SYSINFO))
        return false;

    // Two septets give 14 bits, of which the low eight are kept: 0x05, 0x03 reads as 389 and is
    // stored as 133.
    out.first = static_cast<juce::uint16> (field (message, 6, 2) & 0xFF);
    out.factoryCabSlots = static_cast<juce::uint16> (field (message, 8, 2));
    out.userCabSlots = static_cast<juce::uint16> (field (message, 10, 2));
    out.fourth = static_cast<juce::uint16> (field (message, 12, 2));
    return true;
}

bool parseSystemDataStart (SysExView message, juce::uint32& value)
{
    // The function id depends on the model byte, so a frame bearing the other generation's id is
    // refused.
    const auto function = isThirdGenerationModel (message.modelByte()) ? v3SystemDataStartFunction
                                                                       : SYSEX_SYSTEM_DATA_START;

    if (! isFrameOf (message, function))
        return false;

    value = readSeptets (sysExFieldBytes (message), 6, 3);
    return true;
}

bool parseStatusMessage (SysExView message, StatusReply& out)
{
    // The length test is what allows the two direct reads below, and it keeps the trailer from
    // being taken for a status code.
    if (! isFrameOf (message, SYSEX_STATUS_MSG) || ! hasSysExField (message, 6, 2))
        return false;

    out.function = message.data[6];
    out.code = message.data[7];
    return true;
}

bool getStatusReplyModel (SysExView message, juce::uint8& model)
{
    if (! isSuccessStatus (message))
        return false;

    model = message.data[4];
    return true;
}

bool parseRawIRStart (SysExView message, juce::uint16& index, juce::uint16& wordCount)
{
    using namespace SysExLayouts;

    if (! isFrameOf (message, SYSEX_RAWIR_START))
        return false;

    // Offsets and sizes both come from the layout, so index and count must be looked up with the
    // same one. A field of size 0 reads as 0.
    const auto* layout = rawIRStart (message.modelByte());
    index = static_cast<juce::uint16> (field (message, fieldOffset (layout, slotField), fieldSize (layout, slotField)));
    wordCount = static_cast<juce::uint16> (field (message, fieldOffset (layout, wordCountField), fieldSize (layout, wordCountField)));
    return true;
}

bool parseRawIRData (SysExView message, IRDataWords& out)
{
    return readIRData (message, SYSEX_RAWIR_DATA, out);
}

bool parseRawIREnd (SysExView message, juce::uint32& checkWord)
{
    return readCheckWord (message, SYSEX_RAWIR_END, checkWord);
}

bool parseEffectStart (SysExView message, EffectStartRecord& out)
{
    if (! isFrameOf (message, SYSEX_EFFECT_START))
        return false;

    const auto* layout = SysExLayouts::effectStart (message.modelByte());
    out = {};
    out.blockId = static_cast<juce::uint16> (field (message, fieldOffset (layout, 0), fieldSize (layout, 0)));
    out.parameterCount = static_cast<juce::uint16> (field (message, fieldOffset (layout, 1), fieldSize (layout, 1)));

    // A layout may give the flags no room; they then stay 0 from the reset above.
    if (fieldSize (layout, 2) > 0)
    {
        const auto flags = static_cast<juce::uint8> (field (message, fieldOffset (layout, 2), fieldSize (layout, 2)));
        out.flags = flags;
        out.flagBit0 = flags & 1;
        out.flagBit1 = (flags >> 1) & 1;
        out.flagBit2 = (flags >> 2) & 1;
        // Bit 3 stays in place while bits 4 to 6 move down to 0 to 2: flags of 0x5D give 8 | 5,
        // which is 0x0D.
        out.combinedFlags = static_cast<juce::uint8> ((flags & 8) | (flags >> 4));
    }

    return true;
}

bool parseEffectData (SysExView message, juce::Array<int>& values)
{
    if (! isFrameOf (message, SYSEX_EFFECT_DATA))
        return false;

    const auto count = field (message, 6, 2);

    // Comes before the list is emptied, so a count beyond what the frame carries leaves the old
    // values in place.
    if (count > itemsCarried (message, septetsPerEffectValue))
        return false;

    values.clearQuick();

    // Three septets carry one 16-bit value, and the mask drops the bits above it: 0x7F, 0x7F, 0x03
    // gives 65535.
    for (int i = 0; i < count; ++i)
        values.add (field (message, 8 + i * septetsPerEffectValue, septetsPerEffectValue) & 0xFFFF);

    return true;
}

bool isEffectEnd (SysExView message)
{
    return isFrameOf (message, SYSEX_EFFECT_END);
}

bool parseCabIRStart (SysExView message, int& slot, int& wordCount)
{
    using namespace SysExLayouts;

    if (! isFrameOf (message, SYSEX_CABIR_START))
        return false;

    const auto* layout = cabIRStart (message.modelByte());

    // Some layouts hold the slot as one field, others as two single septets with positions of
    // their own, which are joined here: high 2 and low 5 give slot 261.
    if (fieldSize (layout, slotField) > 0)
        slot = field (message, fieldOffset (layout, slotField), fieldSize (layout, slotField));
    else
        slot = field (message, fieldOffset (layout, slotHighField), 1) * 128 + field (message, fieldOffset (layout, slotLowField), 1);

    wordCount = field (message, fieldOffset (layout, wordCountField), fieldSize (layout, wordCountField));
    return true;
}

bool parseCabIRData (SysExView message, IRDataWords& out)
{
    return readIRData (message, SYSEX_CABIR_DATA, out);
}

bool parseCabIREnd (SysExView message, juce::uint32& checkWord)
{
    return readCheckWord (message, SYSEX_CABIR_END, checkWord);
}

// Looks at nothing but the length and byte 5, so it tells the kind of image and does not prove a
// well-formed frame; parsing still has to follow.
bool isRawIRMessage (SysExView bytes)
{
    return bytes.size > 5 && bytes.data[5] == SYSEX_RAWIR_START;
}

bool isCabIRMessage (SysExView bytes)
{
    return bytes.size > 5 && bytes.data[5] == SYSEX_CABIR_START;
}
