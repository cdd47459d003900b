/*
 * Turns the stored replies of a request into records, lists or image words. Each collector names
 * the request functions it accepts and gives walkReplies a visitor; the walk checks reply count
 * and framing, passes the replies on in index order and stops at the first verdict that fails.
 * Results are written while the walk proceeds, so a collector that returns false may leave its
 * output partly filled. The capture collector runs the two dump collectors on its own request when
 * it meets an image's start frame.
 */
#include "device/protocol/ReplyCollectors.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExImageAssembler.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace
{
// A query-states reply is its header, the words and F7: no checksum.
constexpr int queryStatesOverhead = 7;

// What the walk does with a reply too short to hold a function byte at index 5.
enum class ShortReplies
{
    fail,
    passOver,
};

enum class Visit
{
    ok,
    fail,
    unknown,
};

// Walks the replies of a request of one of the given functions, handing each
// reply to visit until one fails. Unknown functions fail unless ignoreUnknown.
bool walkReplies (const SysExRequest& request,
                  std::initializer_list<int> requestFunctions,
                  ShortReplies shortReplies,
                  bool ignoreUnknown,
                  const std::function<Visit (int function, SysExView reply)>& visit)
{
    const SysExView asked (request.getMessage());
    const auto askedFunction = asked.functionId();

    if (std::find (requestFunctions.begin(), requestFunctions.end(), askedFunction) == requestFunctions.end())
        return false;

    const auto count = request.getNumReplies();

    // A request still short of replies is refused before the visitor runs, so no part of a
    // half-arrived answer is parsed.
    if (count != request.getExpectedReplies())
        return false;

    for (int i = 0; i < count; ++i)
    {
        juce::MidiMessage reply;

        if (! request.getReply (reply, i))
            return false;

        const SysExView view (reply);

        if (view.size == 0 || view.data[0] != sysExStartByte)
            return false;

        if (view.size <= 5)
        {
            if (shortReplies == ShortReplies::passOver)
                continue;

            return false;
        }

        const auto result = visit (view.data[5], view);

        if (result == Visit::fail || (result == Visit::unknown && ! ignoreUnknown))
            return false;
    }

    return true;
}

Visit asVisit (bool ok)
{
    return ok ? Visit::ok : Visit::fail;
}

} // namespace

namespace
{
// The walk of a RAWIR or CABIR dump: the assembler takes the image's frames,
// the collector's own table the rest.
template <typename OtherFunction>
bool collectDump (const SysExRequest& request,
                  std::initializer_list<int> requestFunctions,
                  SysExImageAssembler::Family family,
                  int capacity,
                  juce::MemoryBlock& words,
                  int& startField,
                  OtherFunction otherFunction)
{
    SysExImageAssembler image (family, SysExImageAssembler::Source::deviceReplies, capacity, words);

    const auto walked = walkReplies (request, requestFunctions, ShortReplies::fail, false, [&] (int function, SysExView reply)
                                     {
        const auto frame = image.addFrame (reply);

        // Until a start frame has been taken, startField keeps the value the caller passed in.
        if (image.hasStart())
            startField = image.getStartField();

        if (frame == SysExImageAssembler::Frame::notImageFrame)
            return otherFunction (function);

        return asVisit (frame == SysExImageAssembler::Frame::accepted); });

    // A walk can succeed without a whole image, for instance over status messages alone, so
    // completeness is asked separately.
    return walked && image.isComplete();
}
} // namespace

bool collectRawIRDump (const SysExRequest& request, RawIRDump& out)
{
    // The walk needs an int to write to; starting it from out.index means the write-back below
    // changes nothing when no start frame came.
    int index = out.index;
    const auto ok = collectDump (request, { SYSEX_CONTROL_IRCAP }, SysExImageAssembler::Family::rawIR, rawImageWords, out.words, index, [] (int function)
                                 { return function == SYSEX_STATUS_MSG ? Visit::ok : Visit::unknown; });
    out.index = static_cast<juce::uint16> (index);
    return ok;
}

bool collectCabIRDump (const SysExRequest& request, CabIRDump& out)
{
    // Status messages are accepted among the replies to a capture request but fail a plain cab
    // dump.
    const auto forCapture = SysExView (request.getMessage()).functionId() == SYSEX_CONTROL_IRCAP;

    return collectDump (request, { SYSEX_CAB_DUMP, SYSEX_CONTROL_IRCAP }, SysExImageAssembler::Family::cabIR, cabImageWords, out.words, out.slot, [forCapture] (int function)
                        {
        if (function == SYSEX_STATUS_MSG)
            return asVisit (forCapture);
        return Visit::unknown; });
}

bool collectIRCaptureReplies (const SysExRequest& request, IRCaptureResult& out)
{
    if (! parseIRCaptureControl (request.getMessage(), out.command, out.argument))
        return false;

    return walkReplies (request, { SYSEX_CONTROL_IRCAP }, ShortReplies::passOver, true, [&] (int function, SysExView reply)
                        {
        switch (function)
        {
            // The status code is recorded, not judged: an error code still gives true, and a later
            // status message overwrites an earlier one.
            case SYSEX_STATUS_MSG:
            {
                StatusReply status;
                if (! parseStatusMessage (reply, status))
                    return Visit::fail;
                out.statusFunction = status.function;
                out.statusCode = status.code;
                return Visit::ok;
            }

            // The start frame triggers a second walk over the whole request, from reply 0, by the
            // dump collector and under its stricter rules. The image's remaining frames then reach
            // the default case of this walk and are skipped.
            case SYSEX_RAWIR_START:
                return asVisit (collectRawIRDump (request, out.rawDump));

            case SYSEX_CABIR_START:
                return asVisit (collectCabIRDump (request, out.cabDump));

            default:
                return Visit::ok;
        } });
}

