/*
 * Turns typed arguments into framed SysEx messages by laying out the payload as 7-bit septets and
 * passing it to buildSysExMessage. Most builders list their fields in wire order for buildFields;
 * those whose answer may span several messages go through buildRequest, which also stores a first
 * reply count. The matchers may replace that count once the unit announces the real length. The
 * cab image builders take field sizes from SysExLayouts, because their shape varies by model; an
 * image is sent as START, DATA messages and END.
 */
#include "device/protocol/SysExBuilders.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

#include <initializer_list>

namespace
{
struct Field
{
    int septets;
    juce::uint32 value;
};

// Replies to the capture commands that dump an image: older units, then the
// third generation.
constexpr int cabDumpReplies[2] = { 67, 11 };
constexpr int rawDumpReplies[2] = { 259, 35 };
constexpr int allCabNamesReplies = 3;
// START, one message and END; matchLegacyReply corrects this when the START announces another
// count.
constexpr int paramDumpReplies = 3;
constexpr int queryStatesReplies = 2;
// Right for up to 63 parameters on older units and 1 to 256 on the third generation; the
// EFFECT_START correction covers the rest.
constexpr int allParamsReplies = 3;

// Two septets hold 0 to 16383, since 1 << 14 is 16384. The size must be positive, and at most 4 to
// keep the shift within an int.
bool fitsSeptets (int value, int septets)
{
    return value >= 0 && value < (1 << (7 * septets));
}

// Frames the fields in order, each as septets.
void buildFields (juce::MidiMessage& out, int function, std::initializer_list<Field> fields, juce::uint8 model)
{
    juce::MemoryBlock payload;
    int offset = 0;

    // Each field starts where the previous one ended, so the order of the list is the wire order.
    // For buildParamSet, sizes 2, 2, 3 and 1 put the fields at payload offsets 0, 2, 4 and 7, for
    // 8 bytes in all.
    for (auto& field : fields)
    {
        writeSeptets (payload, offset, field.value, field.septets);
        offset += field.septets;
    }

    buildSysExMessage (out, function, payload.getData(), offset, model);
}

void buildRequest (SysExRequest& request, int function, std::initializer_list<Field> fields, juce::uint8 model, int expectedReplies)
{
    juce::MidiMessage message;
    buildFields (message, function, fields, model);
    request.setMessage (message);
    request.setExpectedReplies (expectedReplies);
}

juce::uint32 asField (int value)
{
    return static_cast<juce::uint32> (value);
}
} // namespace

bool buildWhoAmI (juce::MidiMessage& out)
{
    buildSysExMessage (out, SYSEX_WHO_AM_I, nullptr, 0, whoAmIModelByte);
    return true;
}

bool buildParamDump (SysExRequest& request, int blockId, juce::uint8 model)
{
    buildRequest (request, SYSEX_PARAM_DUMP, { { 2, asField (blockId) } }, model, paramDumpReplies);
    return true;
}

bool buildParamSet (juce::MidiMessage& out, const ParamChange& change, juce::uint8 model)
{
    buildFields (out, SYSEX_PARAM_SET, { { 2, change.blockId }, { 2, change.parameterId }, { 3, change.value }, { 1, change.mode } }, model);
    return true;
}

bool buildQueryVersion (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_QUERY_VERSION, {}, model);
    return true;
}

bool buildQueryStates (SysExRequest& request, juce::uint8 model)
{
    buildRequest (request, SYSEX_QUERY_STATES, {}, model, queryStatesReplies);
    return true;
}

bool buildQueryName (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_QUERY_NAME, {}, model);
    return true;
}

bool buildGetCabName (SysExRequest& request, int slot, juce::uint8 model)
{
    if (! fitsSeptets (slot, 2))
        return false;

    // The all-names slot is the largest value two septets can hold. For a single slot the
    // request's present count is read before buildRequest runs and then written back, so the
    // caller's count stands.
    buildRequest (request, SYSEX_CABNAME, { { 2, asField (slot) } }, model, slot == allCabNamesSlot ? allCabNamesReplies : request.getExpectedReplies());
    return true;
}

bool buildGetPatchNumber (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_PATCHNUM, {}, model);
    return true;
}

bool buildGetAllParams (SysExRequest& request, int blockId, juce::uint8 model)
{
    buildRequest (request, SYSEX_GET_ALL_PARAMS, { { 2, asField (blockId) } }, model, allParamsReplies);
    return true;
}

bool buildGetGrid (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_GET_GRID, {}, model);
    return true;
}

bool buildGetConfig (juce::MidiMessage& out, int item, juce::uint8 model)
{
    buildFields (out, SYSEX_GET_CONFIG, { { 2, asField (item) } }, model);
    return true;
}

