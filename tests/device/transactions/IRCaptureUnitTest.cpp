// IR capture against the emulated unit: what a capture brings back from each
// generation, dumps that arrive whole but hold no usable IR, a unit that goes
// away while the program polls for the capture, and the rules the unit holds
// every request to.

#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IRDataBlock.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Transport = EmulatedConnection::Transport;
using DumpFault = VortanEmulator::DumpFault;

constexpr int ampleTimeoutMs = 2000;
constexpr int shortTimeoutMs = 250;

/** The captured IR as the capture panel reads it from the engine: exactly
    8192 words, each a finite sample; empty when the dump holds no such IR. */
std::vector<double> capturedSamples (const TavrinCommunicator& comm)
{
    const auto& words = comm.getCaptureResult().rawDump.words;
    std::vector<double> samples ((size_t) rawIRNumSamples);
    if (words.getSize() != samples.size() * sizeof (juce::uint32))
        return {};
    std::vector<juce::uint32> raw (samples.size());
    words.copyTo (raw.data(), 0, words.getSize());
    if (! convertRawIRSamples (raw.data(), samples.data()))
        return {};
    if (! std::all_of (samples.begin(), samples.end(), [] (double s)
                       { return std::isfinite (s); }))
        return {};
    return samples;
}

std::vector<int> captureCommandsSent (VortanEmulator& unit)
{
    std::vector<int> commands;
    for (const auto& frame : unit.getReceivedFrames())
        if (frame.size() > 7 && frame[5] == SYSEX_CONTROL_IRCAP)
            commands.push_back (frame[6]);
    return commands;
}

struct CaptureRig
{
    explicit CaptureRig (int model, Transport transport = Transport::inMemory, int timeoutMs = ampleTimeoutMs)
        : rig (model, transport, timeoutMs)
    {
        EXPECT_TRUE (rig.isLinked());
    }

    bool capture()
    {
        if (! rig.identify())
            return false;
        rig.recorder.events.clear();
        return rig.comm.startIRCaptureCommand (captureCommandPerform, 0, 0, "Cab A", 0) && rig.runUntilIdle();
    }

    EngineRig rig;
};
} // namespace

TEST (IRCaptureUnit, ACaptureBringsBackTheRecordedIRAndTheModelsCabImage)
{
    const struct
    {
        int model;
        size_t cabImageBytes;
    } cases[] = { { 3, 10904 }, { 7, 10905 }, { 16, 10345 }, { 17, 10345 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        CaptureRig r (c.model);
        r.rig.unit().setCaptureScript (2);
        ASSERT_TRUE (r.capture());
        EXPECT_EQ (r.rig.comm.getTransaction (TransactionId::performIrCapture).getResult(), TransactionResult::done);
        EXPECT_EQ (r.rig.recorder.events, (std::vector<int> { 19, 20 }));
        EXPECT_TRUE (r.rig.recorder.alerts.empty());

        const auto samples = capturedSamples (r.rig.comm);
        const auto recorded = VortanEmulator::fixedRecordedIR();
        ASSERT_EQ (samples.size(), recorded.size());
        EXPECT_TRUE (std::equal (samples.begin(), samples.end(), recorded.begin()));
        EXPECT_GT (*std::max_element (samples.begin(), samples.begin() + 50), 0.5) << "a fixed IR, not silence";

        r.rig.comm.startIRCaptureCommand (captureCommandCabDump, 0, 0, {}, 0);
        ASSERT_TRUE (r.rig.runUntilIdle());
        EXPECT_EQ (r.rig.comm.getCapturedCabImage().getSize(), c.cabImageBytes);
        EXPECT_EQ (captureCommandsSent (r.rig.unit()), (std::vector<int> { 2, 6, 6, 6, 5, 4 }));
        EXPECT_TRUE (r.rig.recorder.alerts.empty());
    }
}

// A dump of the wrong length, with a NaN word or with a wrong check word
// reaches the program whole; none of them may give a capture to plot, save
// or send, and nothing goes to the unit's user cabs.
TEST (IRCaptureUnit, FaultyRawDumpsGiveNoCapture)
{
    const struct
    {
        DumpFault fault;
        const char* what;
    } cases[] = {
        { DumpFault::shortByOneWord, "8191 words" },
        { DumpFault::nanWord, "a NaN word" },
        { DumpFault::wrongCheckWord, "a wrong check word" },
    };
    for (const int model : { 7, 16 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (model) + ", " + c.what);
            CaptureRig r (model);
            r.rig.unit().setRawDumpFault (c.fault);
            ASSERT_TRUE (r.capture());
            EXPECT_TRUE (capturedSamples (r.rig.comm).empty());
            EXPECT_EQ (r.rig.unit().countReceivedFrames (SYSEX_CABIR_START), 0);
            EXPECT_TRUE (r.rig.unit().getCaptureLog().saved.empty());
        }
}

// The unit goes away at the second poll: the program waits in vain, learns
// that the link is down and ends the capture without its end event.
TEST (IRCaptureUnit, AUnitVanishingMidPollEndsTheCaptureWithoutItsEnd)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    CaptureRig r (7, Transport::pseudoTerminal, shortTimeoutMs);
    r.rig.unit().setCaptureScript (5, 2);
    ASSERT_TRUE (r.rig.identify());
    r.rig.recorder.events.clear();
    ASSERT_TRUE (r.rig.comm.startIRCaptureCommand (captureCommandPerform, 0, 0, "Cab A", 0));

    constexpr int listingAndWatchMs = MidiProcessing::rescanIntervalMs + MidiProcessing::portCheckIntervalMs + 1000;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        r.rig.tick();
                                        return ! r.rig.comm.isBusy() && r.rig.linkDown(); },
                                    listingAndWatchMs + 10 * shortTimeoutMs));
    EXPECT_TRUE (r.rig.unit().hasVanished());
    EXPECT_NE (r.rig.comm.getTransaction (TransactionId::performIrCapture).getResult(), TransactionResult::done);
    EXPECT_EQ (std::count (r.rig.recorder.events.begin(), r.rig.recorder.events.end(), 20), 0);
    EXPECT_EQ (captureCommandsSent (r.rig.unit()), (std::vector<int> { 2, 6, 6 })) << "nothing reaches a unit that went away";
}

