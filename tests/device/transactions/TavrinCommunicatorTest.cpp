// The transaction engine tick by tick against the emulated unit over the
// in-memory port: every request crosses the real I/O thread, serial thread
// and framing, and the unit answers (or fails to) as its fault plans say.

#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/transactions/CommStep.h"
#include "ir/core/IRSyxImage.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

namespace
{
using Fault = VortanEmulator::Fault;
using Transport = EmulatedConnection::Transport;
using Bytes = std::vector<uint8_t>;

// Short request time-outs keep the cases where the unit stays silent quick;
// everywhere else the unit has ample time, even on a loaded machine (the
// answer of 612 cab names is over 600 frames).
constexpr int shortTimeoutMs = 250;
constexpr int ampleTimeoutMs = 2000;
// Every time-out is followed by one span in which nothing else goes out.
constexpr int silentOccurrences = 12;

constexpr const char* timeoutTitle = "Communication time-out";

// Holds the rig that the helpers below read through. A test calls makeRig first, because silence,
// framesOf and transaction use the pointer without checking it.
class TransactionEngine : public ::testing::Test
{
protected:
    std::unique_ptr<EngineRig> rig;

    // Replaces the rig of an earlier call, so a loop over models starts each round with new frame
    // records, events and alerts. A reference from the earlier call is dangling afterwards and
    // must not be kept across rounds.
    EngineRig& makeRig (int model, int timeoutMs = ampleTimeoutMs)
    {
        rig = std::make_unique<EngineRig> (model, Transport::inMemory, timeoutMs);
        EXPECT_TRUE (rig->isLinked());
        return *rig;
    }

    // Adds one fault per occurrence, counted from 1. Twelve is one more than the eleven requests a
    // silent unit gets for its identity, so a twelfth request would also go unanswered and show up
    // in the count.
    void silence (int function, int occurrences = silentOccurrences)
    {
        for (int i = 1; i <= occurrences; ++i)
            rig->unit().addFault ({ Fault::silence, function, i });
    }

    // Byte 5 is the function code: it follows the 0xF0 start, three manufacturer bytes and the
    // model byte. The size is tested first, so a shorter frame is passed over instead of being
    // read past its end.
    std::vector<Bytes> framesOf (int function) const
    {
        std::vector<Bytes> frames;
        for (auto& frame : rig->unit().getReceivedFrames())
            if (frame.size() > 5 && frame[5] == function)
                frames.push_back (frame);
        return frames;
    }

    // The cab-name slots the unit was asked for, in order.
    std::vector<int> cabNameSlotsAsked() const
    {
        std::vector<int> slots;
        for (auto& frame : framesOf (SYSEX_CABNAME))
            slots.push_back (frame[6] | (frame[7] << 7));
        return slots;
    }

    // Lists function codes in order of arrival. The data frames of an image upload are left out,
    // so use countReceivedFrames or framesOf where those matter.
    std::vector<int> functionsReceived() const
    {
        std::vector<int> functions;
        for (auto& frame : rig->unit().getReceivedFrames())
            if (frame.size() > 5 && frame[5] != SYSEX_CABIR_DATA)
                functions.push_back (frame[5]);
        return functions;
    }

    const CommTransaction& transaction (TransactionId id) const { return rig->comm.getTransaction (id); }
};

// The wording the general failure alert must match to the letter. For "Hardware Mute" and "mute"
// it ends in "Hardware Mute : mute".
juce::String generalFailure (const char* transactionName, const char* stepText)
{
    return juce::String ("Tavrin 3 was unable to complete the following communication request: ") + transactionName + " : " + stepText;
}

// Ticks may pass before the message loop delivers the engine's events: every
// one of them is heard, in order, the end of one transaction before the
// failure of the next.
TEST_F (TransactionEngine, EveryEventOfTicksNotYetDeliveredIsHeardInOrder)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.comm.startQueryDevice());
    // An empty image fails at its first step, once the query has ended.
    ASSERT_TRUE (r.comm.startSendIR (nullptr, 0));
    // The bound of 500 ticks turns an engine that never goes idle into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 500 && r.comm.isBusy(); ++i)
        r.tickHoldingEvents();
    ASSERT_FALSE (r.comm.isBusy());
    EXPECT_TRUE (r.recorder.events.empty()) << "nothing delivered before the loop runs";

    r.comm.deliverPendingEvents();
    // The failed upload reports its begin and then the failure event, with no end event of its
    // own. The same pattern holds in the other failure tests, where 1 stands in place of the end
    // number.
    EXPECT_EQ (r.recorder.events, (std::vector<int> { commEventQueryDeviceBegin, commEventQueryDeviceEnd, commEventSendIRBegin, commEventFailed }));
}

//==============================================================================
TEST_F (TransactionEngine, QueryDeviceIdentifiesTheUnitAndReadsItsRecords)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());

    EXPECT_EQ (transaction (TransactionId::queryDevice).getResult(), TransactionResult::done);
    // The query closes with an editor disconnect of its own. Tests that count disconnect frames
    // after identify() have to allow for this one.
    EXPECT_EQ (functionsReceived(), (std::vector<int> { SYSEX_WHO_AM_I, SYSEX_QUERY_VERSION, SYSEX_GET_SYSINFO, SYSEX_EDITOR_DISCONNECT }));
    DeviceInfo device;
    SystemInfo system;
    EXPECT_TRUE (r.comm.getDeviceInfo (device));
    EXPECT_EQ (device.majorVersion, 21u);
    EXPECT_TRUE (r.comm.getSystemInfo (system));
    EXPECT_EQ (system.userCabSlots, 512);
    // 3 and 4 are the begin and end of the query; a query that fails gives 3 and 1 instead.
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 3, 4 }));
    EXPECT_TRUE (r.recorder.alerts.empty());
    EXPECT_EQ (currentDeviceModel.load(), 3) << "later frames carry the identified model";
    EXPECT_EQ (r.recorder.commands.back(), CommCommandSink::waitCursorOff);
}

