/*
 * Pairs an incoming SysEx frame with the pending request by comparing function IDs, since an
 * answer may arrive under a different function than the one asked. Each matcher first rejects a
 * null request or a bad frame, then switches on the received function and checks it against the
 * functions it can answer. The START cases also rewrite the request's expected reply count, so a
 * matcher changes state as well as giving a verdict. A START whose length cannot be read still
 * matches and leaves the earlier count in place.
 */
#include "device/protocol/ReplyMatchers.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"
#include "device/protocol/V3Packet.h"

#include <initializer_list>

namespace
{
// Messages per block of a multi-message answer, as each generation cuts it.
constexpr int legacySystemDataBytesPerMessage = 64;
constexpr int v3SystemDataBytesPerMessage = 1024;
constexpr int legacyParamsPerMessage = 64;
constexpr int v3ParamsPerMessage = 256;
// Bits 0 to 3 of a preset-plus-cab dump's flags announce the cab images.
constexpr juce::uint8 cabImageFlags = 0x0F;

bool isOneOf (int function, std::initializer_list<int> functions)
{
    for (auto f : functions)
        if (f == function)
            return true;

    return false;
}

// Frames with the maker's header whose checksum is right (or not carried).
bool isTrustedFrame (SysExView message, bool checksumCarried)
{
    // More than five bytes are needed because the function byte sits at offset 5, just before the
    // payload at offset 6. The checksum is tested last, and only where the function carries one.
    return message.size > 5 && hasMakerHeader (message) && (! checksumCarried || hasValidSysExChecksum (message));
}

// A status frame has its own function ID, so the request it belongs to is found from the function
// named inside it.
bool answersStatus (SysExView message, int requestFunction)
{
    StatusReply status;
    return parseStatusMessage (message, status) && status.function == requestFunction;
}

// The announced count covers only the messages between START and END, so both are added: a count
// of 1 gives 3 replies. Without a complete two-septet field at offset 7 the request keeps its
// count.
void correctFromMultiMsgStart (SysExRequest& request, SysExView message)
{
    int first = 0, count = 0;

    if (hasSysExField (message, 7, 2) && parseMultiMsgStart (message, first, count))
        request.setExpectedReplies (count + 2);
}

// The expected total is this message itself, the preset's messages and one full set of cab
// messages per flagged image. Flags of 0x05 have two low bits set and add two sets; 0x30 adds
// none, because the mask drops bits above 3. The second parsed value is not used.
void correctFromPatchPlusCabDump (SysExRequest& request, SysExView message, int connectedModel)
{
    juce::uint8 flags = 0, second = 0;

    if (! hasSysExField (message, 6, 1) || ! parsePatchPlusCabDump (message, flags, second))
        return;

    const auto cabImages = juce::countNumberOfBits (static_cast<juce::uint32> (flags & cabImageFlags));
    request.setExpectedReplies (getPresetDumpMessageCount (connectedModel) + 1
                                + getCabImageMessageCount (connectedModel) * cabImages);
}

// Counts full data blocks and adds START and END. A size of 1024 gives 16 + 2 = 18 replies at 64
// bytes per message, but 1 + 2 = 3 at 1024. The division is done unsigned, before the narrowing to
// int.
void correctFromSystemDataStart (SysExRequest& request, SysExView message, int bytesPerMessage)
{
    juce::uint32 size = 0;

    if (hasSysExField (message, 6, 3) && parseSystemDataStart (message, size))
        request.setExpectedReplies (static_cast<int> (size / static_cast<juce::uint32> (bytesPerMessage)) + 2);
}

// The third generation rounds up to whole blocks of 256 and adds START and END: 256 parameters
// give 3 replies, 257 give 4. Older units are counted with one data message beyond the full blocks
// of 64, even at an exact multiple: 63 parameters give 3 replies, 64 give 4.
void correctFromEffectStart (SysExRequest& request, SysExView message, bool thirdGeneration)
{
    EffectStartRecord start;

    if (! hasSysExField (message, 8, 2) || ! parseEffectStart (message, start))
        return;

    if (thirdGeneration)
        request.setExpectedReplies ((start.parameterCount + v3ParamsPerMessage - 1) / v3ParamsPerMessage + 2);
    else
        request.setExpectedReplies (start.parameterCount / legacyParamsPerMessage + 3);
}
} // namespace

