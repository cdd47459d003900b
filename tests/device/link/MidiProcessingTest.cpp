// The device I/O thread against an emulated unit: the unit sits behind a
// pseudo-terminal (or an in-memory port), so every request crosses the real
// serial thread, its framing and the reply matchers.

#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/EmulatedMidiPorts.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using Fault = VortanEmulator::Fault;
using Transport = EmulatedConnection::Transport;

// Long enough for a loaded build machine, far below any time-out tested here.
constexpr int answerWaitMs = 2000;
constexpr int shortTimeoutMs = 300;

std::unique_ptr<SysExRequest> makeRequest (const juce::MidiMessage& message, int timeoutMs = SysExRequest::defaultTimeoutMs)
{
    auto request = std::make_unique<SysExRequest> (timeoutMs);
    request->setMessage (message);
    return request;
}

std::unique_ptr<SysExRequest> makeVersionQuery (int model, int timeoutMs = SysExRequest::defaultTimeoutMs)
{
    juce::MidiMessage message;
    buildQueryVersion (message, static_cast<juce::uint8> (model));
    return makeRequest (message, timeoutMs);
}

bool waitUntilDone (const SysExRequest& request, int timeoutMs)
{
    return pumpMessagesUntil ([&]
                              { return request.getState() != SysExRequest::State::pending; },
                              timeoutMs);
}

class MidiProcessingTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
};

TEST_F (MidiProcessingTest, ConnectWithoutOpenPorts_FailsAndStartsNoThread)
{
    EXPECT_FALSE (io.connect());
    EXPECT_FALSE (io.isInputOk());
    EXPECT_FALSE (io.isOutputOk());
    EXPECT_FALSE (io.isThreadRunning());
}

// A link needs both directions: with one MIDI side refused, connect fails and
// closes the side that did open; with both, requests cross the MIDI ports.
TEST_F (MidiProcessingTest, MidiLink_ConnectsOnlyWithBothSidesAndClosesAHalfOpenOne)
{
    struct Case
    {
        const char* name;
        bool inputOpens;
        bool outputOpens;
    };
    const Case cases[] = {
        { "input only", true, false },
        { "output only", false, true },
        { "neither", false, false },
        { "both", true, true },
    };

    for (const auto& c : cases)
    {
        MidiProcessing caseIO;
        auto unit = std::make_shared<VortanEmulator> (3);
        auto midi = std::make_shared<EmulatedMidiPorts> (unit);
        midi->refuseInput (! c.inputOpens);
        midi->refuseOutput (! c.outputOpens);
        auto& ports = caseIO.getPortManager();
        ports.setMidiPortOpener (midi->makeOpener());
        ports.setInputPortList ({ midi->makePortEntry() });
        ports.setOutputPortList ({ midi->makePortEntry() });

        const juce::String portText (unit->getProfile().portText);
        EXPECT_EQ (ports.openInputByName (portText), c.inputOpens) << c.name;
        EXPECT_EQ (ports.openOutputByName (portText), c.outputOpens) << c.name;

        const bool linked = c.inputOpens && c.outputOpens;
        EXPECT_EQ (caseIO.connect(), linked) << c.name;
        EXPECT_EQ (caseIO.isInputOk(), linked) << c.name;
        EXPECT_EQ (caseIO.isOutputOk(), linked) << c.name;
        EXPECT_EQ (caseIO.isThreadRunning(), linked) << c.name;
        EXPECT_EQ (midi->openInputs(), linked ? 1 : 0) << c.name;
        EXPECT_EQ (midi->openOutputs(), linked ? 1 : 0) << c.name;
        juce::String name;
        EXPECT_EQ (ports.getCurrentInputName (name), linked) << c.name;
        EXPECT_EQ (ports.getCurrentOutputName (name), linked) << c.name;

        if (linked)
        {
            // No message pumping here: the port listing would drop the test's
            // MIDI entries, which the system does not know.
            auto version = makeVersionQuery (3);
            caseIO.sendRequest (version.get());
            for (int waited = 0; version->getState() == SysExRequest::State::pending && waited < answerWaitMs; ++waited)
                juce::Thread::sleep (1);
            EXPECT_EQ (version->getState(), SysExRequest::State::complete);
            EXPECT_EQ (unit->countReceivedFrames (SYSEX_QUERY_VERSION), 1);

            EXPECT_TRUE (caseIO.disconnect());
            EXPECT_EQ (midi->openInputs() + midi->openOutputs(), 0);
        }
    }
}

