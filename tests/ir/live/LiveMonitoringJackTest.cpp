/*
 * Runs the live cabinet processor on a JACK dummy server while the mix engine swaps its filters,
 * and checks each filter by its recorded impulse response. The harness is the device's callback:
 * it makes the input, passes it through the processor player and stores the output. The test
 * thread loads one mix at a time, waits until the audio callback has taken it, then picks an
 * impulse that began afterwards. The two threads meet in the harness's atomics and the convolver's
 * filter serials, so a step must wait for the one before it to show there.
 */
#include "AudioThreadAllocations.h"
#include "JackDummyServer.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "ir/live/CabinetAudioProcessor.h"
#include "platform/linux/JackAudioDeviceType.h"
#include "tests/ir/engine/EngineTestSupport.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// At 64 samples a callback, one impulse arrives every 4096 / 64 = 64 callbacks.
constexpr int period = 64;
// An impulse goes in every this many samples: longer than any live filter, so
// each response stands alone.
constexpr int impulseSpacing = 4096;
// The recording is allocated for this whole time up front, so the callback can store samples
// without growing it.
constexpr int recordSeconds = 60;
// Callbacks before the allocation watch starts: the framework may set itself
// up in its first calls.
constexpr int warmUpCallbacks = 8;

using Clock = std::chrono::steady_clock;

// Polls on the calling thread. The condition is tested before the deadline, so it runs at least
// once, and once more after the last sleep. It may run many times, so it must bear repeating.
template <typename Condition>
bool waitFor (Condition condition, std::chrono::milliseconds timeout, std::chrono::milliseconds interval = std::chrono::milliseconds (2))
{
    const auto deadline = Clock::now() + timeout;
    while (! condition())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (interval);
    }
    return true;
}

/** Sits between the device and the processor player: feeds impulses in place
    of the (silent) dummy input, records channel 0 of what comes out, and
    watches the player's whole callback for allocations. */
class MonitoringHarness : public juce::AudioIODeviceCallback
{
public:
    // The capacity counts samples of one channel: 60 seconds at 48000 make 2880000. The player is
    // only referenced and must outlive the harness.
    MonitoringHarness (juce::AudioIODeviceCallback& playerToUse, int capacity)
        : player (playerToUse), recorded ((size_t) capacity)
    {
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        // The input buffers get their size here, before the player starts, so that the callback
        // only has to fill them.
        const int size = device->getCurrentBufferSizeSamples();
        for (auto& channel : input)
            channel.assign ((size_t) size, 0.0f);
        player.audioDeviceAboutToStart (device);
    }

    void audioDeviceStopped() override { player.audioDeviceStopped(); }

    void audioDeviceIOCallbackWithContext (const float* const*,
                                           int,
                                           float* const* outputs,
                                           int numOutputs,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        // Only this callback stores to the counter, so a relaxed load is enough for it to read its
        // own last value.
        const auto first = written.load (std::memory_order_relaxed);
        // The position counts from the start of the recording, not of the block, so impulse starts
        // are exact multiples of 4096 in the recording too.
        for (auto& channel : input)
            for (int i = 0; i < numSamples && i < (int) channel.size(); ++i)
                channel[(size_t) i] = (first + i) % impulseSpacing == 0 ? 1.0f : 0.0f;
        const float* inputs[] { input[0].data(), input[1].data() };

        const bool watch = callbacks.load (std::memory_order_relaxed) >= warmUpCallbacks;
        const auto allocationsBefore = AudioThreadAllocations::count();
        if (watch)
        {
            // The watch covers the player's call alone and ends with this scope, leaving the
            // harness's own work outside it.
            const AudioThreadAllocations::Watch watching;
            player.audioDeviceIOCallbackWithContext (inputs, 2, outputs, numOutputs, numSamples, context);
        }
        else
        {
            player.audioDeviceIOCallbackWithContext (inputs, 2, outputs, numOutputs, numSamples, context);
        }
        if (watch)
            allocations.fetch_add (AudioThreadAllocations::count() - allocationsBefore);

        // Samples past the capacity are dropped while the counter goes on, so a reader must check
        // an index against the recording's size.
        for (int i = 0; i < numSamples && first + i < (long long) recorded.size(); ++i)
            recorded[(size_t) (first + i)] = numOutputs > 0 ? outputs[0][i] : 0.0f;
        // The release store comes after the samples are in place. A thread that reads this count
        // with acquire therefore sees all the recorded samples below it.
        written.store (first + numSamples, std::memory_order_release);
        callbacks.fetch_add (1);
    }

