// The third-generation worker against the emulated unit of model 16 or 17,
// over the in-memory port: every request crosses the real I/O thread, the
// serial thread, its framing and the reply matchers.

#include "device/transactions/V3CommThread.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExFunction.h"
#include "device/transactions/V3CabBanks.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
using Mode = V3CommThread::Mode;
using Outcome = V3CommThread::Outcome;

// Far longer than any job here takes on a loaded machine.
constexpr int jobWaitMs = 120000;

DeviceInfo infoFor (int model)
{
    DeviceInfo info;
    info.modelByte = static_cast<juce::uint8> (model);
    return info;
}

bool waitForJob (const V3CommThread& worker)
{
    const auto deadline = juce::Time::getMillisecondCounter() + jobWaitMs;
    while (worker.isThreadRunning())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

class V3CommThreadTest : public ::testing::Test
{
protected:
    void connect (int model)
    {
        link = std::make_unique<EmulatedConnection> (io, model, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (link->connect());
        worker = std::make_unique<V3CommThread> (infoFor (model), [this]
                                                 { return &io; });
    }

    VortanEmulatorV3& unit() { return *link->unit().v3(); }

    void runJob (Mode mode, int argument)
    {
        ASSERT_TRUE (worker->startJob (mode, argument));
        ASSERT_TRUE (waitForJob (*worker));
    }

    juce::Array<V3CommThread::CabName> names (int first, int count) const
    {
        juce::Array<V3CommThread::CabName> out;
        worker->getCabNames (out, first, count);
        return out;
    }

    /** Starts a job that reads every bank of a unit that never answers the
        name at silentAddress, on an I/O clock that stands still, so that only
        a stop can end the job; returns once that name has been asked. */
    void runUntilSilentSlot (int model, int silentAddress)
    {
        io.setClock ([this]
                     { return clockMs.load(); });
        connect (model);
        unit().silenceAddress (silentAddress);
        ASSERT_TRUE (worker->startJob (Mode::cabNames, V3CommThread::allBanks));
        ASSERT_TRUE (pumpMessagesUntil ([this, silentAddress]
                                        {
                                            const auto asked = unit().getCabNameAddresses();
                                            return ! asked.empty() && asked.back() == silentAddress; },
                                        jobWaitMs));
    }

    /** The unanswered request leaves the wire at its time-out, and the pause
        after it ends one time-out later; then a new worker reads the
        scratchpad bank of the model. */
    void expectTheLinkToAnswerAgain (int model, int scratchpadBank)
    {
        clockMs += V3CommThread::requestTimeoutMs + 1;
        ASSERT_TRUE (pumpMessagesUntil ([this]
                                        { return ! io.hasPendingRequests() && io.getNumParkedRequests() == 0; },
                                        jobWaitMs));
        clockMs += V3CommThread::requestTimeoutMs + 1;

        V3CommThread next (infoFor (model), [this]
                           { return &io; });
        ASSERT_TRUE (next.startJob (Mode::cabNames, scratchpadBank));
        ASSERT_TRUE (waitForJob (next));
        EXPECT_EQ (next.getOutcome(), Outcome::succeeded);
        juce::Array<V3CommThread::CabName> scratchpads;
        ASSERT_TRUE (next.getCabNames (scratchpads, 0, 16));
        EXPECT_EQ (scratchpads[15].name, VortanEmulatorV3::generatedName (V3CabBanks::addressOf (scratchpadBank, 15)));
    }

    /** The I/O object's clock, when a test sets it: moved by the test alone.
        Outlives the I/O object. */
    std::atomic<juce::uint32> clockMs { 1000 };
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    std::unique_ptr<EmulatedConnection> link;
    std::unique_ptr<V3CommThread> worker;
};

class V3CommThreadAllBanks : public V3CommThreadTest, public ::testing::WithParamInterface<int>
{
};

//==============================================================================
// While slot k is asked for, the status text names slot k; names arrive in
// slot order with their flags, and the status text is empty once the job ends.
// Model 16 has two user banks, model 17 one; an older unit has no banks at all.
TEST (V3CabBanks, BanksOfEachModel)
{
    const std::pair<int, std::vector<juce::String>> models[] = {
        { 16, { "Factory 1", "Factory 2", "User 1", "User 2", "Legacy", "Scratchpad" } },
        { 17, { "Factory 1", "Factory 2", "User", "Legacy", "Scratchpad" } },
        { 8, {} },
        { 3, {} },
        { 18, {} },
    };

    for (const auto& [model, names] : models)
    {
        ASSERT_EQ (V3CabBanks::getNumBanks (model), (int) names.size()) << model;
        for (int i = 0; i < (int) names.size(); ++i)
            EXPECT_EQ (juce::String (V3CabBanks::getBank (model, i)->name), names[(size_t) i]) << model;
    }
}

TEST_F (V3CommThreadTest, Model16Scratchpad_AsksSixteenAddressesAndShowsEachSlot)
{
    connect (16);
    std::vector<std::pair<int, juce::String>> seen;
    unit().onCabNameRequest ([this, &seen] (int address)
                             { seen.emplace_back (address, worker->getStatusText()); });

    runJob (Mode::cabNames, 5);

    ASSERT_EQ (seen.size(), 16u);
    for (int slot = 0; slot < 16; ++slot)
    {
        EXPECT_EQ (seen[static_cast<size_t> (slot)].first, 5120 + slot);
        EXPECT_EQ (seen[static_cast<size_t> (slot)].second, "Reading cabinet names (Scratchpad, slot " + juce::String (slot + 1) + ")...");
    }

    const auto list = names (0, 16);
    ASSERT_EQ (list.size(), 16);
    for (int slot = 0; slot < 16; ++slot)
    {
        EXPECT_EQ (list[slot].name, VortanEmulatorV3::generatedName (5120 + slot));
        EXPECT_EQ (list[slot].value, VortanEmulatorV3::generatedFlag (5120 + slot));
    }
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);
    EXPECT_TRUE (worker->getStatusText().isEmpty());
    EXPECT_TRUE (names (1, 16).isEmpty()) << "a range past the last name hands over nothing";
}

TEST_F (V3CommThreadTest, Model17HasNoSixthBank_NoRequestsAndNoNames)
{
    connect (17);
    runJob (Mode::cabNames, 5);

    EXPECT_TRUE (unit().getOpcodes().empty());
    EXPECT_TRUE (names (0, 0).isEmpty());
    EXPECT_FALSE (worker->getCabNames (*std::make_unique<juce::Array<V3CommThread::CabName>>(), 0, 1));
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);
}