// Every model identifies itself, reports its firmware and its slot counts.
class IdentifyTest : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
};

TEST_P (IdentifyTest, UnitAnswersIdentityVersionAndSystemInfoOverPseudoTerminal)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    const int model = GetParam();
    // Declared before the connection, so that a failed assertion's early
    // return disconnects (and hands the requests back) before they are freed.
    std::unique_ptr<SysExRequest> identify, version, sysInfo;
    EmulatedConnection connection (io, model, Transport::pseudoTerminal);
    ASSERT_TRUE (connection.connect());
    EXPECT_TRUE (io.isConnected());
    EXPECT_TRUE (io.isThreadRunning());

    juce::MidiMessage whoAmI;
    buildWhoAmI (whoAmI);
    identify = makeRequest (whoAmI);
    io.sendRequest (identify.get());
    ASSERT_TRUE (waitUntilDone (*identify, answerWaitMs));
    ASSERT_EQ (identify->getState(), SysExRequest::State::complete);
    juce::MidiMessage reply;
    ASSERT_TRUE (identify->getReply (reply, 0));
    juce::uint8 identifiedModel = 0;
    ASSERT_TRUE (getStatusReplyModel (reply, identifiedModel));
    EXPECT_EQ (identifiedModel, model);

    version = makeVersionQuery (model);
    juce::MidiMessage sysInfoMessage;
    buildGetSysInfo (sysInfoMessage, static_cast<juce::uint8> (model));
    sysInfo = makeRequest (sysInfoMessage);
    io.sendRequest (version.get());
    io.sendRequest (sysInfo.get());
    ASSERT_TRUE (waitUntilDone (*sysInfo, answerWaitMs));
    ASSERT_EQ (version->getState(), SysExRequest::State::complete);
    ASSERT_EQ (sysInfo->getState(), SysExRequest::State::complete);
    // Queued back to back, the second left only once the first was answered.
    EXPECT_LE (version->getCompletedTime() - version->getSentTime(), sysInfo->getSentTime() - version->getSentTime());

    const auto& profile = *VortanEmulator::findProfile (model);
    DeviceInfo info;
    juce::MidiMessage versionReply;
    ASSERT_TRUE (version->getReply (versionReply, 0));
    ASSERT_TRUE (parseVersion (versionReply, info));
    EXPECT_EQ (info.majorVersion, static_cast<juce::uint32> (profile.firmwareMajor));
    EXPECT_EQ (info.minorVersion, static_cast<juce::uint32> (profile.firmwareMinor));
    EXPECT_EQ (info.modelByte, model);

    SystemInfo slots;
    StatusReply status;
    juce::MidiMessage sysInfoReply;
    ASSERT_TRUE (sysInfo->getReply (sysInfoReply, 0));
    ASSERT_TRUE (parseSysInfo (sysInfoReply, slots, status));
    EXPECT_EQ (slots.userCabSlots, profile.systemInfo.userCabSlots);
    EXPECT_EQ (slots.factoryCabSlots, profile.systemInfo.factoryCabSlots);
}

INSTANTIATE_TEST_SUITE_P (Models, IdentifyTest, ::testing::Values (3, 6, 7, 8, 16, 17));

TEST_F (MidiProcessingTest, RequestWhileOutputIsDown_FailsWithoutGoingOnTheWire)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    ASSERT_TRUE (connection.connect());
    io.stopIO(); // the ports stay open, the flags go down

    auto version = makeVersionQuery (3);
    io.sendRequest (version.get());
    EXPECT_TRUE (version->isBusy());
    io.startThread(); // the thread alone, without a connect that would raise the flags
    ASSERT_TRUE (waitUntilDone (*version, answerWaitMs));
    EXPECT_EQ (version->getState(), SysExRequest::State::timedOut);
    EXPECT_EQ (connection.unit().getReceivedFrames().size(), 0u);
}