TEST_F (TransactionEngine, RequestsGoOutAsTheseByteFrames)
{
    auto& r = makeRig (6);
    // Identification comes first because the later frames below carry 06, the unit's model, in
    // byte 4. The identity request itself goes out with 0x7F there.
    ASSERT_TRUE (r.identify());
    r.comm.startHardwareMute();
    r.comm.startLoadPreset();
    ASSERT_TRUE (r.runUntilIdle());

    const struct
    {
        int function;
        // The byte before the closing 0xF7 is a checksum: the XOR of everything before it, start
        // byte included, cut to seven bits. For the version request, F0 ^ 00 ^ 01 ^ 74 ^ 06 ^ 08
        // is 8B, which leaves 0B.
        Bytes frame;
    } cases[] = {
        { SYSEX_WHO_AM_I, { 0xF0, 0x00, 0x01, 0x74, 0x7F, 0x00, 0x7A, 0xF7 } },
        { SYSEX_QUERY_VERSION, { 0xF0, 0x00, 0x01, 0x74, 0x06, 0x08, 0x0B, 0xF7 } },
        { SYSEX_MUTE, { 0xF0, 0x00, 0x01, 0x74, 0x06, 0x3E, 0x01, 0x3C, 0xF7 } },
        { SYSEX_GET_CONFIG, { 0xF0, 0x00, 0x01, 0x74, 0x06, 0x35, 0x7E, 0x05, 0x4D, 0xF7 } },
        { SYSEX_EDITOR_DISCONNECT, { 0xF0, 0x00, 0x01, 0x74, 0x06, 0x42, 0x41, 0xF7 } },
    };
    for (const auto& c : cases)
    {
        // The first frame of each function is compared, so further requests of the same kind do no
        // harm. The emptiness check must stay ahead of front(), which is undefined on an empty
        // vector.
        const auto frames = framesOf (c.function);
        ASSERT_FALSE (frames.empty()) << c.function;
        EXPECT_EQ (frames.front(), c.frame) << c.function;
    }
}

TEST_F (TransactionEngine, QueryDeviceAgainstASilentUnitAsksElevenTimesThenFails)
{
    auto& r = makeRig (3, shortTimeoutMs);
    silence (SYSEX_WHO_AM_I);
    r.comm.startQueryDevice();
    ASSERT_TRUE (r.runUntilIdle());

    // One first request and ten repeats. The mute test below shows that the number of tries
    // belongs to the step, not to the engine as a whole.
    EXPECT_EQ (framesOf (SYSEX_WHO_AM_I).size(), 11u);
    EXPECT_EQ (transaction (TransactionId::queryDevice).getResult(), TransactionResult::failed);
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].title, timeoutTitle);
    EXPECT_EQ (r.recorder.alerts[0].message, generalFailure ("Query device", "2 <no user-readable text>"));
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 3, 1 }));
    // 0xFE is the connected model as long as no unit is identified; disconnectDevice brings it
    // back to this value too.
    EXPECT_EQ (r.comm.getConnectedModel(), 0xFE);
}

TEST_F (TransactionEngine, VersionTimeOutNamesTheFirmwareAndForSomeModelsTheDriver)
{
    const auto base = juce::String ("A time-out has occurred while attempting to query the firmware version. Please verify the following:\n\n"
                                    "1) The connected device matches the selected device.\n"
                                    "2) The device is connected to the computer and powered on.");
    const auto hint = juce::String ("\n3) The device driver is properly installed.\n4) The device is running firmware version 13.00 or later.");

    // Model 8 is the one in this list whose alert stops after point 2. The other five get points 3
    // and 4 appended.
    for (const int model : { 3, 6, 7, 8, 16, 17 })
    {
        auto& r = makeRig (model, shortTimeoutMs);
        silence (SYSEX_QUERY_VERSION);
        r.comm.startQueryDevice();
        ASSERT_TRUE (r.runUntilIdle());

        // Failing at the version step means the identity request before it was answered, so the
        // specific text is tied to this step and not to silence in general.
        EXPECT_EQ (transaction (TransactionId::queryDevice).getFailedStep(), queryDeviceVersion) << model;
        ASSERT_EQ (r.recorder.alerts.size(), 1u) << model;
        EXPECT_EQ (r.recorder.alerts[0].message, model == 8 ? base : base + hint) << model;
    }
}