// A user-cab write must name one of the unit's user cabs by its model's slot
// code; the unit reports what breaks the rule (here collected, not failed).
TEST (IRCaptureUnit, TheUnitRefusesSlotCodesThatNameNoUserCab)
{
    const struct
    {
        int model, userSlots, code;
        bool accepted;
    } cases[] = {
        { 17, 2048, 0xBFF, true }, // user cab 1024 of the compact unit's one bank
        { 17, 2048, 0x000, false }, // scratch pad 1
        { 17, 2048, 0xC00, false },
        { 16, 2048, 0xC00, true }, // User 2, slot 1
        { 16, 2048, 0xFFF, true },
        { 16, 100, 0xC32, false }, // beyond the second bank's 50
        { 16, 2048, 0x000, false },
        { 3, 100, 99, true },
        { 3, 100, 100, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " with " + juce::String (c.userSlots) + ", code " + juce::String::toHexString (c.code));
        CaptureRig r (c.model);
        r.rig.unit().setUserCabSlots (c.userSlots);
        r.rig.unit().setFailsOnViolation (false);
        ASSERT_TRUE (r.rig.identify());
        SystemInfo system;
        ASSERT_TRUE (r.rig.comm.getSystemInfo (system));
        EXPECT_EQ (system.userCabSlots, c.userSlots) << "the unit reports its slots";

        ASSERT_TRUE (r.rig.comm.startIRCaptureCommand (captureCommandSaveToSlot, 0, 0, "Cab A", (juce::uint16) c.code));
        ASSERT_TRUE (r.rig.runUntilIdle());
        EXPECT_EQ (r.rig.unit().getViolations().empty(), c.accepted);
    }
}

TEST (IRCaptureUnit, TheUnitRefusesCaptureNamesOutsidePrintableASCII)
{
    const struct
    {
        std::vector<uint8_t> name;
        bool accepted;
    } cases[] = {
        { { 'C', 'a', 'b', ' ', '~' }, true },
        { { 'C', 'a', 'b', 0x7F }, false },
        { { 'C', 0x1F, 'b' }, false },
        { { 'C', 0, 'b' }, false }, // text after the padding
    };
    for (const auto& c : cases)
    {
        VortanEmulator unit (7);
        unit.setFailsOnViolation (false);
        std::vector<uint8_t> payload { 0, 0 };
        payload.insert (payload.end(), c.name.begin(), c.name.end());
        payload.resize (2 + irCaptureNameLength, 0);
        juce::MidiMessage message;
        buildSysExMessage (message, SYSEX_SET_IRCAP_NAME, payload.data(), (int) payload.size(), 7);
        unit.receiveBytes (message.getRawData(), (size_t) message.getRawDataSize());
        EXPECT_EQ (unit.getViolations().empty(), c.accepted) << juce::String::toHexString (c.name.data(), (int) c.name.size());
    }
}
