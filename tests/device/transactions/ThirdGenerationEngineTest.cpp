// The transaction engine with a third-generation unit (models 16 and 17):
// Refresh Cab Names and Load Preset run their job in the worker thread while
// the engine ticks, Set Multiple Params sends the cab selections as packets.

#include "device/protocol/SysExFunction.h"
#include "device/protocol/V3Packet.h"
#include "device/transactions/V3CabBanks.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <set>

namespace
{
using Transport = EmulatedConnection::Transport;

constexpr int ampleTimeoutMs = 2000;
// The worker reads thousands of names while the engine ticks.
constexpr int jobWaitMs = 120000;

class ThirdGenerationEngine : public ::testing::TestWithParam<int>
{
protected:
    EngineRig& makeRig (int model)
    {
        rig = std::make_unique<EngineRig> (model, Transport::inMemory, ampleTimeoutMs);
        EXPECT_TRUE (rig->isLinked());
        EXPECT_TRUE (rig->identify());
        return *rig;
    }

    VortanEmulatorV3& unit() { return *rig->unit().v3(); }

    // Ticks every 10 ms, as the main window does, while the worker runs on
    // its own; collects the texts the progress bar showed.
    bool runWhileWorking (std::set<juce::String>* shownTexts = nullptr)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + jobWaitMs;
        while (rig->comm.isBusy())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            rig->tickOnly();
            pumpMessagesFor (EngineRig::tickMs);
            if (shownTexts != nullptr && rig->recorder.progressVisible)
                shownTexts->insert (rig->recorder.progressText);
        }
        return true;
    }

    bool loadPreset()
    {
        return rig->comm.startLoadPreset() && runWhileWorking()
               && rig->comm.getTransaction (TransactionId::loadPresetV3).getResult() == TransactionResult::done;
    }

    std::vector<V3Packet> packetsOfOpcode (int opcode) const
    {
        std::vector<V3Packet> packets;
        for (auto& frame : rig->unit().getReceivedFrames())
        {
            V3Packet packet;
            if (decodeV3Packet (SysExView (frame.data(), static_cast<int> (frame.size())), packet) && packet.opcode == opcode)
                packets.push_back (packet);
        }
        return packets;
    }

    std::unique_ptr<EngineRig> rig;
};

float valueOf (const V3Packet& packet)
{
    float value = 0.0f;
    std::memcpy (&value, &packet.value, sizeof (value));
    return value;
}

//==============================================================================
// The names of every bank land in the engine's lists at their own positions;
// the user list, the scratchpad list and the slot labels read them back.
TEST_P (ThirdGenerationEngine, RefreshCabNamesFillsTheListsFromEveryBank)
{
    const int model = GetParam();
    auto& r = makeRig (model);
    unit().setCabName (2048 + 5, "My Cab", 1);
    unit().setCabName (3072, "Third Bank First", 0);

    std::set<juce::String> shown;
    ASSERT_TRUE (r.comm.startRefreshCabNames());
    ASSERT_TRUE (runWhileWorking (&shown));
    EXPECT_EQ (r.comm.getTransaction (TransactionId::refreshCabNamesV3).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events.back(), commEventRefreshCabNamesEnd);
    EXPECT_TRUE (std::any_of (shown.begin(), shown.end(), [] (const juce::String& text)
                              { return text.startsWith ("Reading cabinet names (Factory 1, slot "); }))
        << "the progress bar shows the worker's status";

    const auto& data = r.comm.getDeviceData();
    EXPECT_EQ (data.cabList.size(), model == 16 ? 4285 : 3261);
    EXPECT_EQ (data.scratchpadList.size(), 16);

    juce::StringArray names;
    juce::Array<juce::int16> slots;
    juce::Array<juce::uint8> flags;
    r.comm.getUserCabList (names, slots, flags);
    ASSERT_EQ (names.size(), model == 16 ? 2048 : 1024);
    EXPECT_EQ (names[5], "My Cab");
    EXPECT_EQ (slots[5], 5);
    EXPECT_EQ (flags[5], 1);

    names.clear();
    slots.clear();
    flags.clear();
    r.comm.getScratchpadCabList (names, slots, flags);
    ASSERT_EQ (names.size(), 16);
    EXPECT_EQ (names[15], VortanEmulatorV3::generatedName (model == 16 ? 5135 : 4111));

    // Bank 3 is the second user bank of model 16 and the legacy bank of model 17.
    juce::String name, label;
    ASSERT_TRUE (r.comm.formatV3CabSlotLabel (3, 0, name, label));
    EXPECT_EQ (label, model == 16 ? "U2.0001" : "L.0001");
    EXPECT_EQ (name, "Third Bank First");
}