TEST_F (TransactionEngine, IdentificationNeedsAKnownModelAndTheOneAskedFor)
{
    auto& r = makeRig (3);
    // The emulated unit is a model 3 and answers correctly; it is the request for model 6 that
    // makes the answer unacceptable.
    r.comm.setRequestedModel (6);
    r.comm.startQueryDevice();
    ASSERT_TRUE (r.runUntilIdle());

    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].title, "Error");
    EXPECT_EQ (r.recorder.alerts[0].message, "Unable to validate connected device.");
    // A unit that is turned down is not a failed transaction: the query got its answer, so it ends
    // as done with its normal end event, and the alert alone tells the user.
    EXPECT_EQ (transaction (TransactionId::queryDevice).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 3, 4 }));
    EXPECT_EQ (functionsReceived(), (std::vector<int> { SYSEX_WHO_AM_I, SYSEX_EDITOR_DISCONNECT }))
        << "version and system information are not asked of an unknown unit";
    EXPECT_EQ (r.comm.getConnectedModel(), 0xFE);

    // Clearing the alerts lets the check at the end speak for the second query alone, which must
    // succeed on the same rig after the refusal.
    r.recorder.alerts.clear();
    r.comm.setRequestedModel (3);
    EXPECT_TRUE (r.identify());
    EXPECT_TRUE (r.recorder.alerts.empty());
}

TEST_F (TransactionEngine, MuteThatTimesOutFailsAtOnceButDisconnectGoesOn)
{
    auto& r = makeRig (3, shortTimeoutMs);
    ASSERT_TRUE (r.identify());
    // Drops the events of the query, so the lists compared below start with the transaction under
    // test.
    r.recorder.events.clear();
    silence (SYSEX_MUTE);
    silence (SYSEX_EDITOR_DISCONNECT);

    r.comm.startHardwareMute();
    ASSERT_TRUE (r.runUntilIdle());
    // The mute step has no repeats, unlike the identity request with its eleven tries: one
    // time-out ends the transaction.
    EXPECT_EQ (framesOf (SYSEX_MUTE).size(), 1u);
    EXPECT_EQ (transaction (TransactionId::hardwareMute).getResult(), TransactionResult::failed);
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].title, timeoutTitle);
    EXPECT_EQ (r.recorder.alerts[0].message, generalFailure ("Hardware Mute", "mute"));
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 31, 1 }));

    r.recorder.events.clear();
    r.comm.startAppDisconnect();
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::appDisconnect).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 29, 30 }));
    // The single alert is still the one from the mute. Had the silent disconnect raised its own,
    // the size would be 2.
    EXPECT_EQ (r.recorder.alerts.size(), 1u) << "optional steps time out quietly";
    EXPECT_EQ (framesOf (SYSEX_EDITOR_DISCONNECT).size(), 2u) << "the query's and the disconnect's own";
}

TEST_F (TransactionEngine, CaptureGuiSendsItsEventAtStartAndEnd)
{
    auto& r = makeRig (7);
    ASSERT_TRUE (r.identify());
    r.recorder.events.clear();
    // Command 0 sends the same event number for begin and end, which is why the list at the end
    // holds 7 twice.
    EXPECT_TRUE (r.comm.startIRCaptureCommand (0, 0, 0, {}, 0));
    EXPECT_FALSE (r.comm.startIRCaptureCommand (0, 0, 0, {}, 0)) << "already active";
    EXPECT_FALSE (r.comm.startIRCaptureCommand (5, 0, 0, {}, 0));
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 7, 7 }));
}

TEST_F (TransactionEngine, RequestsOfOneTransactionLeaveAtLeast30MillisecondsApartAndProgressWaits125)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());
    // One cab block in the grid, 108, gives one cab request and so the six requests counted below.
    // The top byte of the state word, 0x6C, is that same block number.
    r.unit().setPreset ({ "Clean", 5, 1, 1, { { 108, 0 } }, { 0x6C000000u }, {} });
    // Identification may have shown progress already; zeroing the time keeps an old value from
    // being taken for this load.
    r.recorder.progressShownAt = 0;

    const auto start = r.now;
    r.comm.startLoadPreset();
    std::vector<juce::uint32> sentAt;
    // Starts behind the frames of the identification, so the gaps measured belong to the load
    // alone.
    size_t seen = r.unit().getReceivedFrames().size();
    while (r.comm.isBusy())
    {
        // The clock is read before the tick, so a frame is dated by the tick that sent it and not
        // by the time its answer was in.
        const auto tickTime = r.now;
        r.tick();
        const auto frames = r.unit().getReceivedFrames().size();
        for (; seen < frames; ++seen)
            sentAt.push_back (tickTime);
        // Stops the test after ten seconds on the rig's clock if the load never ends.
        ASSERT_LT (r.now - start, 10000u);
    }

    ASSERT_EQ (sentAt.size(), 6u) << "config, states, patch, grid, cab 1, name";
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GE (sentAt[i] - sentAt[i - 1], 30u) << i;

    EXPECT_GT (r.recorder.progressShownAt - start, 125u);
    // The window above 125 and up to 140 leaves 15 milliseconds of room, because the progress can
    // appear only when a tick comes round.
    EXPECT_LE (r.recorder.progressShownAt - start, 140u);
    EXPECT_EQ (r.recorder.progressText, "Please wait... Communicating");
    EXPECT_FALSE (r.recorder.progressVisible) << "hidden at the end";
}