// Every bank of the model, one request per slot; the engine's lists get every
// name at its own position with the slot numbers the engine uses.
TEST_P (V3CommThreadAllBanks, AllBanks_EveryNameAtItsAddress)
{
    const int model = GetParam();
    connect (model);
    runJob (Mode::cabNames, V3CommThread::allBanks);

    const auto total = model == 16 ? 4301 : 3277;
    EXPECT_EQ (static_cast<int> (unit().getCabNameAddresses().size()), total);
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);

    juce::Array<CabNameRecord> cabList, scratchpads;
    ASSERT_TRUE (V3CabBanks::collectCabNames (*worker, model, cabList, scratchpads));
    ASSERT_EQ (cabList.size(), total - 16);
    ASSERT_EQ (scratchpads.size(), 16);

    int position = 0;
    for (int bankIndex = 0; bankIndex < V3CabBanks::getNumBanks (model); ++bankIndex)
    {
        const auto* bank = V3CabBanks::getBank (model, bankIndex);
        const bool isScratchpad = bankIndex == V3CabBanks::getScratchpadBank (model);
        for (int slot = 0; slot < bank->slots; ++slot)
        {
            const auto& record = isScratchpad ? scratchpads.getReference (slot) : cabList.getReference (position++);
            const auto address = V3CabBanks::addressOf (bankIndex, slot);
            ASSERT_EQ (record.name, VortanEmulatorV3::generatedName (address)) << "bank " << bankIndex << " slot " << slot;
            ASSERT_EQ (record.flag, VortanEmulatorV3::generatedFlag (address));
            ASSERT_EQ (record.slot, bank->firstSlotNumber + slot);
        }
    }
    EXPECT_EQ (cabList[1024].slot, 1024) << "the second factory bank continues the first";
    EXPECT_EQ (cabList[2048].slot, 0) << "the user cabs count from 0";
}

INSTANTIATE_TEST_SUITE_P (ThirdGeneration, V3CommThreadAllBanks, ::testing::Values (16, 17));