// Hardware Mute on the third generation is one set-parameter packet to the
// output switch, block 1 parameter 114, carrying the mute step's flag (0):
// no older unit's mute message goes out, and the unit's output is off.
TEST_P (ThirdGenerationEngine, HardwareMuteIsOneParameterPacket)
{
    auto& r = makeRig (GetParam());
    r.recorder.events.clear();
    ASSERT_FALSE (unit().isMuted());

    ASSERT_TRUE (r.comm.startHardwareMute());
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (r.comm.getTransaction (TransactionId::hardwareMute).getResult(), TransactionResult::done);
    EXPECT_EQ (r.recorder.events, (std::vector<int> { commEventHardwareMuteBegin, commEventHardwareMuteEnd }));
    EXPECT_TRUE (r.recorder.alerts.empty());

    const auto packets = packetsOfOpcode (V3Opcode::setParameter);
    ASSERT_EQ (packets.size(), 1u);
    EXPECT_EQ (packets[0].selectorA, 1);
    EXPECT_EQ (packets[0].selectorB, 114);
    EXPECT_EQ (valueOf (packets[0]), 0.0f);
    EXPECT_EQ (r.unit().countReceivedFrames (SYSEX_MUTE), 0);
    EXPECT_TRUE (unit().isMuted());
}

INSTANTIATE_TEST_SUITE_P (Models, ThirdGenerationEngine, ::testing::Values (16, 17));

//==============================================================================
class ThirdGenerationPreset : public ThirdGenerationEngine
{
};

TEST_F (ThirdGenerationPreset, LoadPresetKeepsNumberNameAndCabLocations)
{
    auto& r = makeRig (16);
    unit().setPresetNumber (7.0f);
    ASSERT_TRUE (loadPreset());
    EXPECT_EQ (r.recorder.events.back(), commEventLoadPresetEnd);

    juce::uint16 number = 0, second = 0;
    ASSERT_TRUE (r.comm.getCurrentPresetNumber (number, second));
    EXPECT_EQ (number, 1 + 7) << "the preset's own offset plus the reported number";
    EXPECT_EQ (second, 2);
    juce::String name;
    r.comm.getPresetName (name);
    EXPECT_EQ (name, "Emulated Preset");

    CabEasySetupInfo info;
    EXPECT_TRUE (info.dontShowAgain);
    info.dontShowAgain = false;
    ASSERT_TRUE (r.comm.getPresetCabInfo (info));
    EXPECT_FALSE (info.dontShowAgain) << "the dialog's flag, never the engine's";
    const char* expected[] = { "F1.0001: ", "F2.0004: ", "U1.0007: ", "U2.0010: " };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (info.label[i], "Cab 1: B-" + juce::String (i + 1));
        EXPECT_EQ (info.currentCab[i], expected[i]);
    }
}