TEST_F (TransactionEngine, LoadPresetReadsTheOlderUnitsPreset)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());

    VortanEmulator::Preset preset;
    preset.name = "Crunch Stack";
    // The unit counts presets from 0 and reports a display offset; 200 and the offset of 1 give
    // the 201 expected below.
    preset.patchNumber = 200;
    preset.scene = 3;
    preset.displayOffset = 1;
    preset.grid = { { 106, 0 }, { 108, 0 } };
    // The top byte of each state word is the block number: 0x6A is 106 and 0x6C is 108, the two
    // blocks of the grid.
    preset.blockStates = { 0x6A000002u, 0x6C000001u }; // block 108: bit 1 clear, list 1
    // Parameters 0 and 2 hold the left and right cab numbers, 100 and 101, which come back as
    // names in the description of block 108.
    preset.params = { { 108, 0, 100, 0, 0, 0, "" }, { 108, 2, 101, 0, 0, 0, "" }, { 108, 12, 1, 0, 0, 0, "Stereo" } };
    r.unit().setPreset (preset);
    r.unit().setCabNames ([]
                          {
        juce::StringArray names;
        for (int i = 0; i < 612; ++i)
            names.add ("Cab " + juce::String (i));
        return names; }());
    r.unit().setScratchpads (612, { "PAD A", "PAD B", "PAD C", "PAD D" });

    // The names have to be read before the description is asked for, since the preset itself holds
    // cab numbers and not their names.
    r.comm.startRefreshCabNames();
    ASSERT_TRUE (r.runUntilIdle());
    r.comm.startLoadPreset();
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::loadPresetLegacy).getResult(), TransactionResult::done);
    // Block 106 is in the grid as well, but no parameter dump is requested for it.
    EXPECT_EQ (framesOf (SYSEX_PARAM_DUMP).size(), 1u) << "only the cab block the grid holds";

    juce::String name;
    r.comm.getPresetName (name);
    EXPECT_EQ (name, "Crunch Stack");
    juce::uint16 number = 0, scene = 0;
    ASSERT_TRUE (r.comm.getCurrentPresetNumber (number, scene));
    EXPECT_EQ (number, 201);
    EXPECT_EQ (scene, 3);

    bool hasLeft = false, hasRight = false;
    juce::String left, right;
    ASSERT_TRUE (r.comm.getCabBlockDescription (108, hasLeft, left, hasRight, right));
    // User cabs are the last 512 of the 612 names, so they start at index 612 - 512 = 100. Cab 100
    // is therefore U001 and cab 101 is U002.
    EXPECT_EQ (left, "U001: Cab 100") << "612 names, 512 of them user cabs";
    EXPECT_EQ (right, "U002: Cab 101");
    EXPECT_TRUE (hasRight);
    for (auto& alert : r.recorder.alerts)
        ADD_FAILURE() << alert.title << ": " << alert.message;
}

TEST_F (TransactionEngine, ScratchpadNamesAreAskedFromTheBaseSlot)
{
    auto& r = makeRig (3);
    juce::StringArray names;
    for (int i = 0; i < 612; ++i)
        names.add ("Cab " + juce::String (i));
    r.unit().setCabNames (names);
    r.unit().setScratchpads (612, { "PAD A", "PAD B", "PAD C", "PAD D" });
    // The second scratchpad's first answer is lost: it is asked again.
    r.unit().addFault ({ Fault::silence, SYSEX_CABNAME, 3 });
    ASSERT_TRUE (r.identify());

    r.comm.startRefreshCabNames();
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::refreshCabNamesLegacy).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events.back(), 34);

    // The request for slot 0x3FFF brings the whole list of names at once. The pads follow one by
    // one from slot 612, right after the last name, and 613 stands twice because the third
    // cab-name request is the one left unanswered.
    EXPECT_EQ (cabNameSlotsAsked(), (std::vector<int> { 0x3FFF, 612, 613, 613, 614, 615 }));

    EXPECT_EQ (r.comm.getCabNameCount(), 612);
    juce::StringArray padNames;
    juce::Array<juce::int16> padSlots;
    juce::Array<juce::uint8> flags;
    r.comm.getScratchpadCabList (padNames, padSlots, flags);
    EXPECT_EQ (padNames, juce::StringArray ({ "PAD A", "PAD B", "PAD C", "PAD D" }));
    EXPECT_EQ (padSlots[0], 612);
}

// A unit left as it comes answers the four scratch-pad names where each older
// model is asked for them, at the first try.
TEST_F (TransactionEngine, EveryOlderModelAnswersItsScratchpadNamesAtOnce)
{
    const struct
    {
        // The first pad lies behind the names and the user cabs: 3 + 512 = 515 for models 3 and 8,
        // 3 + 1024 = 1027 for models 6 and 7.
        int model, firstPad; // three cab names, then the profile's user cabs
    } cases[] = { { 3, 515 }, { 6, 1027 }, { 7, 1027 }, { 8, 515 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        auto& r = makeRig (c.model);
        ASSERT_TRUE (r.identify());
        r.comm.startRefreshCabNames();
        ASSERT_TRUE (r.runUntilIdle());
        EXPECT_EQ (transaction (TransactionId::refreshCabNamesLegacy).getResult(), TransactionResult::done);

        // Each slot stands here once, so a pad that answered on a second try would fail the
        // comparison even though the transaction ended as done.
        EXPECT_EQ (cabNameSlotsAsked(), (std::vector<int> { 0x3FFF, c.firstPad, c.firstPad + 1, c.firstPad + 2, c.firstPad + 3 }));
        juce::StringArray padNames;
        juce::Array<juce::int16> padSlots;
        juce::Array<juce::uint8> flags;
        r.comm.getScratchpadCabList (padNames, padSlots, flags);
        EXPECT_EQ (padNames, juce::StringArray ({ "Pad One", "Pad Two", "Pad Three", "Pad Four" }));
        EXPECT_TRUE (r.recorder.alerts.empty());
    }
}

TEST_F (TransactionEngine, ScratchpadSlotThatNeverAnswersFailsWithoutAskingPastTheFourth)
{
    auto& r = makeRig (3, shortTimeoutMs);
    // Pads sit at 515, 516 and 517, which leaves slot 518 without an answer. The short time-out
    // keeps the repeats quick.
    r.unit().setScratchpads (515, { "PAD A", "PAD B", "PAD C" }); // no fourth
    ASSERT_TRUE (r.identify());

    r.comm.startRefreshCabNames();
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::refreshCabNamesLegacy).getResult(), TransactionResult::failed);

    // Three cab names: base = 512 + 3.
    EXPECT_EQ (cabNameSlotsAsked(), (std::vector<int> { 0x3FFF, 515, 516, 517, 518, 518, 518 }));
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].message, generalFailure ("Refresh Cab Names", "get_scratchpad_cab_name"));
}