// A true result means only that the frame belongs to the request, not that the answer is complete
// or its payload parses. Whether a checksum is demanded depends on the received function.
bool matchLegacyReply (SysExRequest* request, SysExView message, int connectedModel)
{
    const auto received = message.functionId();
    if (request == nullptr || ! isTrustedFrame (message, carriesChecksum (received)))
        return false;

    const auto asked = request->getFunctionId();

    switch (received)
    {
        case SYSEX_PARAM_DUMP:
        case SYSEX_QUERY_VERSION:
        case SYSEX_QUERY_NAME:
        case SYSEX_XY:
        case SYSEX_CABNAME:
        case SYSEX_CPU_LOAD:
        case SYSEX_QUERY_NAME_BY_NUM:
        case SYSEX_GET_PARAM_INFO:
        case SYSEX_GET_MIDI_CHANNEL:
        case SYSEX_GET_MODIFIER_INFO:
        case SYSEX_GLOBAL_BLOCK_USED:
        case SYSEX_BANK_DUMP:
        case SYSEX_GET_GRID:
        case SYSEX_GET_PARAM_STRINGS:
        case SYSEX_GET_FLAGS:
        case SYSEX_BPM:
        case SYSEX_GET_GRAPH:
        case SYSEX_VF_DATA:
        case SYSEX_GET_CONFIG:
        case SYSEX_GET_GRAPHN:
        case SYSEX_GET_POSITION:
        case SYSEX_CAB_BANK_DUMP:
        case SYSEX_LAYOUT_SET:
        case SYSEX_GET_SYSINFO:
        case SYSEX_FSGRID:
        case SYSEX_QUERY_STATES:
        case SYSEX_PATCHNUM:
        case SYSEX_LOOPER_STATE:
        case SYSEX_BROADCAST_KNOB:
        case SYSEX_BROADCAST_MODIFIER:
            return asked == received;

        case SYSEX_PARAM_SET:
            return isOneOf (asked, { SYSEX_PARAM_SET, SYSEX_SET_PARAM_DIRECT });

        case SYSEX_MODIFIER_SET:
            return isOneOf (asked, { SYSEX_MODIFIER_SET, SYSEX_SET_MODPARAM_DIRECT });

        // A scene message also counts towards a states query, for which buildQueryStates expects
        // two replies.
        case SYSEX_SET_SCENE:
            return isOneOf (asked, { SYSEX_SET_SCENE, SYSEX_QUERY_STATES });

        case SYSEX_MODIFIER:
            return isOneOf (asked, { SYSEX_MODIFIER, SYSEX_MODIFIER_DUMP });

        case SYSEX_MULTIMSG_START:
            // The asked function is checked before the count is corrected, here and in the other
            // START cases, so a stray START cannot change how long an unrelated request waits.
            if (! isOneOf (asked, { SYSEX_PARAM_DUMP, SYSEX_CABNAME, SYSEX_MODIFIER_DUMP }))
                return false;
            correctFromMultiMsgStart (*request, message);
            return true;

        case SYSEX_MULTIMSG_END:
            return isOneOf (asked, { SYSEX_PARAM_DUMP, SYSEX_CABNAME, SYSEX_MODIFIER_DUMP });

        case SYSEX_PATCH_PLUS_CAB_DUMP:
            if (asked != received)
                return false;
            correctFromPatchPlusCabDump (*request, message, connectedModel);
            return true;

        case SYSEX_SYSTEM_DATA_START:
            if (asked != SYSEX_DUMP_SYSTEM)
                return false;
            correctFromSystemDataStart (*request, message, legacySystemDataBytesPerMessage);
            return true;

        case SYSEX_SYSTEM_DATA:
        case SYSEX_SYSTEM_DATA_END:
            return asked == SYSEX_DUMP_SYSTEM;

        case SYSEX_STATUS_MSG:
            if (! answersStatus (message, asked))
                return false;
            // A status in place of the parameter dump is the whole answer, so the count drops to
            // 1; otherwise the request would go on waiting for the START, data and END it was
            // built to expect.
            if (asked == SYSEX_GET_ALL_PARAMS)
                request->setExpectedReplies (1);
            return true;

        case SYSEX_RAWIR_START:
        case SYSEX_RAWIR_DATA:
        case SYSEX_RAWIR_END:
            return asked == SYSEX_CONTROL_IRCAP;

        case SYSEX_EFFECT_START:
            if (asked != SYSEX_GET_ALL_PARAMS)
                return false;
            correctFromEffectStart (*request, message, false);
            return true;

        case SYSEX_EFFECT_DATA:
        case SYSEX_EFFECT_END:
            return asked == SYSEX_GET_ALL_PARAMS;

        case SYSEX_PATCH_START:
        case SYSEX_PATCH_DATA:
        case SYSEX_PATCH_END:
            return isOneOf (asked, { SYSEX_PATCH_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP, SYSEX_BANK_DUMP });

        case SYSEX_CABIR_START:
        case SYSEX_CABIR_DATA:
        case SYSEX_CABIR_END:
            // Cab image frames also answer a capture command, because captureCommandCabDump
            // returns its image through them.
            return isOneOf (asked, { SYSEX_CAB_DUMP, SYSEX_CAB_BANK_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP, SYSEX_CONTROL_IRCAP });

        default:
            return false;
    }
}