// The preset's name field as the unit sends it: UTF-8, else an eight-bit code,
// up to its first zero or its 32 bytes; a name that starts with no printable
// character is none.
TEST_F (ThirdGenerationPreset, PresetNameReadsAsUtf8OrElseAnEightBitCode)
{
    const auto field = [] (const auto& literal)
    { return juce::MemoryBlock (literal, sizeof (literal) - 1); };
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* expectedUtf8;
    } cases[] = {
        { "UTF-8", field ("Caf\xc3\xa9 \xe2\x82\xac"), "Caf\xc3\xa9 \xe2\x82\xac" },
        { "a lone 0xFF", field ("Room \xff"), "Room \xc3\xbf" },
        { "an overlong slash", field ("A\xc0\xaf"
                                      "B"),
          "A\xc3\x80\xc2\xaf"
          "B" },
        { "32 bytes that end inside a character", field ("Thirty-two bytes of a name....\xe2\x82"), "Thirty-two bytes of a name....\xc3\xa2\xe2\x80\x9a" },
        { "bytes after the first zero", field ("Big\0\xff\xff"), "Big" },
        { "a first character that is not printable", field ("\x07Room"), "" },
    };

    ASSERT_EQ (cases[3].bytes.getSize(), 32u);

    auto& r = makeRig (16);
    for (const auto& c : cases)
    {
        unit().setPresetNameBytes (c.bytes);
        ASSERT_TRUE (loadPreset()) << c.what;
        juce::String name;
        r.comm.getPresetName (name);
        EXPECT_EQ (name, juce::String (juce::CharPointer_UTF8 (c.expectedUtf8))) << c.what;
    }
}

// A preset the worker could not read fails Load Preset with its alert and
// leaves no preset behind.
TEST_F (ThirdGenerationPreset, UnreadablePresetFailsLoadPreset)
{
    auto& r = makeRig (17);
    unit().setPresetNumber (std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (r.comm.startLoadPreset());
    ASSERT_TRUE (runWhileWorking());

    EXPECT_EQ (r.comm.getTransaction (TransactionId::loadPresetV3).getResult(), TransactionResult::failed);
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].message, "Tavrin 3 was unable to complete the following communication request: Load Preset : get_v3_patch_data");
    EXPECT_EQ (r.recorder.events.back(), commEventFailed);

    CabEasySetupInfo info;
    EXPECT_FALSE (r.comm.getPresetCabInfo (info));
    EXPECT_FALSE (r.comm.setV3CabSelections (info)) << "no cab block to send selections to";
}

// Each chosen scratchpad becomes two packets to the preset's cab block: the
// bank parameter to the scratchpad bank (5 on model 16, 4 on model 17) and
// the slot parameter to the scratchpad; model 17 has only two locations.
TEST_F (ThirdGenerationPreset, CabSelectionsGoOutAsParameterPackets)
{
    struct Case
    {
        int model;
        std::vector<std::pair<int, int>> expected; // parameter and value of each packet
    };
    const Case cases[] = {
        { 16, { { 0, 5 }, { 4, 3 }, { 2, 5 }, { 6, 15 } } },
        { 17, { { 0, 4 }, { 4, 3 } } },
    };

    for (const auto& c : cases)
    {
        auto& r = makeRig (c.model);
        CabEasySetupInfo info;
        EXPECT_FALSE (r.comm.setV3CabSelections (info)) << "no preset read yet";
        ASSERT_TRUE (loadPreset());

        info.used[0] = info.used[2] = info.used[3] = true;
        info.choice[0] = 3;
        info.choice[2] = 15;
        info.choice[3] = 16; // past the scratchpads
        ASSERT_TRUE (r.comm.setV3CabSelections (info)) << c.model;
        ASSERT_TRUE (runWhileWorking());
        EXPECT_EQ (r.comm.getTransaction (TransactionId::setMultipleParamsV3).getResult(), TransactionResult::done);

        const auto packets = packetsOfOpcode (9);
        ASSERT_EQ (packets.size(), c.expected.size()) << c.model;
        for (size_t i = 0; i < packets.size(); ++i)
        {
            EXPECT_EQ (packets[i].selectorA, 62);
            EXPECT_EQ (packets[i].selectorB, c.expected[i].first) << c.model << " packet " << i;
            EXPECT_EQ (valueOf (packets[i]), static_cast<float> (c.expected[i].second)) << c.model << " packet " << i;
        }

        ASSERT_TRUE (loadPreset());
        ASSERT_TRUE (r.comm.getPresetCabInfo (info));
        EXPECT_EQ (info.currentCab[0], "S.0004: ") << "the unit took the selection";
    }
}