TEST_F (TransactionEngine, CabSelectionsAreSentOneByOneAndResentAfterATimeOut)
{
    auto& r = makeRig (3, shortTimeoutMs);
    r.unit().setScratchpads (515, { "A", "B", "C", "D" });
    ASSERT_TRUE (r.identify());
    // The selection is sent as a cab number that depends on how many names there are, so the names
    // are read first.
    r.comm.startRefreshCabNames();
    ASSERT_TRUE (r.runUntilIdle());
    r.unit().addFault ({ Fault::silence, SYSEX_PARAM_SET, 1 });

    CabEasySetupInfo info;
    // Entry 2 with choice 1 ends up as parameter 0 of block 109, as the lookup below shows.
    info.used[2] = true;
    info.choice[2] = 1;
    ASSERT_TRUE (r.comm.setLegacyCabSelections (info));
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::setMultipleParamsLegacy).getResult(), TransactionResult::done);

    std::vector<std::pair<int, int>> sent;
    for (auto& frame : framesOf (SYSEX_PARAM_SET))
        sent.push_back ({ frame[8], frame[10] | (frame[11] << 7) });
    // Three cab names, so scratchpad 1 is cab number 4.
    EXPECT_EQ (sent, (std::vector<std::pair<int, int>> { { 0, 4 }, { 0, 4 }, { 1, 0 } }));

    DeviceParamEntry reported;
    EXPECT_TRUE (r.comm.getDeviceData().stateModel.findBlockParam (109, 0, 0, reported));
    EXPECT_EQ (reported.value, 4);

    EXPECT_FALSE (r.comm.setLegacyCabSelections (CabEasySetupInfo {})) << "nothing to send";
}

TEST_F (TransactionEngine, LoadPresetStartAndDisconnectForgetThePreset)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());
    CabEasySetupInfo info;
    info.used[0] = true;
    info.choice[0] = 0;
    r.comm.setLegacyCabSelections (info);
    ASSERT_TRUE (r.runUntilIdle());
    // Makes sure there is something to forget; without it the emptiness check after the start of
    // the load would pass on a model that was never filled.
    ASSERT_FALSE (r.comm.getDeviceData().stateModel.isEmpty());

    r.comm.startLoadPreset();
    // Checked before any tick: the old values go at the moment of the call, not when the first
    // answer comes in.
    EXPECT_TRUE (r.comm.getDeviceData().stateModel.isEmpty());
    ASSERT_TRUE (r.runUntilIdle());
    // A forgotten unit has no names and patch number -1, which makes this sum 0. Anything above
    // that proves there is data for the disconnect to clear.
    ASSERT_GT (r.comm.getCabNameCount() + r.comm.getDeviceData().patchNumber + 1, 0);

    r.comm.disconnectDevice();
    EXPECT_EQ (r.comm.getConnectedModel(), 0xFE);
    EXPECT_EQ (r.comm.getDeviceData().patchNumber, -1);
    EXPECT_EQ (r.comm.getCabNameCount(), 0);
    DeviceInfo device;
    EXPECT_FALSE (r.comm.getDeviceInfo (device));
}

//==============================================================================
TEST_F (TransactionEngine, HigherTransactionWaitsForTheOutstandingRequestWithoutTakingIt)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());
    r.recorder.events.clear();
    // Load Preset's first request is answered late.
    r.unit().addFault ({ Fault::lateReply, SYSEX_GET_CONFIG, 1, 0, ampleTimeoutMs / 10 });

    r.comm.startLoadPreset();
    r.tick(); // begin
    r.tickOnly(); // GET_CONFIG goes out and waits for its late answer
    // Started while the configuration request is still open. The answer is 200 milliseconds late,
    // well within the 2000 allowed, so no time-out takes part in this test.
    ASSERT_TRUE (r.comm.startAppDisconnect());
    ASSERT_TRUE (r.runUntilIdle());

    EXPECT_TRUE (r.recorder.alerts.empty());
    EXPECT_EQ (framesOf (SYSEX_GET_CONFIG).size(), 1u) << "the answer came; it is not asked again";
    EXPECT_EQ (transaction (TransactionId::appDisconnect).getResult(), TransactionResult::done);
    EXPECT_EQ (transaction (TransactionId::loadPresetLegacy).getResult(), TransactionResult::done);
    EXPECT_EQ (r.comm.getDeviceData().displayOffset, 1);
    // The disconnect, 29 and 30, runs to its end inside the load, 35 and 36: the load is suspended
    // and resumed, not started again.
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 35, 29, 30, 36 }));
}