// Unlike matchLegacyReply, this demands a valid checksum on every frame, whatever its function,
// and a status reply leaves the expected count alone.
bool matchV3Reply (SysExRequest* request, SysExView message)
{
    if (request == nullptr || ! isTrustedFrame (message, true))
        return false;

    const auto received = message.functionId();
    const auto asked = request->getFunctionId();

    switch (received)
    {
        case v3PacketFunction:
        {
            // Packets share one function ID, so the opcodes must agree too. The request's own
            // message is read again for its opcode, and a packet whose opcode cannot be read on
            // either side does not match.
            int askedOpcode = -1, receivedOpcode = -2;
            return asked == v3PacketFunction
                   && getV3Opcode (request->getMessage(), askedOpcode)
                   && getV3Opcode (message, receivedOpcode)
                   && askedOpcode == receivedOpcode;
        }

        case SYSEX_PATCH_RCV:
        case SYSEX_QUERY_VERSION:
        case SYSEX_GET_SYSINFO:
            return asked == received;

        case v3SystemDataStartFunction:
            if (asked != SYSEX_DUMP_SYSTEM)
                return false;
            correctFromSystemDataStart (*request, message, v3SystemDataBytesPerMessage);
            return true;

        case v3SystemDataFunction:
        case v3SystemDataEndFunction:
            return asked == SYSEX_DUMP_SYSTEM;

        case SYSEX_STATUS_MSG:
        {
            int function = -1, code = 0;
            return getV3StatusReply (message, function, code) && function == asked;
        }

        case SYSEX_RAWIR_START:
        case SYSEX_RAWIR_DATA:
        case SYSEX_RAWIR_END:
            return asked == SYSEX_CONTROL_IRCAP;

        case SYSEX_EFFECT_START:
            if (asked != SYSEX_GET_ALL_PARAMS)
                return false;
            correctFromEffectStart (*request, message, true);
            return true;

        case SYSEX_EFFECT_DATA:
        case SYSEX_EFFECT_END:
            return asked == SYSEX_GET_ALL_PARAMS;

        case SYSEX_PATCH_START:
        case SYSEX_PATCH_DATA:
        case SYSEX_PATCH_END:
            return asked == SYSEX_PATCH_DUMP;

        case SYSEX_CABIR_START:
        case SYSEX_CABIR_DATA:
        case SYSEX_CABIR_END:
            return isOneOf (asked, { SYSEX_CAB_DUMP, SYSEX_CAB_BANK_DUMP, SYSEX_CONTROL_IRCAP });

        default:
            return false;
    }
}
