/*
 * Checks that the SysEx builders and parsers agree on layout, field widths and reply counts, and
 * that slot counts follow model, firmware and system info. Frames come from a builder or from
 * deviceFrame and are then compared byte by byte or handed to a parser. The literal offsets rest
 * on one layout: F0, three maker bytes, model, function, payload from offset 6, checksum, F7.
 * Numbers travel as septets, seven bits per byte. Parsers write into variables owned by the test,
 * so several tests preload a value to see whether a parse touched it.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"

#include <numeric>

namespace
{
// Cuts off six header and two trailer bytes, so the frame must have at least 8 bytes; a shorter
// one would give an invalid iterator range.
Bytes payloadOf (const juce::MidiMessage& frame)
{
    auto bytes = bytesOf (frame);
    return Bytes (bytes.begin() + 6, bytes.end() - 2);
}

// The frames of a whole 2048-word cab image for a model, as the image encoder
// sends them.
int imageSize (int model, int& dataMessages)
{
    constexpr int imageWords = 2048;
    std::vector<juce::uint32> words (imageWords);
    std::iota (words.begin(), words.end(), 1u);

    // Models from 16 up take 256 words per DATA frame, the others 32. Both divide 2048 evenly, so
    // the last frame never reads past the vector.
    const auto room = model >= 16 ? 256 : 32;
    juce::MidiMessage message;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and would not
    // compile in a function that returns int.
    EXPECT_TRUE (buildCabIRStart (message, 5, imageWords, static_cast<juce::uint8> (model)));
    int total = message.getRawDataSize();
    dataMessages = 0;

    for (int first = 0; first < imageWords; first += room, ++dataMessages)
    {
        EXPECT_TRUE (buildCabIRData (message, words.data() + first, room, static_cast<juce::uint8> (model)));
        total += message.getRawDataSize();
    }

    buildCabIREnd (message, 0x12345678, static_cast<juce::uint8> (model));
    return total + message.getRawDataSize();
}
} // namespace

TEST (SysExCodec, CabImageSizesPerModel)
{
    struct Case
    {
        int model;
        int size;
        int dataMessages;
    };

    // Model 3 adds up to 11 (START) + 64 * 170 (DATA) + 13 (END) = 10904. Models 6 and 8 send the
    // slot in two septets, one byte more. Models 16 and 17 give 12 + 8 * 1290 + 13 = 10345.
    for (const auto& c : { Case { 3, 10904, 64 }, Case { 6, 10905, 64 }, Case { 8, 10905, 64 }, Case { 16, 10345, 8 }, Case { 17, 10345, 8 } })
    {
        int dataMessages = 0;
        EXPECT_EQ (imageSize (c.model, dataMessages), c.size) << c.model;
        EXPECT_EQ (dataMessages, c.dataMessages) << c.model;
    }
}

TEST (SysExCodec, CabIRStartLayoutsAndSlotLimits)
{
    struct Case
    {
        int model;
        int slot;
        bool builds;
        Bytes payload;
    };

    // Slot width and order depend on the model: 300 is 2 * 128 + 44, sent high septet first by
    // model 7 and low first by model 16, while model 3 has a single septet. The word count is low
    // septet first throughout: 0x00, 0x10 is 16 * 128 = 2048. Two septets end at 0x3FFF, so 0x4000
    // is refused.
    const Case cases[] = {
        { 7, 300, true, { 0x02, 0x2C, 0x00, 0x10 } },
        { 16, 300, true, { 0x2C, 0x02, 0x00, 0x10 } },
        { 3, 127, true, { 0x7F, 0x00, 0x10 } },
        { 3, 300, false, {} }, // one septet cannot carry it: refused, not wrapped to slot 44
        { 6, 0x3FFF, true, { 0x7F, 0x7F, 0x00, 0x10 } },
        { 17, 0x4000, false, {} },
        { 3, -1, false, {} },
    };

    for (const auto& c : cases)
    {
        juce::MidiMessage message;
        EXPECT_EQ (buildCabIRStart (message, c.slot, 2048, static_cast<juce::uint8> (c.model)), c.builds) << c.model << "/" << c.slot;

        if (! c.builds)
            continue;

        EXPECT_EQ (payloadOf (message), c.payload) << c.model << "/" << c.slot;

        int slot = -1, count = -1;
        // The parser gets only the message, so the slot layout has to follow from the frame's own
        // model byte.
        EXPECT_TRUE (parseCabIRStart (message, slot, count));
        EXPECT_EQ (slot, c.slot);
        EXPECT_EQ (count, 2048);
    }
}

TEST (SysExCodec, CabIRDataRoundTripAndRoom)
{
    // 0xFFFFFFFF and the words with high bits set need the fifth septet, which carries only the
    // top four bits of a word.
    const juce::uint32 words[] = { 0xFFFFFFFF, 0, 0x80000001, 42, 0x12345678 };
    juce::MidiMessage message;
    ASSERT_TRUE (buildCabIRData (message, words, 5, 3));

    const auto bytes = bytesOf (message);
    // Five words still fill a frame with room for 32: 6 + 2 + 32 * 5 + 2 = 170 bytes. The words
    // end at 8 + 5 * 5 = 33, and zeros run from there to the checksum at offset 168.
    ASSERT_EQ (bytes.size(), 170u);
    EXPECT_EQ (readSeptets (message, 6, 2), 5u);
    EXPECT_TRUE (std::all_of (bytes.begin() + 33, bytes.begin() + 168, [] (auto b)
                              { return b == 0; }));

    IRDataWords parsed;
    ASSERT_TRUE (parseCabIRData (message, parsed));
    ASSERT_EQ (parsed.count, 5);
    EXPECT_EQ (std::memcmp (parsed.words.getData(), words, sizeof (words)), 0);

    juce::uint32 checkWord = 0;
    // The check word has bits above the 28 that four septets hold, so it takes five: 6 + 5 + 2 =
    // 13 bytes.
    ASSERT_TRUE (buildCabIREnd (message, 0xFEDCBA98, 3));
    EXPECT_EQ (message.getRawDataSize(), 13);
    ASSERT_TRUE (parseCabIREnd (message, checkWord));
    EXPECT_EQ (checkWord, 0xFEDCBA98u);

    // One word more than model 3 has room for is refused, not split. Model 16 accepts it and pads
    // to 256 words: 6 + 2 + 256 * 5 + 2 = 1290 bytes.
    std::vector<juce::uint32> tooMany (33);
    EXPECT_FALSE (buildCabIRData (message, tooMany.data(), 33, 3));
    EXPECT_TRUE (buildCabIRData (message, tooMany.data(), 33, 16));
    EXPECT_EQ (message.getRawDataSize(), 1290);
}

TEST (SysExCodec, DataCountBeyondTheFrameFails)
{
    // A RAWIR_DATA that announces 40 words but carries room for two.
    const auto shortData = deviceFrame (3, SYSEX_RAWIR_DATA, { 40, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0 });
    IRDataWords words;
    // A preset that must survive: a refused frame may not leave its announced count behind.
    words.count = 7;
    EXPECT_FALSE (parseRawIRData (shortData, words));
    EXPECT_EQ (words.count, 7);

    // The same twelve payload bytes pass once the count is true: two septets for the count and
    // five for each of two words.
    const auto fits = deviceFrame (3, SYSEX_RAWIR_DATA, { 2, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0 });
    ASSERT_TRUE (parseRawIRData (fits, words));
    EXPECT_EQ (words.count, 2);
    EXPECT_EQ (static_cast<const juce::uint32*> (words.words.getData())[1], 2u);

    // The 9 must still be there afterwards, so a refused frame neither clears nor partly fills the
    // array.
    juce::Array<int> values { 9 };
    EXPECT_FALSE (parseEffectData (deviceFrame (3, SYSEX_EFFECT_DATA, { 3, 0, 1, 0, 0 }), values));
    EXPECT_EQ (values, juce::Array<int> { 9 });
}

// The check words need five septets and get four; the size needs three and gets two. The parsers
// still return true and write 0, so success alone does not prove that the field was present.
// Starting from 1 shows that the output really was written.
TEST (SysExCodec, ShortFramesNeverReadTheirTrailerAsAField)
{
    // Each value field is one septet short: the checksum and F7 that follow
    // must not fill it in.
    juce::uint32 checkWord = 1;
    EXPECT_TRUE (parseCabIREnd (deviceFrame (3, SYSEX_CABIR_END, { 0x7F, 0x7F, 0x7F, 0x7F }), checkWord));
    EXPECT_EQ (checkWord, 0u);

    checkWord = 1;
    EXPECT_TRUE (parseRawIREnd (deviceFrame (3, SYSEX_RAWIR_END, { 0x7F, 0x7F, 0x7F, 0x7F }), checkWord));
    EXPECT_EQ (checkWord, 0u);

    juce::uint32 size = 1;
    EXPECT_TRUE (parseSystemDataStart (deviceFrame (3, SYSEX_SYSTEM_DATA_START, { 0x7F, 0x7F }), size));
    EXPECT_EQ (size, 0u);
}

TEST (SysExCodec, RequestBuildersSetTheExpectedReplies)
{
    struct Case
    {
        const char* what;
        std::function<bool (SysExRequest&)> build;
        int function;
        int expected;
    };

    // Commands 4 and 5 expect one reply more than the image itself has messages. A cab image is
    // START, 8 or 64 DATA and END, so 10 + 1 = 11 for model 17 and 66 + 1 = 67 for model 3. A raw
    // dump of 8192 words takes 32 or 256 DATA frames, which gives 35 or 259. If the room per frame
    // changes, these numbers change with it.
    const Case cases[] = {
        { "all cab names", [] (auto& r)
          { return buildGetCabName (r, allCabNamesSlot, 3); },
          SYSEX_CABNAME,
          3 },
        { "one cab name", [] (auto& r)
          { return buildGetCabName (r, 5, 3); },
          SYSEX_CABNAME,
          1 },
        { "capture cab dump, model 17", [] (auto& r)
          { return buildIRCaptureControl (r, 4, 0, 17); },
          SYSEX_CONTROL_IRCAP,
          11 },
        { "capture cab dump, model 3", [] (auto& r)
          { return buildIRCaptureControl (r, 4, 0, 3); },
          SYSEX_CONTROL_IRCAP,
          67 },
        { "capture raw dump, model 3", [] (auto& r)
          { return buildIRCaptureControl (r, 5, 0, 3); },
          SYSEX_CONTROL_IRCAP,
          259 },
        { "capture raw dump, model 16", [] (auto& r)
          { return buildIRCaptureControl (r, 5, 0, 16); },
          SYSEX_CONTROL_IRCAP,
          35 },
        { "capture other command", [] (auto& r)
          { return buildIRCaptureControl (r, 1, 0, 3); },
          SYSEX_CONTROL_IRCAP,
          1 },
        { "param dump", [] (auto& r)
          { return buildParamDump (r, 108, 3); },
          SYSEX_PARAM_DUMP,
          3 },
        { "all params", [] (auto& r)
          { return buildGetAllParams (r, 108, 3); },
          SYSEX_GET_ALL_PARAMS,
          3 },
        { "query states", [] (auto& r)
          { return buildQueryStates (r, 3); },
          SYSEX_QUERY_STATES,
          2 },
    };

    for (const auto& c : cases)
    {
        SysExRequest request;
        EXPECT_TRUE (c.build (request)) << c.what;
        EXPECT_EQ (request.getFunctionId(), c.function) << c.what;
        EXPECT_EQ (request.getExpectedReplies(), c.expected) << c.what;
        EXPECT_TRUE (hasValidSysExChecksum (request.getMessage())) << c.what;
    }
}

TEST (SysExCodec, OutgoingFieldsRoundTrip)
{
    ParamChange change;
    change.blockId = 108;
    change.parameterId = 300;
    // 65535 needs three septets (127 + 127 * 128 + 3 * 16384) and 300 needs two, so a field packed
    // too narrowly would come back smaller.
    change.value = 65535;
    change.mode = 1;
    juce::MidiMessage message;
    buildParamSet (message, change, 6);

    DeviceParamEntry entry;
    ASSERT_TRUE (parseParamSetReply (message, entry));
    EXPECT_EQ (entry.blockId, 108);
    EXPECT_EQ (entry.parameterId, 300);
    EXPECT_EQ (entry.value, 65535);
    // What the builder calls mode comes back from the parser as action.
    EXPECT_EQ (entry.action, 1);
    EXPECT_EQ (message.getRawData()[4], 6);

    SysExRequest capture;
    buildIRCaptureControl (capture, 4, 9, 3);
    juce::uint8 command = 0, argument = 0;
    ASSERT_TRUE (parseIRCaptureControl (capture.getMessage(), command, argument));
    EXPECT_EQ (command, 4);
    EXPECT_EQ (argument, 9);

    buildGetDisplayOffset (message, 3);
    // The payload starts with 766 = 126 + 5 * 128, low septet first.
    EXPECT_EQ (readSeptets (message, 6, 2), 766u);

    // The accented letter is two UTF-8 bytes but one character, so it becomes one space; the
    // control character becomes another. The payload is two septets for 513 (1 + 4 * 128) and a
    // 31-byte name field.
    buildSetIRCaptureName (message, 513, juce::String (juce::CharPointer_UTF8 ("Amp\xc3\xa9\x01")), 3);
    const auto payload = payloadOf (message);
    ASSERT_EQ (payload.size(), 33u);
    EXPECT_EQ (readSeptets (message, 6, 2), 513u);
    EXPECT_EQ (Bytes (payload.begin() + 2, payload.begin() + 8), (Bytes { 'A', 'm', 'p', ' ', ' ', 0 }));
    // MIDI reserves bytes from 0x80 up for status, so one inside the payload would break the
    // frame.
    EXPECT_TRUE (std::all_of (payload.begin(), payload.end(), [] (auto b)
                              { return b < 0x80; }));
}

TEST (SysExCodec, ParsersCheckLengthsWhereNamesAndListsLive)
{
    CabNameRecord record;
    // Two slot septets, 31 name characters and one flag byte; with the 8 framing bytes that makes
    // 42.
    Bytes name (34, 'x');
    name[0] = 7;
    name[1] = 0;
    name[33] = 0x55; // the flag byte
    ASSERT_TRUE (parseCabName (deviceFrame (3, SYSEX_CABNAME, name), record)); // 42 bytes
    EXPECT_EQ (record.name.length(), 31);
    EXPECT_EQ (record.flag, 0x55);

    CabNameRecord shortRecord;
    shortRecord.name = "old";
    auto shorter = name;
    shorter.pop_back();
    shorter.pop_back(); // 40 bytes: one short of the name
    shortRecord.flag = 0x55;
    EXPECT_TRUE (parseCabName (deviceFrame (3, SYSEX_CABNAME, Bytes (name.begin(), name.end() - 1)), shortRecord)); // 41 bytes
    EXPECT_EQ (shortRecord.name.length(), 31);
    EXPECT_EQ (shortRecord.flag, 0); // the frame has no flag byte: its checksum sits there
    // Back to the defaults, so that the slot seen below comes from the failing parse and not from
    // the one before.
    shortRecord = {};
    shortRecord.name = "old";
    // The slot is filled in even though the name is too short and the parse fails, so a false
    // result does not mean an untouched record.
    EXPECT_FALSE (parseCabName (deviceFrame (3, SYSEX_CABNAME, shorter), shortRecord));
    EXPECT_EQ (shortRecord.slot, 7);
    EXPECT_EQ (shortRecord.name, "old");

    // Old entries that the parse must replace, not append to.
    juce::Array<juce::uint16> ids { 1 }, values { 2 };
    EXPECT_TRUE (parseGrid (deviceFrame (3, SYSEX_GET_GRID, { 108, 0, 1, 0, 109, 0, 2, 0 }), ids, values));
    EXPECT_EQ (ids, (juce::Array<juce::uint16> { 108, 109 }));
    EXPECT_EQ (values, (juce::Array<juce::uint16> { 1, 2 }));
    // An empty grid fails and also clears the old entries, unlike parseEffectData, which keeps
    // them.
    EXPECT_FALSE (parseGrid (deviceFrame (3, SYSEX_GET_GRID, {}), ids, values));
    EXPECT_TRUE (ids.isEmpty());
    // An entry takes four bytes, two septets of id and two of value, so six bytes do not divide
    // into entries.
    EXPECT_FALSE (parseGrid (deviceFrame (3, SYSEX_GET_GRID, { 1, 0, 1, 0, 1, 0 }), ids, values));
}

TEST (SysExCodec, KnobBroadcastKeepsAtMostSixteenPairs)
{
    Bytes pairs;
    // Each group is three bytes: the first ends up in values, the third in indices. Twenty groups
    // are more than the record holds, and the first ones are kept.
    for (int i = 0; i < 20; ++i)
        pairs.insert (pairs.end(), { static_cast<juce::uint8> (i), 0, static_cast<juce::uint8> (100 + i) });

    KnobBroadcast knobs;
    ASSERT_TRUE (parseKnobBroadcast (deviceFrame (3, SYSEX_BROADCAST_KNOB, pairs), knobs));
    EXPECT_EQ (knobs.numPairs, KnobBroadcast::capacity);
    EXPECT_EQ (knobs.values[15], 15);
    EXPECT_EQ (knobs.indices[15], 115);

    // Two bytes are less than one group: the parse fails and resets the count left by the call
    // above.
    EXPECT_FALSE (parseKnobBroadcast (deviceFrame (3, SYSEX_BROADCAST_KNOB, { 1, 0 }), knobs));
    EXPECT_EQ (knobs.numPairs, 0);
    // A status message that names the knob function is accepted, although its payload is as short
    // as the one just refused.
    EXPECT_TRUE (parseKnobBroadcast (deviceFrame (3, SYSEX_STATUS_MSG, { SYSEX_BROADCAST_KNOB, 0 }), knobs));
}

TEST (SysExCodec, VersionSysInfoAndStatusReplies)
{
    DeviceInfo info;
    ASSERT_TRUE (parseVersion (deviceFrame (7, SYSEX_QUERY_VERSION, { 20, 5, 0, 0, 0, 0 }), info));
    EXPECT_EQ (info.majorVersion, 20u);
    EXPECT_EQ (info.minorVersion, 5u);
    // The minor version counts hundredths: 20 + 5 / 100.
    EXPECT_FLOAT_EQ (info.version, 20.05f);
    EXPECT_EQ (info.modelByte, 7);

    SystemInfo system;
    StatusReply status;
    // 0x7F, 0x03 make 511, of which the low eight bits, 0xFF, are expected. The slot counts are 8
    // * 128 = 1024 and 16 * 128 = 2048.
    ASSERT_TRUE (parseSysInfo (deviceFrame (16, SYSEX_GET_SYSINFO, { 0x7F, 0x03, 0x00, 0x08, 0x00, 0x10, 0x01, 0x00 }), system, status));
    EXPECT_EQ (system.first, 0xFF);
    EXPECT_EQ (system.factoryCabSlots, 1024);
    EXPECT_EQ (system.userCabSlots, 2048);
    // A status message in place of the data is a failure, but its function and code still reach
    // the caller through status.
    EXPECT_FALSE (parseSysInfo (deviceFrame (16, SYSEX_STATUS_MSG, { SYSEX_GET_SYSINFO, 0x05 }), system, status));
    EXPECT_EQ (status.function, SYSEX_GET_SYSINFO);
    EXPECT_EQ (status.code, 5);

    juce::uint8 model = 0;
    // The model is reported only for a status of 0, 0; the same frame with code 1 is turned down.
    EXPECT_TRUE (getStatusReplyModel (deviceFrame (17, SYSEX_STATUS_MSG, { 0, 0 }), model));
    EXPECT_EQ (model, 17);
    EXPECT_FALSE (getStatusReplyModel (deviceFrame (17, SYSEX_STATUS_MSG, { 0, 1 }), model));
    EXPECT_FALSE (parseStatusMessage (deviceFrame (17, SYSEX_STATUS_MSG, {}), status));
}

TEST (SysExCodec, EffectStartFlagsAndSystemDataByGeneration)
{
    EffectStartRecord start;
    ASSERT_TRUE (parseEffectStart (deviceFrame (3, SYSEX_EFFECT_START, { 108, 0, 70, 0, 0x5B }), start));
    EXPECT_EQ (start.blockId, 108);
    EXPECT_EQ (start.parameterCount, 70);
    EXPECT_EQ ((Bytes { start.flagBit0, start.flagBit1, start.flagBit2, start.combinedFlags }), (Bytes { 1, 1, 0, 13 }));

    // The same flag byte on model 16 must give 0 here, so the model byte decides whether
    // combinedFlags is filled. Reusing start also shows that the old 13 is overwritten.
    ASSERT_TRUE (parseEffectStart (deviceFrame (16, SYSEX_EFFECT_START, { 108, 0, 70, 0, 0x5B }), start));
    EXPECT_EQ (start.combinedFlags, 0);

    juce::uint32 size = 0;
    // The function number depends on the model: 0x61 is taken from model 3 and refused from model
    // 16, which uses 0x51. The size is three septets, so 0, 8, 0 is 8 * 128 = 1024.
    EXPECT_TRUE (parseSystemDataStart (deviceFrame (3, 0x61, { 0, 8, 0 }), size));
    EXPECT_EQ (size, 1024u);
    EXPECT_FALSE (parseSystemDataStart (deviceFrame (16, 0x61, { 0, 8, 0 }), size));
    EXPECT_TRUE (parseSystemDataStart (deviceFrame (16, 0x51, { 0, 16, 0 }), size));
    EXPECT_EQ (size, 2048u);
}

TEST (DeviceSlotCounts, ByModelFirmwareAndSystemInfo)
{
    SystemInfo system;
    system.userCabSlots = 1024;
    system.factoryCabSlots = 2048;

    auto info = [] (int model, juce::uint32 major)
    {
        DeviceInfo d;
        d.modelByte = static_cast<juce::uint8> (model);
        d.majorVersion = major;
        return d;
    };

    // Model 3 has a fixed 100 below firmware 20; from there the count comes from the system info,
    // and is 0 without it. Model 7 at firmware 19 ignores the system info, while model 8 falls
    // back to 512 only when there is none. Model 5 reports no user slots.
    EXPECT_EQ (getUserCabSlotCount (info (3, 19), &system), 100);
    EXPECT_EQ (getUserCabSlotCount (info (3, 20), &system), 1024);
    EXPECT_EQ (getUserCabSlotCount (info (3, 20), nullptr), 0);
    EXPECT_EQ (getUserCabSlotCount (info (7, 19), &system), 512);
    EXPECT_EQ (getUserCabSlotCount (info (8, 10), nullptr), 512);
    EXPECT_EQ (getUserCabSlotCount (info (8, 10), &system), 1024);
    EXPECT_EQ (getUserCabSlotCount (info (5, 30), &system), 0);
    // Without system info model 16 falls back to 4096; with it the total is user plus factory,
    // 1024 + 2048 = 3072.
    EXPECT_EQ (getTotalCabSlotCount (info (16, 1), nullptr), 4096);
    EXPECT_EQ (getTotalCabSlotCount (info (17, 1), &system), 3072);
    EXPECT_EQ (getTotalCabSlotCount (info (6, 19), &system), 512);

    EXPECT_EQ (getPresetDumpMessageCount (10), 34);
    // -1 marks a model without a known preset dump length, so callers must test for it before
    // using the count.
    EXPECT_EQ (getPresetDumpMessageCount (4), -1);
    // START and END plus 8 or 64 DATA frames, the same split that imageSize counts.
    EXPECT_EQ (getCabImageMessageCount (17), 10);
    EXPECT_EQ (getCabImageMessageCount (3), 66);
}