TEST_F (TransactionEngine, QueryDeviceRunsBesideAnImageBeingSent)
{
    auto& r = makeRig (6);
    ASSERT_TRUE (r.identify());
    IRDataBlock block;
    juce::MemoryBlock image;
    DeviceInfo device;
    r.comm.getDeviceInfo (device);
    ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::scratchPad, 0, device, nullptr, image));

    r.comm.startSendIR (image.getData(), static_cast<int> (image.getSize()));
    r.tick();
    r.tick(); // the sender starts
    // Must come after the upload has begun, or the two transactions would run one after the other
    // and the test would show nothing about their sharing the link.
    r.comm.startQueryDevice();
    ASSERT_TRUE (r.runUntilIdle());

    EXPECT_EQ (transaction (TransactionId::sendIR).getResult(), TransactionResult::done);
    EXPECT_EQ (transaction (TransactionId::queryDevice).getResult(), TransactionResult::done);
    // Compared byte for byte: the requests of the query went out beside the upload without
    // changing or displacing a part of the image.
    EXPECT_EQ (r.unit().getUploadedImage(), image);
}

//==============================================================================
TEST_F (TransactionEngine, SendIRIsDoneOnlyWhenTheWholeImageArrived)
{
    auto& r = makeRig (7);
    ASSERT_TRUE (r.identify());
    r.recorder.events.clear();

    juce::MemoryBlock image;
    DeviceInfo device;
    r.comm.getDeviceInfo (device);
    IRDataBlock block;
    ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::scratchPad, 1, device, nullptr, image));
    // The size depends on the model: 10905 bytes here, against 10904 for the model 3 image in the
    // cab dump test.
    ASSERT_EQ (image.getSize(), 10905u);

    ASSERT_TRUE (r.comm.startSendIR (image.getData(), static_cast<int> (image.getSize())));
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (transaction (TransactionId::sendIR).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 5, 6 }));
    EXPECT_EQ (r.unit().getUploadedImage(), image);
}

TEST_F (TransactionEngine, SendIRFailsWhenTheUnitRefusesAFrame)
{
    // The refusal is tried on the first data frame, on one well into the image and on the 64th.
    for (const int frame : { 1, 20, 64 })
    {
        auto& r = makeRig (7);
        ASSERT_TRUE (r.identify());
        r.recorder.events.clear();
        r.unit().addFault ({ Fault::errorStatus, SYSEX_CABIR_DATA, frame, 3 });

        juce::MemoryBlock image;
        DeviceInfo device;
        r.comm.getDeviceInfo (device);
        ASSERT_TRUE (encodeIRBlockToSyx (IRDataBlock {}, LocationKind::scratchPad, 0, device, nullptr, image));
        r.comm.startSendIR (image.getData(), static_cast<int> (image.getSize()));
        ASSERT_TRUE (r.runUntilIdle());

        EXPECT_EQ (transaction (TransactionId::sendIR).getResult(), TransactionResult::failed) << frame;
        EXPECT_EQ (r.recorder.events, (std::vector<int> { 5, 1 })) << frame;
        ASSERT_EQ (r.recorder.alerts.size(), 1u) << frame;
        EXPECT_EQ (r.recorder.alerts[0].message, generalFailure ("Send IR", "cabir_import_check"));
        // The count equals the number of the refused frame, for example exactly 20 when the 20th
        // is refused. A sender that ran ahead of the unit's answers would give a higher count.
        EXPECT_EQ (r.unit().countReceivedFrames (SYSEX_CABIR_DATA), frame) << "nothing after the refused frame";
    }
}

TEST_F (TransactionEngine, SendIRWithoutAnImageSaysSoAndFails)
{
    auto& r = makeRig (3);
    ASSERT_TRUE (r.identify());
    r.recorder.events.clear();
    // Starting without an image is accepted; the error comes up when the transaction runs its
    // first step.
    r.comm.startSendIR (nullptr, 0);
    ASSERT_TRUE (r.runUntilIdle());

    EXPECT_EQ (transaction (TransactionId::sendIR).getResult(), TransactionResult::failed);
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].title, "Import Cab Ir");
    // This text takes the place of the general failure message: there is one alert, not two.
    EXPECT_EQ (r.recorder.alerts[0].message, "Error: Unable to set destination cab slot for import operation.");
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 5, 1 }));
    EXPECT_EQ (r.unit().countReceivedFrames (SYSEX_CABIR_START), 0);
}