namespace
{
// Lists framed by MULTIMSG_START and MULTIMSG_END: the start announces how
// many items follow (0: not announced).
template <typename Item, typename Parse>
bool collectAnnouncedList (const SysExRequest& request, int function, juce::Array<Item>& items, Parse parse)
{
    int announced = 0;
    // Counted here rather than taken from items.size(), because items is appended to and may
    // already hold entries.
    int appended = 0;

    const auto walked = walkReplies (request, { function }, ShortReplies::fail, false, [&] (int replyFunction, SysExView reply)
                                     {
        if (replyFunction == function)
        {
            Item item;
            if (! parse (reply, item))
                return Visit::fail;
            items.add (item);
            ++appended;
            return Visit::ok;
        }

        if (replyFunction == SYSEX_MULTIMSG_START)
        {
            int first = 0;
            return asVisit (parseMultiMsgStart (reply, first, announced));
        }

        return replyFunction == SYSEX_MULTIMSG_END ? Visit::ok : Visit::unknown; });

    // With 3 announced and 2 appended the list is refused; with no start message, announced stays
    // 0 and whatever arrived is accepted.
    return walked && (announced == 0 || announced == appended);
}
} // namespace

bool collectParamDumpReplies (const SysExRequest& request, juce::Array<DeviceParamEntry>& entries)
{
    return collectAnnouncedList (request, SYSEX_PARAM_DUMP, entries, [] (SysExView reply, DeviceParamEntry& entry)
                                 { return parseParamDump (reply, entry); });
}

bool collectCabNameReplies (const SysExRequest& request, juce::Array<CabNameRecord>& records)
{
    return collectAnnouncedList (request, SYSEX_CABNAME, records, [] (SysExView reply, CabNameRecord& record)
                                 { return parseCabName (reply, record); });
}

bool collectAllParamsReplies (const SysExRequest& request, EffectParams& out)
{
    int announced = 0;

    const auto walked = walkReplies (request, { SYSEX_GET_ALL_PARAMS }, ShortReplies::fail, false, [&] (int function, SysExView reply)
                                     {
        switch (function)
        {
            case SYSEX_EFFECT_START:
            {
                EffectStartRecord start;
                if (! parseEffectStart (reply, start))
                    return Visit::fail;
                out.blockId = start.blockId;
                out.flagBit0 = start.flagBit0;
                out.flagBit1 = start.flagBit1;
                out.flagBit2 = start.flagBit2;
                out.combinedFlags = start.combinedFlags;
                announced = start.parameterCount;
                return Visit::ok;
            }

            case SYSEX_EFFECT_DATA:
            {
                juce::Array<int> values;
                if (! parseEffectData (reply, values))
                    return Visit::fail;
                out.values.addArray (values);
                return Visit::ok;
            }

            case SYSEX_EFFECT_END:
                return Visit::ok;

            default:
                return Visit::unknown;
        } });

    // The start's count is compared with the whole of out.values, so the caller must pass it in
    // empty: 40 announced is met by data messages of 32 and 8 values, but not if earlier values
    // are still there.
    return walked && announced == out.values.size();
}

bool collectQueryStatesReplies (const SysExRequest& request, juce::Array<QueryStateRecord>& states, int& scene)
{
    return walkReplies (request, { SYSEX_QUERY_STATES }, ShortReplies::passOver, false, [&] (int function, SysExView reply)
                        {
        if (function == SYSEX_SET_SCENE)
            return asVisit (parseScene (reply, scene));

        if (function != SYSEX_QUERY_STATES)
            return Visit::unknown;

        // Each states reply replaces the list, so the last one counts; without one, the caller's
        // entries stay.
        states.clearQuick();
        const auto wordBytes = reply.size - queryStatesOverhead;

        // A 6-byte reply passes the walk yet gives 6 - 7 = -1 and fails here, while 7 bytes give 0
        // and an empty list. Any remainder means a word was cut short.
        if (wordBytes < 0 || wordBytes % septetsPerWord != 0)
            return Visit::fail;

        // Words start after the six header bytes, and the bound of size - 1 keeps the closing F7
        // out of the last word.
        for (int offset = 6; offset + septetsPerWord <= reply.size - 1; offset += septetsPerWord)
        {
            const auto word = readSeptets (reply, offset, septetsPerWord);
            QueryStateRecord record;

            // Highest byte first: 0x01020304 becomes 1, 2, 3, 4 through shifts of 24, 16, 8 and 0.
            for (int b = 0; b < 4; ++b)
                record.bytes[b] = static_cast<juce::uint8> (word >> (24 - 8 * b));

            states.add (record);
        }

        return Visit::ok; });
}