// The I/O object and the unit share a clock that the test moves, so the
// late answer falls due, and each time-out and pause runs out, only when the
// test says.
TEST_F (MidiProcessingTest, LateAnswer_NeverAnswersTheNextRequest)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    constexpr int lateTestTimeoutMs = 600;
    std::atomic<juce::uint32> clockMs { 1000 };
    const auto clock = [&clockMs]
    { return clockMs.load(); };
    const auto advanceBy = [&clockMs] (int milliseconds)
    { clockMs += static_cast<juce::uint32> (milliseconds); };
    io.setClock (clock);
    EmulatedConnection connection (io, 3, Transport::pseudoTerminal);
    connection.unit().setClock (clock);
    // The first query is answered half a time-out after its time-out, the
    // second not at all, the third at once.
    constexpr int lateByMs = lateTestTimeoutMs + lateTestTimeoutMs / 2;
    connection.unit().addFault ({ Fault::lateReply, SYSEX_QUERY_VERSION, 1, 0, lateByMs });
    connection.unit().addFault ({ Fault::silence, SYSEX_QUERY_VERSION, 2 });
    ASSERT_TRUE (connection.connect());

    auto first = makeVersionQuery (3, lateTestTimeoutMs);
    auto second = makeVersionQuery (3, lateTestTimeoutMs);
    auto third = makeVersionQuery (3, lateTestTimeoutMs);
    io.sendRequest (first.get());
    io.sendRequest (second.get());
    io.sendRequest (third.get());
    const auto queriesReceived = [&] (int count)
    {
        return pumpMessagesUntil ([&]
                                  { return connection.unit().countReceivedFrames (SYSEX_QUERY_VERSION) == count; },
                                  answerWaitMs);
    };

    ASSERT_TRUE (queriesReceived (1));
    advanceBy (lateTestTimeoutMs + 1);
    ASSERT_TRUE (waitUntilDone (*first, answerWaitMs));
    EXPECT_EQ (first->getState(), SysExRequest::State::timedOut);

    // Only the late answer ends the pause after the time-out.
    advanceBy (lateByMs - lateTestTimeoutMs - 2);
    pumpMessagesFor (50);
    EXPECT_EQ (connection.unit().countReceivedFrames (SYSEX_QUERY_VERSION), 1) << "the second query left during the pause";
    advanceBy (1);
    ASSERT_TRUE (queriesReceived (2));

    // The silent second query times out; with no late answer its pause lasts
    // one more time-out span.
    advanceBy (lateTestTimeoutMs + 1);
    ASSERT_TRUE (waitUntilDone (*second, answerWaitMs));
    advanceBy (lateTestTimeoutMs + 1);
    ASSERT_TRUE (waitUntilDone (*third, answerWaitMs));
    EXPECT_EQ (second->getState(), SysExRequest::State::timedOut);
    EXPECT_EQ (second->getNumReplies(), 0);
    EXPECT_EQ (third->getState(), SysExRequest::State::complete);
    // The late answer ended the pause: the second query left only after it.
    EXPECT_GE (second->getSentTime() - first->getSentTime(), static_cast<juce::uint32> (lateByMs));
}

// Replies are taken only from this maker's frames of the model the request
// was built for; only WHO_AM_I accepts any model.
TEST_F (MidiProcessingTest, AnswerFromAnotherMakerOrModel_IsNotAnAnswer)
{
    EmulatedConnection connection (io, 6, Transport::inMemory);
    connection.unit().addFault ({ Fault::foreignMaker, SYSEX_QUERY_VERSION, 1 });
    connection.unit().addFault ({ Fault::wrongModel, SYSEX_QUERY_VERSION, 2, 0, 0, 7 });
    ASSERT_TRUE (connection.connect());

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        auto version = makeVersionQuery (6, shortTimeoutMs);
        io.sendRequest (version.get());
        ASSERT_TRUE (waitUntilDone (*version, answerWaitMs + 2 * shortTimeoutMs));
        EXPECT_EQ (version->getState(), SysExRequest::State::timedOut) << "attempt " << attempt;
    }
    EXPECT_EQ (connection.unit().countReceivedFrames (SYSEX_QUERY_VERSION), 2);
}

