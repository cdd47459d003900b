/*
 * Runs the engine together with a real cabinet processor and checks what passes between them: the
 * mixed filter, the level and the enable switch. Slots are loaded into the session, a cycle of the
 * engine mixes them, and in live mode the result goes on to the processor. Two tests call runCycle
 * themselves, so they can check right after it; the last lets the engine's own thread run beside
 * an audio thread and has to poll.
 */
#include "tests/ir/engine/EngineTestSupport.h"
#include "tests/ir/engine/linux/ThreadView.h"

#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "ir/live/CabinetAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct LiveFixture : public ::testing::Test
{
    // Stays ahead of the session, which takes its address; members are built in the order they are
    // declared.
    FakeMixerOwner owner;
    TavrinSession session { &owner };
    TavrinProcessing engine;
    CabinetAudioProcessor processor;
    std::vector<std::unique_ptr<IRRecord>> records;

    void SetUp() override { owner.defaultProcessingMode = ProcessingMode::none; }

    void loadSlot (int slot, unsigned seed)
    {
        // The session is given a bare pointer while the record stays owned here. A growing vector
        // moves only the unique_ptrs, so pointers handed out earlier still hold.
        records.push_back (makeRecord ("/irs/" + juce::String (seed) + ".wav", "ir", makeTestIR (8192, seed)));
        session.loadSlots (juce::Array<IRRecord*> { records.back().get() }, slot);
    }

    float parameter (int index) { return processor.getParameters()[index]->getValue(); }
    float volume() { return parameter (CabinetAudioProcessor::levelParameterIndex); }
    float enable() { return parameter (CabinetAudioProcessor::enableParameterIndex); }
};
} // namespace

TEST_F (LiveFixture, LiveModeLoadsTheMixAndBypassSwitchesTheCabinetOff)
{
    // As the audio player sets it up: two inputs, two outputs.
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    engine.attach (session, owner, &processor);
    // With the level at zero beforehand, the 0.9 expected below can only come from live mode.
    processor.setParameterByName ("Volume Level", 0.0f);
    loadSlot (0, 1);
    engine.runCycle();
    EXPECT_FALSE (processor.getConvolver().hasFilter()) << "nothing reaches the processor outside live mode";

    engine.startLiveMode();
    engine.runCycle();
    EXPECT_TRUE (processor.getConvolver().hasFilter());
    EXPECT_NEAR (volume(), 0.9f, 1e-6f);
    EXPECT_EQ (enable(), 1.0f);

    // What the audio thread hears is the mix at the live level: an impulse in
    // gives the mix's first samples, scaled by the taper, out.
    std::vector<double> mix;
    engine.getMix (mix);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    const auto gain = processor.getTaper().getTargetGain();
    EXPECT_NEAR (gain, 0.8037f, 1e-4f);
    // Compared from the first sample on, so the gain has to be fully there at once; a fade-in from
    // the earlier level of zero is not allowed for.
    for (int i = 0; i < 64; ++i)
        ASSERT_NEAR (block.getSample (0, i), gain * mix[(size_t) i], 1e-5) << i;

    const struct
    {
        bool bypass;
        float expectedEnable;
    } toggles[] = { { true, 0.0f }, { false, 1.0f }, { true, 0.0f } };
    for (const auto& t : toggles)
    {
        const auto counter = engine.getPlotCounter();
        engine.setBypass (t.bypass);
        engine.runCycle();
        EXPECT_EQ (engine.getPlotCounter(), counter + 1) << "one re-mix per toggle";
        EXPECT_EQ (enable(), t.expectedEnable);
        EXPECT_NEAR (volume(), 0.9f, 1e-6f);
    }

    // Bypass goes off in the same cycle that sees the mute, so the enable of zero can only come
    // from the muted slot.
    engine.setBypass (false);
    session.setSlotMuted (0, true);
    engine.runCycle();
    EXPECT_EQ (enable(), 0.0f) << "nothing to mix switches the cabinet off";

    session.setSlotMuted (0, false);
    engine.runCycle();
    engine.stopLiveMode();
    // No cycle has run since stopLiveMode, so the call itself has to bring the level down.
    EXPECT_EQ (volume(), 0.0f);
    EXPECT_FALSE (engine.isLiveMode());
    engine.runCycle();
    EXPECT_EQ (volume(), 0.0f) << "the cycle after leaving live mode leaves the processor alone";
}