bool buildGetDisplayOffset (juce::MidiMessage& out, juce::uint8 model)
{
    return buildGetConfig (out, displayOffsetConfigItem, model);
}

bool buildMute (juce::MidiMessage& out, int state, juce::uint8 model)
{
    buildFields (out, SYSEX_MUTE, { { 1, asField (state) } }, model);
    return true;
}

bool buildSetIRCaptureName (juce::MidiMessage& out, juce::uint16 value, const juce::String& name, juce::uint8 model)
{
    // The block is zeroed and has a fixed length of 33 bytes: two for the value, then the name
    // field, so a short name does not shorten the message.
    juce::MemoryBlock payload (2 + irCaptureNameLength, true);
    writeSeptets (payload, 0, value, 2);
    copySysExText (name, static_cast<juce::uint8*> (payload.getData()) + 2, irCaptureNameLength, 0);
    buildSysExMessage (out, SYSEX_SET_IRCAP_NAME, payload.getData(), static_cast<int> (payload.getSize()), model);
    return true;
}

int getIRCaptureReplyCount (int command, int model)
{
    // Index 0 selects the older units' counts and 1 the third generation's.
    const auto generation = isThirdGenerationModel (model) ? 1 : 0;

    if (command == captureCommandCabDump)
        return cabDumpReplies[generation];

    if (command == captureCommandRawDump)
        return rawDumpReplies[generation];

    return 1;
}

bool buildIRCaptureControl (SysExRequest& request, int command, int argument, juce::uint8 model)
{
    buildRequest (request, SYSEX_CONTROL_IRCAP, { { 1, asField (command) }, { 1, asField (argument) } }, model, getIRCaptureReplyCount (command, model));
    return true;
}

bool buildEditorDisconnect (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_EDITOR_DISCONNECT, {}, model);
    return true;
}

bool buildGetSysInfo (juce::MidiMessage& out, juce::uint8 model)
{
    buildFields (out, SYSEX_GET_SYSINFO, {}, model);
    return true;
}

bool buildCabIRStart (juce::MidiMessage& out, int slot, int wordCount, juce::uint8 model)
{
    using namespace SysExLayouts;
    const auto* layout = cabIRStart (model);
    const auto countSeptets = fieldSize (layout, wordCountField);
    // Models 6 to 8 carry the slot as a high and a low septet: two in all.
    const auto splitsSlot = fieldSize (layout, slotField) < 0;
    const auto slotSeptets = splitsSlot ? 2 : fieldSize (layout, slotField);

    if (! fitsSeptets (slot, slotSeptets) || ! fitsSeptets (wordCount, countSeptets))
        return false;

    // The high septet goes first, matching the row order of the split layout. Slot 300 is sent as
    // 2 and 44, since 2 * 128 + 44 = 300.
    if (splitsSlot)
        buildFields (out, SYSEX_CABIR_START, { { 1, asField (slot >> 7) }, { 1, asField (slot & 0x7F) }, { countSeptets, asField (wordCount) } }, model);
    else
        buildFields (out, SYSEX_CABIR_START, { { slotSeptets, asField (slot) }, { countSeptets, asField (wordCount) } }, model);

    return true;
}

bool buildCabIRData (juce::MidiMessage& out, const juce::uint32* words, int count, juce::uint8 model)
{
    using namespace SysExLayouts;
    const auto* layout = cabIRData (model);

    // A null pointer is accepted only with a count of 0, which gives a message with no image
    // words.
    if (count < 0 || count > cabIRDataWordRoom (model) || (words == nullptr && count > 0))
        return false;

    // Sized for the full layout and zeroed, so places after the last word go out as zeros and the
    // count field tells how many words are real.
    juce::MemoryBlock payload (static_cast<size_t> (layoutSize (layout)), true);
    writeSeptets (payload, 0, asField (count), fieldSize (layout, dataCountField));
    // Layout offsets are measured from the F0, but the payload starts after the header, so the
    // header size is taken off: offset 8 becomes payload offset 2, just past the count.
    const auto firstWord = fieldOffset (layout, dataWordsField) - sysExHeaderSize;

    for (int i = 0; i < count; ++i)
        writeSeptets (payload, firstWord + i * septetsPerWord, words[i], septetsPerWord);

    buildSysExMessage (out, SYSEX_CABIR_DATA, payload.getData(), static_cast<int> (payload.getSize()), model);
    return true;
}

// No running check is kept between DATA messages, so the caller must work out the check word over
// the whole image.
bool buildCabIREnd (juce::MidiMessage& out, juce::uint32 checkWord, juce::uint8 model)
{
    buildFields (out, SYSEX_CABIR_END, { { septetsPerWord, checkWord } }, model);
    return true;
}
