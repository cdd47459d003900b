/*
 * Checks how an incoming frame is judged against the request that is waiting, for legacy and for
 * third-generation units. A matcher gets the request and one frame and returns whether the frame
 * answers it. It can also change the request: the opening message of a longer answer corrects the
 * number of replies to wait for. Requests are therefore built anew for each case of a table. The
 * last test covers GridBlockSet, a set of block ids that is replaced as a whole.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/GridBlockSet.h"
#include "device/protocol/ReplyMatchers.h"
#include "device/protocol/SysExFunction.h"

namespace
{
constexpr int legacyModel = 3;
constexpr int v3Model = 16;

std::unique_ptr<SysExRequest> requestFor (int function, const Bytes& payload = {}, int model = legacyModel)
{
    return std::make_unique<SysExRequest> (deviceFrame (model, function, payload));
}

// A third-generation packet frame with the given opcode and no payload.
juce::MidiMessage packet (int opcode)
{
    // The opcode is split into two septets, low one first: 75 becomes 0x4B and 0x00, 200 would
    // become 0x48 and 0x01.
    return deviceFrame (v3Model, 0x01, { static_cast<juce::uint8> (opcode & 0x7F), static_cast<juce::uint8> (opcode >> 7), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
}
} // namespace

TEST (LegacyMatcher, AnswersByFunctionTable)
{
    struct Case
    {
        int asked;
        int received;
        bool answers;
    };

    // What answers a request is a table, not simply the same function: tuner and resync frames do
    // not even answer their own. The same reply can also fit one request and not another, as the
    // multi-message end does for cab names but not for the grid.
    const Case cases[] = {
        { SYSEX_SET_PARAM_DIRECT, SYSEX_PARAM_SET, true },
        { SYSEX_PARAM_SET, SYSEX_PARAM_SET, true },
        { SYSEX_PARAM_SET, SYSEX_PARAM_DUMP, false },
        { SYSEX_QUERY_VERSION, SYSEX_QUERY_VERSION, true },
        { SYSEX_QUERY_NAME, SYSEX_QUERY_VERSION, false },
        { SYSEX_SET_MODPARAM_DIRECT, SYSEX_MODIFIER_SET, true },
        { SYSEX_QUERY_STATES, SYSEX_SET_SCENE, true },
        { SYSEX_MODIFIER_DUMP, SYSEX_MODIFIER, true },
        { SYSEX_CABNAME, SYSEX_MULTIMSG_END, true },
        { SYSEX_GET_GRID, SYSEX_MULTIMSG_END, false },
        { SYSEX_TUNER, SYSEX_TUNER, false },
        { SYSEX_RESYNC, SYSEX_RESYNC, false },
        { SYSEX_DUMP_SYSTEM, SYSEX_SYSTEM_DATA, true },
        { SYSEX_CONTROL_IRCAP, SYSEX_RAWIR_DATA, true },
        { SYSEX_CAB_DUMP, SYSEX_RAWIR_DATA, false },
        { SYSEX_PATCH_PLUS_CAB_DUMP, SYSEX_CABIR_DATA, true },
        { SYSEX_CONTROL_IRCAP, SYSEX_CABIR_END, true },
        { SYSEX_BANK_DUMP, SYSEX_PATCH_DATA, true },
        { SYSEX_CAB_DUMP, SYSEX_PATCH_DATA, false },
        { SYSEX_GET_ALL_PARAMS, SYSEX_EFFECT_END, true },
        { SYSEX_QUERY_VERSION, 0x61 + 0x10, false }, // unlisted function
    };

    for (const auto& c : cases)
    {
        // A fresh request for each row, so that a count corrected by one match cannot reach the
        // next.
        auto request = requestFor (c.asked);
        EXPECT_EQ (matchLegacyReply (request.get(), deviceFrame (legacyModel, c.received, { 0x01, 0x02 }), legacyModel), c.answers)
            << "asked " << c.asked << " received " << c.received;
    }
}

TEST (LegacyMatcher, ChecksumIsSkippedOnlyForUncheckedReplies)
{
    // Query states replies carry no checksum, so the byte before F7 is data and must not be
    // tested. A version reply has one, and a wrong one rules it out.
    auto states = requestFor (SYSEX_QUERY_STATES);
    EXPECT_TRUE (matchLegacyReply (states.get(), withBadChecksum (deviceFrame (legacyModel, SYSEX_QUERY_STATES, { 1, 2, 3, 4, 5 })), legacyModel));

    auto version = requestFor (SYSEX_QUERY_VERSION);
    EXPECT_FALSE (matchLegacyReply (version.get(), withBadChecksum (deviceFrame (legacyModel, SYSEX_QUERY_VERSION, { 19, 5 })), legacyModel));
}

TEST (LegacyMatcher, RefusesOtherMakersShortMessagesAndNoRequest)
{
    auto version = requestFor (SYSEX_QUERY_VERSION);

    // Another maker's frame with a fitting function byte and checksum.
    Bytes foreign { 0xF0, 0x00, 0x20, 0x33, 0x03, SYSEX_QUERY_VERSION, 0x01 };
    // Computed over everything from F0 on, before F7 is added, so the maker bytes 00 20 33 are the
    // only thing wrong with the frame.
    foreign.push_back (sysExChecksum (foreign.data(), static_cast<int> (foreign.size())));
    foreign.push_back (0xF7);
    EXPECT_FALSE (matchLegacyReply (version.get(), messageOf (foreign), legacyModel));

    // Five bytes end before the function byte, so there is nothing to look up. The empty view and
    // the missing request below must be refused without being read.
    EXPECT_FALSE (matchLegacyReply (version.get(), messageOf ({ 0xF0, 0x00, 0x01, 0x74, 0x08 }), legacyModel));
    EXPECT_FALSE (matchLegacyReply (version.get(), SysExView(), legacyModel));
    EXPECT_FALSE (matchLegacyReply (nullptr, deviceFrame (legacyModel, SYSEX_QUERY_VERSION, {}), legacyModel));

    auto whoAmI = requestFor (SYSEX_WHO_AM_I);
    // This request is not answered by a frame of its own function but by a status message, here
    // one carrying 0x00.
    EXPECT_FALSE (matchLegacyReply (whoAmI.get(), deviceFrame (legacyModel, SYSEX_WHO_AM_I, {}), legacyModel));
    EXPECT_TRUE (matchLegacyReply (whoAmI.get(), deviceFrame (legacyModel, SYSEX_STATUS_MSG, { 0x00, 0x00 }), legacyModel));
}

TEST (LegacyMatcher, FirstMessagesCorrectTheExpectedCount)
{
    struct Case
    {
        const char* what;
        int asked;
        juce::MidiMessage reply;
        int connectedModel;
        int expected;
    };

    // Announced counts come as septets, low one first. A start of 5 gives 5 + start + end = 7. For
    // the effect start, 0x2C + 2 * 128 = 300 values need five messages of 64, so again 7. 0x68 + 7
    // * 128 is 1000 bytes. A preset with cabs adds the preset's messages, this reply and each
    // cab's: 34 + 1 + 2 * 66 = 167 for model 3, 10 + 1 + 10 = 21 for model 17. A start too short
    // to hold its count still answers but leaves the expected number alone.
    const Case cases[] = {
        { "multi-message start of 5", SYSEX_CABNAME, deviceFrame (legacyModel, SYSEX_MULTIMSG_START, { 0x00, 0x05, 0x00 }), legacyModel, 7 },
        { "status ends an all-params request", SYSEX_GET_ALL_PARAMS, deviceFrame (legacyModel, SYSEX_STATUS_MSG, { SYSEX_GET_ALL_PARAMS, 0x05 }), legacyModel, 1 },
        { "effect start of 300", SYSEX_GET_ALL_PARAMS, deviceFrame (legacyModel, SYSEX_EFFECT_START, { 0x05, 0x00, 0x2C, 0x02, 0x00 }), legacyModel, 7 },
        { "system data of 1000 bytes", SYSEX_DUMP_SYSTEM, deviceFrame (legacyModel, SYSEX_SYSTEM_DATA_START, { 0x68, 0x07, 0x00 }), legacyModel, 17 },
        { "preset and two cabs, model 3", SYSEX_PATCH_PLUS_CAB_DUMP, deviceFrame (legacyModel, SYSEX_PATCH_PLUS_CAB_DUMP, { 0x05, 0x00 }), 3, 34 + 1 + 66 * 2 },
        { "preset and one cab, model 17", SYSEX_PATCH_PLUS_CAB_DUMP, deviceFrame (legacyModel, SYSEX_PATCH_PLUS_CAB_DUMP, { 0x18, 0x00 }), 17, 10 + 1 + 10 },
        { "multi-message start without its count", SYSEX_CABNAME, deviceFrame (legacyModel, SYSEX_MULTIMSG_START, { 0x00, 0x05 }), legacyModel, 3 },
        { "effect start without its count", SYSEX_GET_ALL_PARAMS, deviceFrame (legacyModel, SYSEX_EFFECT_START, { 0x05, 0x00 }), legacyModel, 3 },
    };

    for (const auto& c : cases)
    {
        auto request = requestFor (c.asked);
        // No complete message in the table leads to 3, so a 3 afterwards means the count was not
        // touched.
        request->setExpectedReplies (3);
        EXPECT_TRUE (matchLegacyReply (request.get(), c.reply, c.connectedModel)) << c.what;
        EXPECT_EQ (request->getExpectedReplies(), c.expected) << c.what;
    }
}

TEST (LegacyMatcher, StatusAnswersOnlyTheEchoedFunction)
{
    auto request = requestFor (SYSEX_PARAM_SET);
    EXPECT_TRUE (matchLegacyReply (request.get(), deviceFrame (legacyModel, SYSEX_STATUS_MSG, { SYSEX_PARAM_SET, 0x00 }), legacyModel));
    EXPECT_FALSE (matchLegacyReply (request.get(), deviceFrame (legacyModel, SYSEX_STATUS_MSG, { SYSEX_CABNAME, 0x00 }), legacyModel));
    // The first payload byte names the function the status is about. Without a payload there is no
    // echo to compare, so it answers nothing.
    EXPECT_FALSE (matchLegacyReply (request.get(), deviceFrame (legacyModel, SYSEX_STATUS_MSG, {}), legacyModel));
}

TEST (V3Matcher, PacketsAnswerTheSameOpcode)
{
    auto presetNumber = std::make_unique<SysExRequest> (packet (26));
    EXPECT_TRUE (matchV3Reply (presetNumber.get(), packet (26)));
    // Both packets have the same function byte, so the opcode alone tells them apart.
    EXPECT_FALSE (matchV3Reply (presetNumber.get(), packet (75)));
    EXPECT_FALSE (matchV3Reply (presetNumber.get(), withBadChecksum (packet (26))));
    EXPECT_FALSE (matchV3Reply (nullptr, packet (26)));
}

TEST (V3Matcher, AnswersByFunctionTable)
{
    struct Case
    {
        int asked;
        int received;
        bool answers;
    };

    // This table is not the legacy one: patch data does not answer a bank dump here, cab data does
    // not answer a preset with cabs, and a system dump is answered by 0x52 instead of the legacy
    // data function. Merging the two tables would break one family.
    const Case cases[] = {
        { SYSEX_QUERY_VERSION, SYSEX_QUERY_VERSION, true },
        { SYSEX_GET_SYSINFO, SYSEX_GET_SYSINFO, true },
        { SYSEX_CABNAME, SYSEX_CABNAME, false },
        { SYSEX_DUMP_SYSTEM, 0x52, true },
        { SYSEX_DUMP_SYSTEM, SYSEX_SYSTEM_DATA, false },
        { SYSEX_PATCH_DUMP, SYSEX_PATCH_DATA, true },
        { SYSEX_BANK_DUMP, SYSEX_PATCH_DATA, false },
        { SYSEX_PATCH_PLUS_CAB_DUMP, SYSEX_CABIR_DATA, false },
        { SYSEX_CAB_BANK_DUMP, SYSEX_CABIR_DATA, true },
        { SYSEX_CONTROL_IRCAP, SYSEX_RAWIR_END, true },
        { SYSEX_QUERY_VERSION, SYSEX_STATUS_MSG, false }, // echoes 0x01 below
        { 0x01, SYSEX_STATUS_MSG, true },
    };

    for (const auto& c : cases)
    {
        auto request = requestFor (c.asked, {}, v3Model);
        EXPECT_EQ (matchV3Reply (request.get(), deviceFrame (v3Model, c.received, { 0x01, 0x00 })), c.answers)
            << "asked " << c.asked << " received " << c.received;
    }
}

TEST (V3Matcher, FirstMessagesCorrectTheExpectedCount)
{
    auto params = requestFor (SYSEX_GET_ALL_PARAMS, {}, v3Model);
    EXPECT_TRUE (matchV3Reply (params.get(), deviceFrame (v3Model, SYSEX_EFFECT_START, { 0x05, 0x00, 0x2C, 0x02 })));
    // 0x2C + 2 * 128 = 300 values take two data messages here, with start and end 4. A legacy unit
    // needs 7 messages for the same number.
    EXPECT_EQ (params->getExpectedReplies(), 4);

    auto exact = requestFor (SYSEX_GET_ALL_PARAMS, {}, v3Model);
    matchV3Reply (exact.get(), deviceFrame (v3Model, SYSEX_EFFECT_START, { 0x05, 0x00, 0x00, 0x02 })); // 256
    // Exactly 256 values fill one data message, so the count is 3. Rounding up must not add an
    // empty message.
    EXPECT_EQ (exact->getExpectedReplies(), 3);

    auto system = requestFor (SYSEX_DUMP_SYSTEM, {}, v3Model);
    EXPECT_TRUE (matchV3Reply (system.get(), deviceFrame (v3Model, 0x51, { 0x00, 0x20, 0x00 }))); // 4096 bytes
    // Three septets hold the size: 0x20 * 128 = 4096.
    EXPECT_EQ (system->getExpectedReplies(), 6);
}

TEST (GridBlockSet, AssignsPairsAndRefusesUnevenLists)
{
    GridBlockSet grid;
    // The two lists are read in step, so block 108 goes with 1 and block 40 with 2. Just the first
    // list can be found by contains().
    EXPECT_TRUE (grid.assign ({ 108, 40 }, { 1, 2 }));
    EXPECT_TRUE (grid.contains (108));
    EXPECT_FALSE (grid.contains (109));
    EXPECT_FALSE (grid.contains (1)); // values are not block ids

    EXPECT_FALSE (grid.assign ({ 109 }, { 1, 2 }));
    // A refused assignment changes nothing; both blocks of the earlier one are still there.
    EXPECT_TRUE (grid.contains (108));
    EXPECT_EQ (grid.size(), 2);

    grid.clear();
    EXPECT_FALSE (grid.contains (108));
}