TEST_F (LiveFixture, LeavingLiveModeSilencesTheProcessorWhateverTheCycleWasDoing)
{
    if (! threadview::isAvailable())
        GTEST_SKIP() << "the kernel shows no thread's waits here";
    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    engine.attach (session, owner, &processor);
    loadSlot (0, 1);

    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "filtering");
        engine.startLiveMode();
        engine.setBypass (false);
        engine.runCycle();
        ASSERT_NEAR (volume(), 0.9f, 1e-6f);
        engine.setBypass (bypassed);
        engine.runCycle();
        ASSERT_EQ (enable(), bypassed ? 0.0f : 1.0f);

        // A cycle that has read the live flag and waits for the session's
        // lock, right after it, before it mixes; live mode is left before it
        // goes on.
        engine.requestRecompute();
        std::atomic<pid_t> cycleThread { 0 };
        std::thread cycle;
        {
            const juce::ScopedLock heldBack (session.getLock());
            cycle = std::thread ([this, &cycleThread]
                                 {
                cycleThread = threadview::currentThread();
                engine.runCycle(); });
            EXPECT_TRUE (threadview::eventually ([this, &cycleThread]
                                                 { return cycleThread != 0 && threadview::waitsForLock (cycleThread, &session.getLock()); }))
                << "the cycle never reached the session";
            // Called while the session's lock is still held, so the cycle can only go on after
            // live mode has been left. For the same reason the call must not wait for the cycle to
            // finish: that would be a deadlock.
            engine.stopLiveMode();
        }
        // Joined only once the scope above has released the lock; joining inside it would wait for
        // a cycle that is itself waiting for the lock.
        cycle.join();
        engine.runCycle();

        EXPECT_EQ (volume(), 0.0f);
        // A level of zero is not proof enough: with the cabinet off, the processor passes its
        // input through at any level. In the bypassed round this block would then come out
        // unchanged, so the sound itself is checked, on both channels.
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        block.setSample (0, 0, 1.0f);
        block.setSample (1, 5, -1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        EXPECT_EQ (block.getMagnitude (0, 64), 0.0f) << "the monitor is silent";
    }
}

// The engine's thread against the message thread (this one) and an audio
// thread: run it under ThreadSanitizer too.
TEST_F (LiveFixture, RunningThreadPicksUpChangesAndStopsWithoutBeingKilled)
{
    for (int s = 0; s < 8; ++s)
        loadSlot (s, 10 + (unsigned) s);
    session.setSerialMix (true);
    for (unsigned s = 0; s < 8; ++s)
        session.setSlotProcessingMode (s, ProcessingMode::minimumPhase);

    processor.setPlayConfigDetails (2, 2, 48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    std::atomic<bool> audioRunning { true };
    std::thread audio ([this, &audioRunning]
                       {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (audioRunning.load())
        {
            // processBlock writes its output over the input, so the impulse has to be set up
            // afresh for each block.
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        } });

    engine.startProcessing (session, owner, &processor);
    engine.startLiveMode();
    ASSERT_TRUE (engine.isRunning());

    // Waits for the counter to differ from the one seen. After 20 seconds without a change it
    // returns that same number, so a caller recognises a timeout by comparing.
    const auto waitForNewPlots = [this] (int seen)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        while (engine.getPlotCounter() == seen && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return engine.getPlotCounter();
    };

    auto counter = waitForNewPlots (0);
    ASSERT_GT (counter, 0) << "the thread mixed the loaded slots";
    // Live mode may have been switched on after the first cycle; the next one loads.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! processor.getConvolver().hasFilter() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    EXPECT_TRUE (processor.getConvolver().hasFilter());

    DeviceInfo device;
    device.modelByte = 3;
    SystemInfo system;
    for (int round = 0; round < 3; ++round)
    {
        session.setSlotLevel ((unsigned) round, -3.0 * (round + 1));
        // Serial mixing goes on, off and on again over the three rounds, so the mix left running
        // at the end is a serial one.
        session.setSerialMix (round % 2 == 0);
        juce::MemoryBlock plot;
        engine.getSpectrumPlot (plot);
        engine.isMixBusy();
        // Asked for right after the settings changed and before any new plot is waited for, and it
        // has to succeed even then.
        EXPECT_TRUE (engine.encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "mix"));
        counter = waitForNewPlots (counter);
    }
    // Either answer will do, as the engine's thread may have begun another mix since the last plot
    // was counted.
    EXPECT_TRUE (engine.isMixValid() || engine.isMixBusy());

    // Leave a long series mix running and stop in the middle of it.
    engine.requestRecompute();
    engine.stopProcessing();
    EXPECT_FALSE (engine.isRunning());

    // The audio thread outlasts the engine, so blocks are still being processed while the engine
    // stops. The flag has to fall before the join, or the loop would never end.
    audioRunning.store (false);
    audio.join();
    EXPECT_GT (processor.getProcessedBlockCount(), 0u);
}