// A slot that stays silent, one answered with an error status and one without
// a name each keep an empty entry at their own position with a cleared flag;
// every other name stays at its address.
TEST_F (V3CommThreadTest, FailedSlots_KeepEmptyEntriesAtTheirOwnAddress)
{
    connect (16);
    unit().silenceAddress (5123);
    unit().failAddress (5125, 4);
    unit().setCabName (5126, "Flagged", 1);
    unit().setEmptyCab (5127, 1);
    runJob (Mode::cabNames, 5);

    juce::StringArray expectedNames;
    juce::Array<juce::uint32> expectedFlags;
    for (int address = 5120; address < 5136; ++address)
    {
        expectedNames.add (VortanEmulatorV3::generatedName (address));
        expectedFlags.add (VortanEmulatorV3::generatedFlag (address));
    }
    for (int slot : { 3, 5, 7 })
    {
        expectedNames.set (slot, {});
        expectedFlags.set (slot, 0);
    }
    expectedNames.set (6, "Flagged");
    expectedFlags.set (6, 1);

    const auto list = names (0, 16);
    ASSERT_EQ (list.size(), 16);
    for (int slot = 0; slot < 16; ++slot)
    {
        EXPECT_EQ (list[slot].name, expectedNames[slot]) << "slot " << slot;
        EXPECT_EQ (list[slot].value, expectedFlags[slot]) << "slot " << slot;
    }
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);
}

//==============================================================================
TEST_F (V3CommThreadTest, PresetWithCabBlock_ReadsNumberDataDescriptionAndParameters)
{
    connect (16);
    unit().setPresetNumber (41.9f);
    unit().setCabSelection (2, 5, 11);
    runJob (Mode::presetData, 0);

    EXPECT_EQ (unit().getOpcodes(), (std::vector<int> { 26, 46, 1 }));
    EXPECT_EQ (link->unit().countReceivedFrames (SYSEX_GET_ALL_PARAMS), 1);
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);

    juce::uint8 preset[V3CommThread::presetDataBytes], block[V3CommThread::blockDataBytes];
    EffectParams params;
    juce::uint16 number = 0;
    ASSERT_TRUE (worker->getPresetData (preset, block, params, number));
    EXPECT_EQ (number, 41) << "the float is truncated toward zero";
    EXPECT_STREQ (reinterpret_cast<const char*> (preset + 16), "Emulated Preset");
    EXPECT_EQ (block[0] | (block[1] << 8), 62);
    EXPECT_EQ (params.blockId, 62);
    ASSERT_EQ (params.values.size(), 40);
    EXPECT_EQ (params.values[10 + 2], 5) << "channel B, cab 3's bank";
    EXPECT_EQ (params.values[10 + 4 + 2], 11) << "channel B, cab 3's slot";
}

TEST_F (V3CommThreadTest, PresetWithoutCabBlock_AsksOnlyNumberAndData)
{
    connect (17);
    unit().placeCabBlock (-1);
    runJob (Mode::presetData, 0);

    EXPECT_EQ (unit().getOpcodes(), (std::vector<int> { 26, 46 }));
    EXPECT_EQ (link->unit().countReceivedFrames (SYSEX_GET_ALL_PARAMS), 0);
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);

    juce::uint8 preset[V3CommThread::presetDataBytes], block[V3CommThread::blockDataBytes];
    EffectParams params;
    juce::uint16 number = 0;
    ASSERT_TRUE (worker->getPresetData (preset, block, params, number));
    EXPECT_EQ (params.blockId, 0);
    EXPECT_EQ (number, 7);
}

// A preset number the unit reports as NaN, infinite, negative or beyond 16
// bits is refused: the job fails and asks nothing more.
TEST_F (V3CommThreadTest, UnusablePresetNumber_FailsTheJob)
{
    connect (16);
    for (float reported : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.0f, 65536.0f })
    {
        unit().setPresetNumber (reported);
        const auto before = unit().getOpcodes().size();
        runJob (Mode::presetData, 0);

        EXPECT_EQ (worker->getOutcome(), Outcome::failed) << reported;
        EXPECT_EQ (unit().getOpcodes().size(), before + 1) << reported;

        juce::uint8 preset[V3CommThread::presetDataBytes], block[V3CommThread::blockDataBytes];
        EffectParams params;
        juce::uint16 number = 99;
        ASSERT_TRUE (worker->getPresetData (preset, block, params, number));
        EXPECT_EQ (number, 0);
    }
}

//==============================================================================
TEST_F (V3CommThreadTest, Upload_SendsBeginEightBlocksAndStore)
{
    connect (16);
    juce::MemoryBlock image (V3CommThread::uploadImageBytes);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = static_cast<char> ((i * 7 + i / 1024) & 0xFF);
    ASSERT_TRUE (worker->setUploadImage (image));

    runJob (Mode::uploadIR, 300);

    EXPECT_EQ (unit().getOpcodes(), (std::vector<int> { 71, 72, 72, 72, 72, 72, 72, 72, 72, 73 }));
    EXPECT_EQ (unit().getUploadedImage(), image);
    EXPECT_EQ (unit().getStoredSlot(), 300);
    EXPECT_EQ (worker->getOutcome(), Outcome::succeeded);
}