TEST_F (MidiProcessingTest, ConnectRightAfterAnUnfinishedStop_LeavesTheThreadRunning)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    ASSERT_TRUE (connection.connect());

    io.signalThreadShouldExit(); // a stop under way
    ASSERT_TRUE (io.connect());
    pumpMessagesFor (50);
    EXPECT_TRUE (io.isThreadRunning());

    auto version = makeVersionQuery (3);
    io.sendRequest (version.get());
    ASSERT_TRUE (waitUntilDone (*version, answerWaitMs));
    EXPECT_EQ (version->getState(), SysExRequest::State::complete);
}

TEST_F (MidiProcessingTest, Disconnect_HandsEveryHeldRequestBackFailed)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    connection.unit().addFault ({ Fault::silence, SYSEX_QUERY_VERSION, 1 });
    ASSERT_TRUE (connection.connect());

    auto onTheWire = makeVersionQuery (3);
    auto queued = makeVersionQuery (3);
    io.sendRequest (onTheWire.get());
    io.sendRequest (queued.get());
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return connection.unit().countReceivedFrames (SYSEX_QUERY_VERSION) == 1; },
                                    answerWaitMs));

    EXPECT_TRUE (io.disconnect());
    EXPECT_FALSE (onTheWire->isBusy());
    EXPECT_FALSE (queued->isBusy());
    EXPECT_EQ (onTheWire->getState(), SysExRequest::State::timedOut);
    EXPECT_EQ (queued->getState(), SysExRequest::State::timedOut);
    EXPECT_FALSE (io.hasPendingRequests());
}

TEST_F (MidiProcessingTest, VanishedPort_ReadsAsDisconnectedAtTheNextPortWatch)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    EmulatedConnection connection (io, 3, Transport::pseudoTerminal);
    connection.unit().addFault ({ Fault::vanish, SYSEX_QUERY_VERSION, 1 });
    ASSERT_TRUE (connection.connect());

    auto version = makeVersionQuery (3, shortTimeoutMs);
    io.sendRequest (version.get());
    ASSERT_TRUE (waitUntilDone (*version, answerWaitMs));
    EXPECT_EQ (version->getState(), SysExRequest::State::timedOut);

    // The serial link has ended and the next listing drops the port; the
    // port watch notices either.
    constexpr int listingAndWatchMs = MidiProcessing::rescanIntervalMs + MidiProcessing::portCheckIntervalMs + 500;
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! io.isConnected(); },
                                    listingAndWatchMs));
}

TEST_F (MidiProcessingTest, UnpluggedAndReplugged_ReadsAsDisconnectedThenReconnects)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    ASSERT_TRUE (connection.connect());

    // A listing, then a port watch, each way round.
    constexpr int listingAndWatchMs = MidiProcessing::rescanIntervalMs + MidiProcessing::portCheckIntervalMs + 1000;
    connection.setListed (false);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! io.isConnected(); },
                                    listingAndWatchMs));

    connection.setListed (true);
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return io.isConnected(); },
                                    2 * listingAndWatchMs));

    auto version = makeVersionQuery (3);
    io.sendRequest (version.get());
    ASSERT_TRUE (waitUntilDone (*version, answerWaitMs));
    EXPECT_EQ (version->getState(), SysExRequest::State::complete);
}