//==============================================================================
TEST_F (TransactionEngine, PerformCapturePollsUntilTheUnitIsDoneThenDumpsTheRawIR)
{
    auto& r = makeRig (6);
    ASSERT_TRUE (r.identify());
    r.recorder.events.clear();
    r.unit().setCaptureScript (3);

    // The accented letter is two bytes in UTF-8 but one character, so it becomes one space; the
    // tab at the end becomes another. That gives the ten characters expected below.
    ASSERT_TRUE (r.comm.startIRCaptureCommand (2, 0, 0, juce::String::fromUTF8 ("M\xc3\xa9sa 4x12\t"), 7));
    ASSERT_TRUE (r.runUntilIdle());

    EXPECT_EQ (transaction (TransactionId::performIrCapture).getResult(), TransactionResult::done);
    std::vector<int> commands;
    for (auto& frame : framesOf (SYSEX_CONTROL_IRCAP))
        commands.push_back (frame[6]);
    // 2 starts the capture, 6 asks whether it is finished and 5 fetches the raw dump. A script of
    // 3 means three busy answers, so the fourth poll is the one that ends the waiting.
    EXPECT_EQ (commands, (std::vector<int> { 2, 6, 6, 6, 6, 5 }));
    EXPECT_EQ (r.unit().getCaptureName(), "M sa 4x12 ") << "7-bit printable ASCII only";
    EXPECT_EQ (r.unit().getCaptureSlot(), 7);
    EXPECT_EQ (r.comm.getCaptureResult().rawDump.words.getSize(), 8192u * 4u);
    EXPECT_TRUE (r.recorder.alerts.empty());
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 19, 20 }));
}

// Capture commands 1 (a test sweep), 3 (store the capture in a user cab
// slot, under the slot and name set just before) and 7 (mode and method)
// reach the unit with their arguments and end with their events. A command
// the unit refuses with an error status shows the capture alert; the
// transaction still ends, since the unit did answer.
TEST_F (TransactionEngine, CaptureCommandsReachTheUnitAndARefusalIsReported)
{
    using Log = VortanEmulator::CaptureLog;
    struct Case
    {
        int command;
        TransactionId id;
        std::vector<int> events;
        // What the unit should have logged: mode and method, number of test sweeps and saved
        // captures. A first value of -1 means that no mode was ever set.
        Log expected;
    };
    // Both travel in one byte, 0x10 | 0x03 = 0x13.
    constexpr juce::uint8 mode = 0x10, method = 0x03;
    const Case cases[] = {
        { 1, TransactionId::irCaptureTest, { 17, 18 }, { -1, 1, {} } },
        { 3, TransactionId::saveIrCaptureToUserCabSlot, { 25, 26 }, { -1, 0, { { 42, "Room A" } } } },
        { 7, TransactionId::setIrCaptureModeAndMethod, { 9, 10 }, { mode | method, 0, {} } },
    };

    for (const auto& c : cases)
        for (const bool refused : { false, true })
        {
            auto& r = makeRig (6);
            ASSERT_TRUE (r.identify());
            r.recorder.events.clear();
            // Remembers how many requests the identification took, so the comparison below can cut
            // them off.
            const auto framesBefore = functionsReceived().size();
            if (refused)
                r.unit().addFault ({ Fault::errorStatus, SYSEX_CONTROL_IRCAP, 1, 2 });

            ASSERT_TRUE (r.comm.startIRCaptureCommand (c.command, mode, method, "Room A", 42));
            ASSERT_TRUE (r.runUntilIdle());
            EXPECT_EQ (transaction (c.id).getResult(), TransactionResult::done) << c.command;
            EXPECT_EQ (r.recorder.events, c.events) << c.command;

            const auto functions = functionsReceived();
            const std::vector<int> sent (functions.begin() + static_cast<std::ptrdiff_t> (framesBefore), functions.end());
            std::vector<int> expectedSent { SYSEX_CONTROL_IRCAP };
            // Saving needs two requests, and the name and slot must reach the unit before the
            // command that stores the capture under them.
            if (c.command == 3)
                expectedSent.insert (expectedSent.begin(), SYSEX_SET_IRCAP_NAME);
            EXPECT_EQ (sent, expectedSent) << c.command;
            const auto controls = framesOf (SYSEX_CONTROL_IRCAP);
            ASSERT_EQ (controls.size(), 1u);
            EXPECT_EQ (controls[0][6], c.command);
            // Mode and method are passed in with each command here, yet they go out with command 7
            // alone. For 1 and 3 the byte must be 0.
            EXPECT_EQ (controls[0][7], c.expected.modeAndMethod == -1 ? 0 : c.expected.modeAndMethod) << c.command;

            if (refused)
            {
                ASSERT_EQ (r.recorder.alerts.size(), 1u) << c.command;
                EXPECT_EQ (r.recorder.alerts[0].title, "Error");
                EXPECT_EQ (r.recorder.alerts[0].message, "An error has occurred in the IR capture process.");
                // After a refusal the unit's log is not compared, since the command was not
                // carried out.
                continue;
            }

            EXPECT_TRUE (r.recorder.alerts.empty()) << c.command;
            const auto log = r.unit().getCaptureLog();
            EXPECT_EQ (log.modeAndMethod, c.expected.modeAndMethod) << c.command;
            EXPECT_EQ (log.testSweeps, c.expected.testSweeps) << c.command;
            EXPECT_EQ (log.saved, c.expected.saved) << c.command;
        }
}

TEST_F (TransactionEngine, CapturePollingGivesUpAtItsDeadline)
{
    auto& r = makeRig (6);
    ASSERT_TRUE (r.identify());
    // Far more polls than this test can make, so the unit stays busy and the deadline alone can
    // end the capture.
    r.unit().setCaptureScript (1000000);
    r.comm.startIRCaptureCommand (2, 0, 0, "Cap", 0);
    // Twenty ticks bring the transaction past its start and into polling, which the step check
    // below confirms before the clock is moved.
    for (int i = 0; i < 20; ++i)
        r.tick();
    ASSERT_TRUE (r.comm.isBusy());
    EXPECT_EQ (transaction (TransactionId::performIrCapture).getCurrentStep(), queryIrCapture);

    // Moves the rig's clock instead of waiting. The engine must then give up although the unit is
    // still answering each poll.
    r.now += TavrinCommunicator::capturePollDeadlineMs;
    ASSERT_TRUE (r.runUntilIdle (50));
    EXPECT_EQ (transaction (TransactionId::performIrCapture).getResult(), TransactionResult::failed);
    ASSERT_FALSE (r.recorder.alerts.empty());
    EXPECT_EQ (r.recorder.alerts.back().message, generalFailure ("Perform IR Capture", "query_ir_capture"));
}