TEST_F (V3CommThreadTest, Upload_RefusesAShortImageOrASlotPastTheCabs)
{
    connect (16);
    struct Case
    {
        size_t bytes;
        int slot;
    };
    for (const auto& c : { Case { 8191, 0 }, Case { 8193, 0 }, Case { 8192, 6144 }, Case { 8192, -1 } })
    {
        ASSERT_TRUE (worker->setUploadImage (juce::MemoryBlock (c.bytes, true)));
        runJob (Mode::uploadIR, c.slot);
        EXPECT_EQ (worker->getOutcome(), Outcome::failed) << c.bytes << " bytes, slot " << c.slot;
    }
    EXPECT_TRUE (unit().getOpcodes().empty());
}

//==============================================================================
// A second start while a job runs is refused and the job goes on; a stop in
// the middle of a job ends it at once as cancelled, hands over no names of
// the bank it was reading, and leaves the I/O object fit for the next job.
// The unit never answers the 21st name and the I/O object's clock stands
// still, so only the stop can end the job.
TEST_F (V3CommThreadTest, StopWhileRunning_EndsTheJobCancelledAndLeavesTheLinkUsable)
{
    constexpr int silentAddress = 20;
    runUntilSilentSlot (17, silentAddress);
    EXPECT_FALSE (worker->startJob (Mode::presetData, 0));
    EXPECT_EQ (worker->getStatusText(), "Reading cabinet names (Factory 1, slot " + juce::String (silentAddress + 1) + ")...");

    const auto stopStarted = juce::Time::getMillisecondCounter();
    worker->signalThreadShouldExit();
    ASSERT_TRUE (worker->waitForThreadToExit (jobWaitMs));
    EXPECT_LT (juce::Time::getMillisecondCounter() - stopStarted, static_cast<juce::uint32> (jobWaitMs / 2));

    EXPECT_EQ (worker->getOutcome(), Outcome::cancelled);
    EXPECT_TRUE (names (0, 1024).isEmpty());
    EXPECT_EQ (unit().getCabNameAddresses().size(), static_cast<size_t> (silentAddress + 1));
    worker.reset();
    expectTheLinkToAnswerAgain (17, 4);
}

// Destroying a worker in the middle of a job stops it without waiting for
// the request it waits on (only the stop can end the job): the request
// stays on the wire, parked with the I/O object, until its time-out retires
// it; the link then answers the next job.
TEST_F (V3CommThreadTest, DestroyedWhileRunning_StopsPromptly)
{
    constexpr int silentAddress = 20;
    runUntilSilentSlot (16, silentAddress);

    worker.reset();
    EXPECT_EQ (io.getNumParkedRequests(), 1);
    EXPECT_TRUE (io.hasPendingRequests()) << "the unanswered request is still on the wire";

    expectTheLinkToAnswerAgain (16, 5);
    EXPECT_EQ (unit().getCabNameAddresses().size(), static_cast<size_t> (silentAddress + 1 + 16)) << "nothing asked twice";
}

// The unit's port leaves the listing while the job waits on a name: the
// request times out with the link down, and the job fails there instead of
// going on to list an empty name for every slot it can no longer ask.
TEST_F (V3CommThreadTest, PortGoneDuringAJob_FailsTheJob)
{
    constexpr int silentAddress = 20;
    runUntilSilentSlot (16, silentAddress);
    link->setListed (false);
    clockMs += MidiProcessing::rescanIntervalMs + 1;
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return ! io.isConnected(); },
                                    jobWaitMs));

    // The silent request times out, then the pause after it ends.
    clockMs += V3CommThread::requestTimeoutMs + 1;
    pumpMessagesFor (50);
    clockMs += V3CommThread::requestTimeoutMs + 1;
    ASSERT_TRUE (waitForJob (*worker));
    EXPECT_EQ (worker->getOutcome(), Outcome::failed);
    EXPECT_EQ (names (0, silentAddress).size(), silentAddress) << "the names read before";
    EXPECT_TRUE (names (silentAddress, 1).isEmpty()) << "and none after";
}

// Without an I/O object, or with one whose thread is not running, no answer
// can come: every job fails at once instead of waiting for ever.
TEST_F (V3CommThreadTest, NoLink_JobsFailAtOnce)
{
    for (auto* source : { static_cast<MidiProcessing*> (nullptr), &io })
        for (auto mode : { Mode::cabNames, Mode::presetData })
        {
            V3CommThread alone (infoFor (16), [source]
                                { return source; });
            ASSERT_TRUE (alone.startJob (mode, V3CommThread::allBanks));
            ASSERT_TRUE (waitForJob (alone));
            EXPECT_EQ (alone.getOutcome(), Outcome::failed);
            EXPECT_FALSE (io.hasPendingRequests());
        }
}
} // namespace