// A multi-message answer keeps its request alive while each part comes within
// the time-out of the one before, and completes it exactly at its last part.
// The I/O object and the unit share a clock that the test moves, so a part
// falls due, and the time-out runs, only when the test says.
TEST_F (MidiProcessingTest, MultiMessageAnswer_LivesPartByPartAndCompletesAtItsEnd)
{
    constexpr int parts = 5; // start, three names, end
    struct PacingCase
    {
        int partGapMs;
        SysExRequest::State expectedState;
        int expectedReplies;
    };
    const PacingCase cases[] = {
        { shortTimeoutMs * 2 / 3, SysExRequest::State::complete, parts },
        { shortTimeoutMs * 2, SysExRequest::State::timedOut, 0 },
    };

    for (const auto& pacing : cases)
    {
        std::atomic<juce::uint32> clockMs { 1000 };
        const auto clock = [&clockMs]
        { return clockMs.load(); };
        SysExRequest names; // outlives the I/O object that borrows it
        MidiProcessing caseIO;
        caseIO.setClock (clock);
        EmulatedConnection connection (caseIO, 3, Transport::inMemory);
        connection.unit().setClock (clock);
        connection.unit().addFault ({ Fault::pacedParts, SYSEX_CABNAME, 1, 0, pacing.partGapMs });
        ASSERT_TRUE (connection.connect());

        ASSERT_TRUE (buildGetCabName (names, allCabNamesSlot, 3));
        names.setTimeout (shortTimeoutMs);
        caseIO.sendRequest (&names);
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return connection.unit().countReceivedFrames (SYSEX_CABNAME) == 1; },
                                        answerWaitMs));

        if (pacing.expectedState == SysExRequest::State::complete)
        {
            for (int part = 1; part <= parts; ++part)
            {
                clockMs += static_cast<juce::uint32> (pacing.partGapMs);
                ASSERT_TRUE (pumpMessagesUntil ([&]
                                                { return names.getNumReplies() == part; },
                                                answerWaitMs))
                    << "part " << part;
                if (part < parts)
                {
                    EXPECT_EQ (names.getRawState(), SysExRequest::State::pending) << "after part " << part;
                }
            }
        }
        else
        {
            // The time-out has run out well before the first part falls due.
            clockMs += static_cast<juce::uint32> (shortTimeoutMs + 1);
        }

        ASSERT_TRUE (waitUntilDone (names, answerWaitMs));
        EXPECT_EQ (names.getState(), pacing.expectedState) << pacing.partGapMs;
        EXPECT_EQ (names.getNumReplies(), pacing.expectedReplies) << pacing.partGapMs;

        if (pacing.expectedState == SysExRequest::State::complete)
        {
            juce::MidiMessage reply;
            CabNameRecord record;
            ASSERT_TRUE (names.getReply (reply, 2));
            ASSERT_TRUE (parseCabName (reply, record));
            EXPECT_EQ (record.slot, 1);
            EXPECT_EQ (record.name, "Emulated Cab 2");
        }
    }
}

TEST_F (MidiProcessingTest, RequestExpectingNoAnswer_CompletesOnceSent)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    connection.unit().addFault ({ Fault::silence, SYSEX_QUERY_VERSION, 1 });
    ASSERT_TRUE (connection.connect());

    auto version = makeVersionQuery (3);
    version->setExpectedReplies (0);
    io.sendRequest (version.get());
    ASSERT_TRUE (waitUntilDone (*version, answerWaitMs));
    EXPECT_EQ (version->getState(), SysExRequest::State::complete);
    EXPECT_EQ (version->getNumReplies(), 0);
    EXPECT_NE (version->getSentTime(), 0u);
}

// The listing runs on a clock that the test moves, so "at once" and "2001 ms
// later" are exact, however slowly the timer comes round.
TEST_F (MidiProcessingTest, PortListing_RunsAtTheFirstTickThenAtMostEvery2001Ms)
{
    juce::uint32 clockMs = 1000;
    io.setClock ([&clockMs]
                 { return clockMs; });
    std::vector<juce::uint32> listingTimes;
    io.setMidiDeviceLister ({ []
                              { return juce::Array<juce::MidiDeviceInfo>(); },
                              []
                              { return juce::Array<juce::MidiDeviceInfo>(); } });
    io.setSerialPortLister ([&]
                            {
        listingTimes.push_back (clockMs);
        return std::vector<serial::SerialPortInfo>(); });
    io.enableSerialPortScan();

    // At once: before any time has passed.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return listingTimes.size() == 1; },
                                    answerWaitMs));
    EXPECT_EQ (listingTimes[0], 1000u);

    // A listing period to the millisecond is not yet more than one: a few
    // timer ticks go by without a listing.
    clockMs += MidiProcessing::rescanIntervalMs;
    pumpMessagesFor (4 * MidiProcessing::rescanTimerMs);
    EXPECT_EQ (listingTimes.size(), 1u);

    clockMs += 1;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return listingTimes.size() == 2; },
                                    answerWaitMs));
    EXPECT_EQ (listingTimes[1] - listingTimes[0], static_cast<juce::uint32> (MidiProcessing::rescanIntervalMs + 1));
    io.setSerialPortLister ({});
    io.setClock ({});
}
} // namespace