    long long samplesWritten() const { return written.load (std::memory_order_acquire); }
    const std::vector<float>& output() const { return recorded; }

    std::atomic<long long> callbacks { 0 };
    std::atomic<unsigned long long> allocations { 0 };

private:
    juce::AudioIODeviceCallback& player;
    std::vector<float> input[2];
    std::vector<float> recorded;
    // Serves both as the running sample position and as the mark up to which the recording may be
    // read.
    std::atomic<long long> written { 0 };
};

// A mix with a single 1.0 only delays its input, so the recorded peak shows the tap's place
// directly. The delay must lie below irLength, as the index is not checked.
std::vector<double> delayedTap (int delay)
{
    std::vector<double> mix ((size_t) IRConvolver::irLength);
    mix[(size_t) delay] = 1.0;
    return mix;
}

class LiveMonitoringJack : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { juce::MessageManager::getInstance(); }
    void TearDown() override
    {
        // Objects registered for deletion at shutdown go first, while the message manager they may
        // still use exists.
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }
};
} // namespace

TEST_P (LiveMonitoringJack, MixesSwappedWhileTheDeviceRunsAreHeardAtTheDeviceRate)
{
    if (! JackDummyServer::isInstalled())
        GTEST_SKIP() << "jackd is not installed (scripts/deps.sh installs it)";

    const int rate = GetParam();
    JackDummyServer server (rate, period);
    ASSERT_TRUE (server.started());

    // Destruction runs in reverse order, also when an assertion returns early: the manager goes
    // before the harness, player and processor its callback reaches, and the server goes last.
    CabinetAudioProcessor processor;
    juce::AudioProcessorPlayer player;
    player.setProcessor (&processor);
    MonitoringHarness harness (player, recordSeconds * rate);

    juce::AudioDeviceManager manager;
    // The manager takes ownership in the next call. The bare pointer is kept for scanning and
    // stays valid as long as the manager does.
    auto* jack = new JackAudioDeviceType ("tavrin-test-device");
    manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (jack));
    // The server needs time to come up, so every poll scans again instead of relying on one early
    // scan.
    ASSERT_TRUE (waitFor ([jack]
                          {
                              jack->scanForDevices();
                              return ! jack->getDeviceNames (false).isEmpty(); },
                          std::chrono::seconds (15),
                          std::chrono::milliseconds (250)))
        << "the JACK server " << server.getName() << " did not come up";

    manager.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.inputDeviceName = jack->getDeviceNames (true)[0];
    setup.outputDeviceName = jack->getDeviceNames (false)[0];
    setup.bufferSize = period;
    setup.sampleRate = rate;
    // An empty string means success. Falling back to a default device is turned off, so a failed
    // JACK setup is reported here.
    ASSERT_EQ (manager.initialise (2, 2, nullptr, false, {}, &setup), "");
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), rate);

    auto* device = manager.getCurrentAudioDevice();
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 2);

    manager.addAudioCallback (&harness);
    // More than 16 callbacks means the 8 warm-up calls are over and the allocation watch is
    // already on before the first swap.
    ASSERT_TRUE (waitFor ([&]
                          { return harness.callbacks.load() > 2 * warmUpCallbacks; },
                          std::chrono::seconds (10)));
    EXPECT_EQ (processor.getSampleRate(), rate);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);

    // The mix engine's thread in live mode; each IR loaded into the one slot
    // becomes the mix (one slot at 0 dB, no processing) while audio runs. Taps
    // land on whole samples at 44.1 kHz too.
    FakeMixerOwner owner;
    owner.defaultProcessingMode = ProcessingMode::none;
    TavrinSession session (&owner);
    TavrinProcessing engine;
    engine.startProcessing (session, owner, &processor);
    engine.startLiveMode();

    const float level = 0.9f;
    const int lag = IRConvolver::rateConversionDelay (rate);
    auto& convolver = processor.getConvolver();
    // 480 comes back at the end, so a mix heard before must still arrive as a new filter.
    for (const int tap : { 480, 960, 1440, 320, 480 })
    {
        SCOPED_TRACE (tap);
        // Read before the load, so that even a very quick swap shows as a changed serial.
        const auto serialBefore = convolver.getFilterSerial();
        const auto record = makeRecord ("/irs/tap" + juce::String (tap) + ".wav", "tap", delayedTap (tap));
        session.loadSlots (juce::Array<IRRecord*> { record.get() }, 0);

        // The first half says a new filter was built, the second that the audio side runs it.
        // Either alone could let the old filter be measured.
        ASSERT_TRUE (waitFor ([&]
                              { return convolver.getFilterSerial() != serialBefore
                                       && convolver.getActiveFilterSerial() == convolver.getFilterSerial(); },
                              std::chrono::seconds (5)))
            << "the engine never loaded the mix, or the audio callback never took it";
        EXPECT_TRUE (convolver.isEnabled());
        EXPECT_EQ (convolver.getFilterSampleRate(), rate);
        EXPECT_EQ (convolver.getTapCount(), IRConvolver::tapsForRate (rate));

        // The first impulse that surely went through the new filter, and its
        // whole response.
        const long long taken = harness.samplesWritten() + 2 * period;
        // Two periods skip the callback that may be under way, then the position is rounded up to
        // the next impulse. From 10000 written samples, 10128 rounds up to 12288.
        const long long impulse = (taken + impulseSpacing - 1) / impulseSpacing * impulseSpacing;
        ASSERT_TRUE (waitFor ([&]
                              { return harness.samplesWritten() >= impulse + impulseSpacing; },
                              std::chrono::seconds (5)));
        ASSERT_LE (impulse + impulseSpacing, (long long) harness.output().size());

        const float* response = harness.output().data() + impulse;
        int peak = 0;
        // The strict comparison keeps the earliest sample when two are equally large.
        for (int i = 1; i < impulseSpacing; ++i)
            if (std::abs (response[i]) > std::abs (response[peak]))
                peak = i;

        const float gain = processor.getTaper().gainForLevel (level);
        // The tap is scaled to the device rate and the conversion delay added. With mixes at 48000
        // and a device at 44100, tap 320 is expected at 294 plus the lag.
        EXPECT_EQ (peak, (int) std::lround (tap * rate / IRConvolver::irSampleRate) + lag);
        if (rate == (int) IRConvolver::irSampleRate)
        {
            // At the mix's own rate the response is the tap itself.
            EXPECT_FLOAT_EQ (response[peak], gain);
            for (int i = 0; i < impulseSpacing; ++i)
            {
                if (i != peak)
                {
                    // An assertion stops at the first stray sample instead of reporting thousands.
                    ASSERT_LE (std::abs (response[i]), 1e-6f) << i;
                }
            }
        }
        else
        {
            // Rate conversion spreads a single tap over its neighbours, so only a lower bound on
            // the peak can hold here.
            EXPECT_GT (response[peak], 0.9f * gain);
        }
    }

    const auto callbacksBefore = harness.callbacks.load();
    // Twenty more callbacks, about 27 ms at 48000, show that audio outlived the last swap and give
    // the watch more blocks before its count is read.
    EXPECT_TRUE (waitFor ([&]
                          { return harness.callbacks.load() > callbacksBefore + 20; },
                          std::chrono::seconds (5)))
        << "the audio callback stopped";
    EXPECT_EQ (harness.allocations.load(), 0u) << "the audio callback allocated";

    // The engine stops first because it loads filters into the processor. The player lets go of
    // the processor only after the device has closed.
    engine.stopProcessing();
    manager.removeAudioCallback (&harness);
    manager.closeAudioDevice();
    player.setProcessor (nullptr);
}

INSTANTIATE_TEST_SUITE_P (DeviceRates, LiveMonitoringJack, ::testing::Values (48000, 44100));