// Refresh Cab Names cut short by a lost link leaves its worker reading names;
// Load Preset then stops that worker instead of taking its names for a
// preset, and reads the preset with a worker of its own.
TEST_F (ThirdGenerationPreset, LoadPresetNeverTakesALeftOverCabNameJob)
{
    auto& r = makeRig (17);
    ASSERT_TRUE (r.comm.startRefreshCabNames());
    for (int i = 0; i < 5; ++i)
    {
        r.tickOnly();
        pumpMessagesFor (EngineRig::tickMs);
    }
    r.comm.processTransactions (true);
    EXPECT_EQ (r.comm.getTransaction (TransactionId::refreshCabNamesV3).getResult(), TransactionResult::aborted);
    EXPECT_TRUE (r.comm.getDeviceData().cabList.isEmpty());

    unit().setPresetNumber (12.0f);
    ASSERT_TRUE (loadPreset());
    const auto opcodes = unit().getOpcodes();
    ASSERT_GE (opcodes.size(), 3u);
    EXPECT_EQ (std::vector<int> (opcodes.end() - 3, opcodes.end()), (std::vector<int> { 26, 46, 1 }));
    EXPECT_LT (opcodes.size(), 3277u) << "the cab-name job was stopped";

    juce::uint16 number = 0, second = 0;
    ASSERT_TRUE (r.comm.getCurrentPresetNumber (number, second));
    EXPECT_EQ (number, 1 + 12);
    EXPECT_TRUE (r.comm.getDeviceData().cabList.isEmpty());
}

//==============================================================================
// Refresh Cab Names cut short by a lost link while its job waits on a slot the
// unit does not answer: the I/O thread stops, or the unit's port leaves the
// listing while the thread runs. The cut run reports no names; once the link
// is back, the next run asks the unit for every address afresh instead of
// harvesting what the cut job left behind. The I/O object's clock stands
// still unless the test moves it, so the silent slot cannot time out.
class RefreshAfterLinkLoss : public ThirdGenerationEngine
{
protected:
    // The rig reads the clock below until it is gone.
    ~RefreshAfterLinkLoss() override { rig.reset(); }

    void cutAndRestore (bool portGone)
    {
        auto& r = *rig;
        if (portGone)
        {
            r.link.setListed (false);
            ioClockMs += MidiProcessing::rescanIntervalMs + 1;
        }
        else
        {
            r.io.stopIO();
        }
        ASSERT_TRUE (runWhileWorking());

        EXPECT_EQ (r.comm.getTransaction (TransactionId::refreshCabNamesV3).getResult(), TransactionResult::aborted);
        EXPECT_EQ (std::count (r.recorder.events.begin(), r.recorder.events.end(), commEventRefreshCabNamesEnd), 0) << "no names reported as read";
        EXPECT_TRUE (r.comm.getDeviceData().cabList.isEmpty());

        if (portGone)
        {
            r.link.setListed (true);
            ioClockMs += MidiProcessing::rescanIntervalMs + 1;
            ASSERT_TRUE (pumpMessagesUntil ([&r]
                                            { return r.io.isConnected(); },
                                            linkWatchMs));
        }
        else
        {
            ASSERT_TRUE (r.link.connect());
        }

        // The request the cut left on the wire leaves it at its time-out, and
        // the pause after it ends one time-out later.
        ioClockMs += V3CommThread::requestTimeoutMs + 1;
        ASSERT_TRUE (pumpMessagesUntil ([&r]
                                        { return ! r.io.hasPendingRequests(); },
                                        linkWatchMs));
        ioClockMs += V3CommThread::requestTimeoutMs + 1;
    }

    static constexpr int linkWatchMs = 2 * (MidiProcessing::portCheckIntervalMs + 1000);
    std::atomic<juce::uint32> ioClockMs { 1000 };
};