TEST_F (TransactionEngine, CabDumpBuildsTheCapturedImageOnlyFromAWholeBlock)
{
    const struct
    {
        int words;
        bool image;
    } cases[] = { { 2048, true }, { 2047, false } };

    for (const auto& c : cases)
    {
        auto& r = makeRig (3);
        ASSERT_TRUE (r.identify());
        std::vector<juce::uint32> words (static_cast<size_t> (c.words));
        // The words differ from one another, so a lost or displaced word would show in the
        // comparison after decoding.
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<juce::uint32> (i * 7919u);
        r.unit().setCapturedCabWords (words);

        r.comm.startIRCaptureCommand (4, 0, 0, {}, 0);
        ASSERT_TRUE (r.runUntilIdle());
        // Holds for the short block too: the dump arrived, so the transaction is done, and the
        // empty image and the alert are what tell a caller that nothing usable came.
        EXPECT_EQ (transaction (TransactionId::irCaptureDumpCab).getResult(), TransactionResult::done);

        const auto& image = r.comm.getCapturedCabImage();
        if (c.image)
        {
            ASSERT_EQ (image.getSize(), 10904u);
            juce::uint32 decoded[2048];
            int count = 0, slot = -1;
            // Decoding the image again checks its content and not just its length. Slot 0 is the
            // slot it was built for.
            ASSERT_TRUE (decodeCabIRSyx (image.getData(), image.getSize(), decoded, 2048, &count, &slot));
            EXPECT_EQ (count, 2048);
            EXPECT_EQ (slot, 0);
            EXPECT_TRUE (std::equal (words.begin(), words.end(), decoded));
            EXPECT_TRUE (r.recorder.alerts.empty());
        }
        else
        {
            EXPECT_TRUE (image.isEmpty());
            ASSERT_EQ (r.recorder.alerts.size(), 1u);
            EXPECT_EQ (r.recorder.alerts[0].message, "An error has occurred in the IR capture process.");
        }
    }
}

//==============================================================================
TEST_F (TransactionEngine, LinkLostBeforeTheFirstStepAbortsQuietly)
{
    auto& r = makeRig (3);
    r.comm.startQueryDevice();
    // The link goes before any tick, so the query has sent nothing and announced nothing. That is
    // why it ends as aborted here, and as notConnected in the next test, where the begin event was
    // already out.
    r.io.disconnect();
    r.tick();
    EXPECT_EQ (transaction (TransactionId::queryDevice).getResult(), TransactionResult::aborted);
    EXPECT_TRUE (r.recorder.events.empty());
    EXPECT_TRUE (r.recorder.alerts.empty());
    EXPECT_EQ (r.recorder.commands, (std::vector<int> { CommCommandSink::waitCursorOff }));
    EXPECT_FALSE (r.comm.isBusy());
}

TEST_F (TransactionEngine, LinkLostWithARequestOutstandingEndsNotConnectedOnceTheRequestIsRetired)
{
    // The link goes down with the mute request on the wire; or the I/O thread
    // stops just as the request is queued, so nothing would ever retire it.
    for (const bool stranded : { false, true })
    {
        auto& r = makeRig (3);
        ASSERT_TRUE (r.identify());
        r.recorder.events.clear();
        silence (SYSEX_MUTE);
        r.comm.startHardwareMute();
        // This tick only begins the transaction and sends event 31; the mute request itself goes
        // out with the next one.
        r.tick();

        if (stranded)
        {
            r.io.stopIO();
            // With the I/O thread stopped, marking both ports as working makes the link look up,
            // so the engine queues its request for a thread that will never take it.
            r.io.setInputOk (true);
            r.io.setOutputOk (true);
            r.comm.processTransactions (false);
            // Confirms that the request really is stuck in the queue; otherwise this round would
            // test the same thing as the other one.
            ASSERT_TRUE (r.io.hasPendingRequests());
        }
        else
        {
            r.tickOnly();
            r.io.stopIO();
        }

        // A few ticks are allowed because the engine may first have to retire the open request
        // before it can end the transaction.
        for (int i = 0; i < 5 && r.comm.isBusy(); ++i)
            r.tick();

        EXPECT_FALSE (r.comm.isBusy()) << stranded;
        EXPECT_EQ (transaction (TransactionId::hardwareMute).getResult(), TransactionResult::notConnected) << stranded;
        EXPECT_EQ (r.recorder.commands.back(), CommCommandSink::waitCursorOff);
        EXPECT_EQ (r.recorder.events, (std::vector<int> { 31 })) << "no end event, no failure";
        EXPECT_TRUE (r.recorder.alerts.empty());
        // A request left in the queue would still be there for the next connection, so it has to
        // be gone by the time the transaction ends.
        EXPECT_FALSE (r.io.hasPendingRequests()) << "the stranded request was taken back";
    }
}
} // namespace
