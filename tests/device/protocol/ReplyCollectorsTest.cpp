/*
 * Builds the replies a unit would send, stores them in a SysExRequest through answered(), and
 * hands that request to a collector. A collector walks the stored replies, fills a result and
 * returns whether the sequence was complete and consistent. The tests check both, since a refused
 * sequence can still leave the part gathered so far in the result. The request matters as much as
 * the replies: the same frames may be accepted for one request function and refused for another.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/ReplyCollectors.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"

#include <numeric>

namespace
{
constexpr juce::uint8 model = 3;

// Cuts the value into the given number of seven-bit bytes. Two bytes reach 16383; a full 32-bit
// word needs five, as 5 * 7 = 35 bits.
Bytes septets (juce::uint32 value, int count)
{
    juce::MemoryBlock block;
    writeSeptets (block, 0, value, count);
    return bytesOf (block);
}

// A part written as { 9 } is a list holding the single byte 9, not nine zero bytes.
Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

// A request answered by the given replies, with its expected count set to
// their number, as the I/O thread leaves it.
std::unique_ptr<SysExRequest> answered (const juce::MidiMessage& request, const std::vector<juce::MidiMessage>& replies)
{
    auto r = std::make_unique<SysExRequest> (request);
    // Set here so that the count fits by default. A test of a missing reply raises it afterwards.
    r->setExpectedReplies (static_cast<int> (replies.size()));
    for (auto& reply : replies)
        r->addReply (reply, 1);
    return r;
}

// The count must be at least 6, because word 5 is overwritten. Consecutive values make a lost or
// swapped word visible, and the word of all ones shows whether the top bits survive the cut into
// septets.
std::vector<juce::uint32> imageWords (int count)
{
    std::vector<juce::uint32> words (static_cast<size_t> (count));
    std::iota (words.begin(), words.end(), 0x01020304u);
    words[5] = 0xFFFFFFFF;
    return words;
}

// XOR of all words is the check word an end message carries. It does not depend on the order of
// the words, so tests that care about order compare the words themselves.
juce::uint32 xorOf (const std::vector<juce::uint32>& words)
{
    return std::accumulate (words.begin(), words.end(), 0u, [] (juce::uint32 a, juce::uint32 b)
                            { return a ^ b; });
}

// CABIR_START, data messages of 32 words and CABIR_END.
std::vector<juce::MidiMessage> cabImage (const std::vector<juce::uint32>& words, int slot, juce::uint32 checkWord)
{
    std::vector<juce::MidiMessage> frames (1);
    buildCabIRStart (frames[0], slot, static_cast<int> (words.size()), model);

    // 2048 words give 64 data messages, 66 frames with start and end. The minimum below keeps a
    // last, shorter group from reading past the words.
    for (size_t first = 0; first < words.size(); first += 32)
    {
        frames.emplace_back();
        buildCabIRData (frames.back(), words.data() + first, static_cast<int> (std::min<size_t> (32, words.size() - first)), model);
    }

    frames.emplace_back();
    buildCabIREnd (frames.back(), checkWord, model);
    return frames;
}

juce::MidiMessage cabDumpRequest()
{
    return deviceFrame (model, SYSEX_CAB_DUMP, { 5, 0 });
}

// Goes through the program's builder and keeps just the message, since answered() makes a new
// request from it.
juce::MidiMessage captureRequest (int command)
{
    SysExRequest r;
    buildIRCaptureControl (r, command, 2, model);
    return r.getMessage();
}
} // namespace

TEST (CabIRDumpCollector, AssemblesAWholeImage)
{
    const auto words = imageWords (2048);
    auto request = answered (cabDumpRequest(), cabImage (words, 100, xorOf (words)));

    CabIRDump dump;
    ASSERT_TRUE (collectCabIRDump (*request, dump));
    // The request carries 5 and the start message 100, so the slot is taken from the reply.
    EXPECT_EQ (dump.slot, 100);
    ASSERT_EQ (dump.words.getSize(), 8192u);
    // 2048 words of four bytes are 8192 bytes. Comparing raw memory also requires the words to be
    // stored in the host's own byte order.
    EXPECT_EQ (std::memcmp (dump.words.getData(), words.data(), 8192), 0);
}

TEST (CabIRDumpCollector, RefusesBadSequences)
{
    const auto words = imageWords (2048);
    auto altered = words;
    // One flipped bit changes the XOR by 0x100, while the end message below still carries the XOR
    // of the unaltered words.
    altered[1000] ^= 0x100;

    // The image itself is good. The leading status message alone makes it unfit for a cab dump
    // request; a capture request accepts the same shape in the next test.
    auto withStatus = cabImage (words, 5, xorOf (words));
    withStatus.insert (withStatus.begin(), deviceFrame (model, SYSEX_STATUS_MSG, { SYSEX_CAB_DUMP, 0 }));

    // Just the start frame is replaced: it announces 2050 words, 2048 follow, and the check word
    // is right, so the count has to be what fails.
    auto announcedMore = cabImage (words, 5, xorOf (words));
    buildCabIRStart (announcedMore[0], 5, 2050, model);

    // 2080 words are 32 more than the 2048 of a whole image. Announced count and check word both
    // fit, which leaves the size as the reason to refuse.
    const auto oversized = imageWords (2080);

    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> replies;
    };

    const Case cases[] = {
        { "one word altered", cabImage (altered, 5, xorOf (words)) },
        { "status reply to a cab dump", withStatus },
        { "start announces more words than came", announcedMore },
        { "more words than an image holds", cabImage (oversized, 5, xorOf (oversized)) },
        { "a foreign function", { deviceFrame (model, SYSEX_PATCH_DATA, { 1, 2 }) } },
        { "a reply too short to have a function", { messageOf ({ 0xF0, 0x00, 0x01, 0x74, 0xF7 }) } },
    };

    for (const auto& c : cases)
    {
        auto request = answered (cabDumpRequest(), c.replies);
        CabIRDump dump;
        EXPECT_FALSE (collectCabIRDump (*request, dump)) << c.what;
    }

    CabIRDump partial;
    collectCabIRDump (*answered (cabDumpRequest(), cabImage (altered, 5, xorOf (words))), partial);
    EXPECT_EQ (partial.words.getSize(), 8192u); // gathered words stay after a failed check
}

TEST (CabIRDumpCollector, StatusIsAcceptedForACaptureAndCountsMustMatch)
{
    // 64 words make two data messages, so with start, end and the status there are five replies. A
    // capture may bring fewer than 2048 words.
    const auto words = imageWords (64);
    auto replies = cabImage (words, 5, xorOf (words));
    replies.insert (replies.begin(), deviceFrame (model, SYSEX_STATUS_MSG, { SYSEX_CONTROL_IRCAP, 0 }));

    CabIRDump dump;
    EXPECT_TRUE (collectCabIRDump (*answered (captureRequest (4), replies), dump));

    auto missingOne = answered (captureRequest (4), replies);
    // Six expected and five stored: the collector refuses before it gathers anything, so the
    // result stays empty, unlike after a failed check word.
    missingOne->setExpectedReplies (static_cast<int> (replies.size()) + 1);
    CabIRDump untouched;
    EXPECT_FALSE (collectCabIRDump (*missingOne, untouched));
    EXPECT_EQ (untouched.words.getSize(), 0u);

    // The replies are good and their number fits, but a cab name request is not one this collector
    // reads images for.
    CabIRDump wrongRequest;
    EXPECT_FALSE (collectCabIRDump (*answered (deviceFrame (model, SYSEX_CABNAME, {}), replies), wrongRequest));
}

TEST (IRCaptureCollector, ReadsCommandStatusAndRawDump)
{
    // 1 ^ 2 ^ 3 is 0, so the check word is 0x80000000. That bit lies in the fifth septet and would
    // be lost if only four were read.
    std::vector<juce::uint32> words { 1, 2, 3, 0x80000000 };
    std::vector<juce::MidiMessage> replies {
        deviceFrame (model, SYSEX_STATUS_MSG, { SYSEX_CONTROL_IRCAP, 0 }),
        deviceFrame (model, SYSEX_RAWIR_START, join ({ { 9 }, septets (4, 2) })),
        deviceFrame (model, SYSEX_RAWIR_DATA, join ({ septets (4, 2), septets (1, 5), septets (2, 5), septets (3, 5), septets (0x80000000, 5) })),
        deviceFrame (model, SYSEX_RAWIR_END, septets (xorOf (words), 5)),
        deviceFrame (model, SYSEX_MULTIMSG_END, {}), // passed over by the capture walk
    };
    auto request = answered (captureRequest (5), replies);

    IRCaptureResult result;
    EXPECT_FALSE (collectIRCaptureReplies (*request, result)); // the raw dump walk refuses the stray function
    // Command and argument come from the request, so they are filled in although the replies were
    // refused.
    EXPECT_EQ (result.command, 5);
    EXPECT_EQ (result.argument, 2);

    // Without the stray end message the same sequence is accepted, which shows that nothing else
    // was wrong with it.
    replies.pop_back();
    IRCaptureResult clean;
    ASSERT_TRUE (collectIRCaptureReplies (*answered (captureRequest (5), replies), clean));
    EXPECT_EQ (clean.statusFunction, SYSEX_CONTROL_IRCAP);
    EXPECT_EQ (clean.rawDump.index, 9);
    ASSERT_EQ (clean.rawDump.words.getSize(), 16u);
    EXPECT_EQ (static_cast<const juce::uint32*> (clean.rawDump.words.getData())[3], 0x80000000u);
}

TEST (AnnouncedListCollectors, CountsMustMatchTheAnnouncement)
{
    // A name reply is the slot in two septets and a name field of 32 bytes padded with zeros. The
    // copy does not check the length, so names given here must fit into the field.
    auto cabName = [] (int slot, const char* name)
    {
        Bytes payload = septets (static_cast<juce::uint32> (slot), 2);
        Bytes field (32, 0);
        std::copy (name, name + std::strlen (name), field.begin());
        return deviceFrame (model, SYSEX_CABNAME, join ({ payload, field }));
    };
    SysExRequest allNames;
    buildGetCabName (allNames, allCabNamesSlot, model);

    // Three names follow each time. An announced 3 fits and 4 is refused, while 0 is accepted, so
    // zero is not held against the number of records.
    for (int announced : { 3, 4, 0 })
    {
        std::vector<juce::MidiMessage> replies {
            deviceFrame (model, SYSEX_MULTIMSG_START, join ({ { 0 }, septets (static_cast<juce::uint32> (announced), 2) })),
            cabName (0, "Brit"),
            cabName (1, "Vintage"),
            cabName (2, "Modern"),
            deviceFrame (model, SYSEX_MULTIMSG_END, {}),
        };

        juce::Array<CabNameRecord> records;
        EXPECT_EQ (collectCabNameReplies (*answered (allNames.getMessage(), replies), records), announced != 4) << announced;
        // The records are there even in the refused round; callers have to go by the return value,
        // not by the size of the array.
        ASSERT_EQ (records.size(), 3);
        EXPECT_EQ (records[1].slot, 1);
        EXPECT_EQ (records[1].name, "Vintage");
    }

    SysExRequest dump;
    buildParamDump (dump, 108, model);
    // The parameter reply holds block 108, parameter 7 and the value 500 in three septets, since
    // two would also do but the field is three wide. After one more byte and a four-septet field
    // comes the text, ended by a zero.
    std::vector<juce::MidiMessage> params {
        deviceFrame (model, SYSEX_MULTIMSG_START, join ({ { 0 }, septets (1, 2) })),
        deviceFrame (model, SYSEX_PARAM_DUMP, join ({ septets (108, 2), septets (7, 2), septets (500, 3), { 1 }, septets (0, 4), { 'G', 'a', 'i', 'n', 0 } })),
        deviceFrame (model, SYSEX_MULTIMSG_END, {}),
    };
    juce::Array<DeviceParamEntry> entries;
    ASSERT_TRUE (collectParamDumpReplies (*answered (dump.getMessage(), params), entries));
    EXPECT_EQ (entries[0].parameterId, 7);
    EXPECT_EQ (entries[0].value, 500);
    EXPECT_EQ (entries[0].text, "Gain");
}

TEST (AllParamsCollector, GathersValuesAcrossDataMessages)
{
    // A data message has room for 64 values whatever its count says; the unused places are zero.
    // The collector must stop at the count, or the second message would add 58 zeros to its 6
    // values.
    auto data = [] (int count, int first)
    {
        Bytes payload = septets (static_cast<juce::uint32> (count), 2);
        for (int i = 0; i < 64; ++i)
        {
            const auto value = septets (static_cast<juce::uint32> (i < count ? first + i : 0), 3);
            payload.insert (payload.end(), value.begin(), value.end());
        }
        return deviceFrame (model, SYSEX_EFFECT_DATA, payload);
    };

    SysExRequest request;
    buildGetAllParams (request, 108, model);

    // 64 + 6 = 70 values arrive. Announcing 71 makes the collector refuse, but the 70 values, the
    // block and the flags are still filled in.
    for (int announced : { 70, 71 })
    {
        std::vector<juce::MidiMessage> replies {
            deviceFrame (model, SYSEX_EFFECT_START, join ({ septets (108, 2), septets (static_cast<juce::uint32> (announced), 2), { 0x5B } })),
            data (64, 0),
            data (6, 64),
            deviceFrame (model, SYSEX_EFFECT_END, {}),
        };

        EffectParams params;
        EXPECT_EQ (collectAllParamsReplies (*answered (request.getMessage(), replies), params), announced == 70);
        ASSERT_EQ (params.values.size(), 70);
        EXPECT_EQ (params.values[69], 69);
        EXPECT_EQ (params.blockId, 108);
        // The flags byte 0x5B is not handed on as it came; the collector turns it into 13.
        EXPECT_EQ (params.combinedFlags, 13);
    }
}

TEST (QueryStatesCollector, WordsWithoutChecksum)
{
    SysExRequest request;
    buildQueryStates (request, model);

    // Header, two words, F7: 17 bytes with no checksum.
    const auto states = messageOf (join ({ { 0xF0, 0x00, 0x01, 0x74, model, SYSEX_QUERY_STATES }, septets (0x01020304, 5), septets (0xA0B0C0D0, 5), { 0xF7 } }));
    // Six header bytes, two words of five septets and F7: 6 + 10 + 1 = 17.
    ASSERT_EQ (states.getRawDataSize(), 17);

    juce::Array<QueryStateRecord> records;
    int scene = -1;
    ASSERT_TRUE (collectQueryStatesReplies (*answered (request.getMessage(), { states, deviceFrame (model, SYSEX_SET_SCENE, { 4 }) }), records, scene));
    ASSERT_EQ (records.size(), 2);
    const auto& second = records.getReference (1);
    // The bytes of a word are stored with the highest first, whatever the byte order of the host.
    EXPECT_EQ (Bytes (second.bytes, second.bytes + 4), (Bytes { 0xA0, 0xB0, 0xC0, 0xD0 }));
    EXPECT_EQ (scene, 4);

    auto eighteen = bytesOf (states);
    // One byte before F7 makes 18, the length the frame would have with a checksum. Two whole
    // words no longer fill the payload, so it is refused.
    eighteen.insert (eighteen.end() - 1, 0x00);
    juce::Array<QueryStateRecord> none;
    EXPECT_FALSE (collectQueryStatesReplies (*answered (request.getMessage(), { messageOf (eighteen), deviceFrame (model, SYSEX_SET_SCENE, { 4 }) }), none, scene));
}

TEST (Collectors, NoRepliesExpectedAndNoneCame)
{
    auto request = answered (captureRequest (1), {});
    request->setExpectedReplies (0);
    IRCaptureResult result;
    // Zero expected and zero stored counts as a complete answer, so a command without replies does
    // not end as a failure.
    EXPECT_TRUE (collectIRCaptureReplies (*request, result));
}