TEST_F (RefreshAfterLinkLoss, NextRunAsksEveryAddressAgain)
{
    constexpr int silentAddress = 20;
    for (const bool portGone : { false, true })
    {
        rig = std::make_unique<EngineRig> (16, Transport::inMemory, ampleTimeoutMs, [this]
                                           { return ioClockMs.load(); });
        auto& r = *rig;
        ASSERT_TRUE (r.isLinked());
        ASSERT_TRUE (r.identify());
        unit().setCabName (2048 + 9, "Kept", 1);
        unit().silenceAddress (silentAddress);

        ASSERT_TRUE (r.comm.startRefreshCabNames());
        const auto deadline = juce::Time::getMillisecondCounter() + jobWaitMs;
        while (unit().getCabNameAddresses().size() <= static_cast<size_t> (silentAddress) && juce::Time::getMillisecondCounter() < deadline)
        {
            r.tickOnly();
            pumpMessagesFor (EngineRig::tickMs);
        }
        ASSERT_EQ (unit().getCabNameAddresses().back(), silentAddress);

        cutAndRestore (portGone);
        unit().silenceAddress (silentAddress, false);
        const auto askedBefore = unit().getCabNameAddresses().size();
        r.recorder.events.clear();

        ASSERT_TRUE (r.comm.startRefreshCabNames());
        ASSERT_TRUE (runWhileWorking());
        EXPECT_EQ (r.comm.getTransaction (TransactionId::refreshCabNamesV3).getResult(), TransactionResult::done) << portGone;
        EXPECT_EQ (r.recorder.events.back(), commEventRefreshCabNamesEnd);

        std::vector<int> every;
        for (int bank = 0; bank < V3CabBanks::getNumBanks (16); ++bank)
            for (int slot = 0; slot < V3CabBanks::getBank (16, bank)->slots; ++slot)
                every.push_back (V3CabBanks::addressOf (bank, slot));
        const auto asked = unit().getCabNameAddresses();
        EXPECT_EQ (std::vector<int> (asked.begin() + static_cast<std::ptrdiff_t> (askedBefore), asked.end()), every) << portGone;
        const auto& data = r.comm.getDeviceData();
        EXPECT_EQ (data.cabList.size() + data.scratchpadList.size(), static_cast<int> (every.size()));
        EXPECT_EQ (data.cabList[silentAddress].name, VortanEmulatorV3::generatedName (silentAddress));

        juce::StringArray names;
        juce::Array<juce::int16> slots;
        juce::Array<juce::uint8> flags;
        r.comm.getUserCabList (names, slots, flags);
        ASSERT_EQ (names.size(), 2048) << portGone;
        EXPECT_EQ (names[9], "Kept");
        rig.reset();
    }
}

// The engine going away in the middle of a job stops and joins its worker
// before anything the worker uses is freed, without waiting out the request
// the worker waits on: the unit never answers it, and only its time-out, a
// minute away, would end it.
TEST_F (ThirdGenerationPreset, EngineDestroyedWhileTheWorkerRuns)
{
    constexpr int silentSlot = 20;
    constexpr int silentRequestTimeoutMs = 60000;
    rig = std::make_unique<EngineRig> (16, Transport::inMemory, silentRequestTimeoutMs);
    auto& r = *rig;
    ASSERT_TRUE (r.isLinked());
    ASSERT_TRUE (r.identify());
    unit().silenceAddress (V3CabBanks::addressOf (0, silentSlot - 1));

    ASSERT_TRUE (r.comm.startRefreshCabNames());
    const auto reachedSilentSlot = [&]
    {
        const auto asked = unit().getCabNameAddresses();
        return ! asked.empty() && asked.back() == V3CabBanks::addressOf (0, silentSlot - 1);
    };
    // The progress bar shows once the job has run a while on the engine clock.
    const auto deadline = juce::Time::getMillisecondCounter() + jobWaitMs;
    while (! (reachedSilentSlot() && r.recorder.progressVisible) && juce::Time::getMillisecondCounter() < deadline)
    {
        r.tickOnly();
        pumpMessagesFor (EngineRig::tickMs);
    }
    ASSERT_TRUE (reachedSilentSlot());
    ASSERT_TRUE (r.recorder.progressVisible);
    // A tick takes the text the worker set before it asked; the next one shows it.
    r.tickOnly();
    r.tickOnly();
    ASSERT_TRUE (r.comm.isBusy());
    EXPECT_EQ (r.recorder.progressText, "Reading cabinet names (Factory 1, slot " + juce::String (silentSlot) + ")...");

    const auto started = juce::Time::getMillisecondCounter();
    rig.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, static_cast<juce::uint32> (silentRequestTimeoutMs / 2));
}
} // namespace
