#include "AudioThreadAllocations.h"
#include "ir/live/CabinetAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 64;
// A tap at the start (run in direct form) and one in a later partition (run in
// the frequency domain): a filter mixed from two builds gives a sum no single
// build gives.
constexpr int laterTap = 1000;
// Powers of two: no two differ, and no sum of two is twice a third.
const std::vector<double> tapGains { 1.0, 2.0, 4.0, 8.0 };

std::vector<double> twoTaps (double gain)
{
    std::vector<double> mix ((size_t) IRConvolver::irLength);
    mix[0] = gain;
    mix[(size_t) laterTap] = gain;
    return mix;
}

bool isOutputOfOneFilter (float sample, float levelGain)
{
    for (double g : tapGains)
        if (std::abs (sample - (float) (2.0 * g) * levelGain) <= 1e-5f * (float) g)
            return true;
    return false;
}
} // namespace

TEST (LiveMonitoringThreads, FiltersSwappedWhileAudioRunsArriveWholeAndAllocateNothing)
{
    CabinetAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::vector<std::vector<double>> mixes;
    for (double g : tapGains)
        mixes.push_back (twoTaps (g));

    ASSERT_TRUE (processor.loadIR (mixes[0].data()));
    ASSERT_TRUE (processor.setParameterByName ("Volume Level", 0.9f));
    ASSERT_TRUE (processor.setParameterByName ("Cabinet Enable", 1.0f));
    const float levelGain = processor.getTaper().getTargetGain();

    std::atomic<bool> stop { false };
    std::atomic<int> mismatches { 0 };
    std::atomic<long> blocks { 0 };
    const auto allocationsBefore = AudioThreadAllocations::count();

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        long done = 0;
        while (! stop.load())
        {
            // Constant input: once both taps are inside the history, a whole
            // filter gives 2 * gain * level on every sample.
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, blockSize);

            {
                const AudioThreadAllocations::Watch watch;
                processor.processBlock (buffer, midi);
            }

            if (++done * blockSize > laterTap + blockSize)
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        if (! isOutputOfOneFilter (buffer.getSample (c, i), levelGain))
                            mismatches.fetch_add (1);

            blocks.store (done);
        } });

    // The mix engine's side: new mixes while audio runs, each followed by the
    // parameters it sets.
    for (int round = 0; round < 60; ++round)
    {
        ASSERT_TRUE (processor.loadIR (mixes[(size_t) round % mixes.size()].data()));
        processor.setParameterByName ("Volume Level", 0.9f);
        processor.setParameterByName ("Cabinet Enable", 1.0f);
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    const auto lastSerial = processor.getConvolver().getFilterSerial();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (processor.getConvolver().getActiveFilterSerial() != lastSerial && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const long blocksAtLastFilter = blocks.load();
    while (blocks.load() < blocksAtLastFilter + 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();

    stop.store (true);
    audio.join();

    EXPECT_EQ (processor.getConvolver().getActiveFilterSerial(), lastSerial) << "the audio thread took the last filter";
    EXPECT_GE (blocks.load(), blocksAtLastFilter + 40);
    EXPECT_EQ (mismatches.load(), 0);
    EXPECT_EQ (AudioThreadAllocations::count(), allocationsBefore);
}

TEST (LiveMonitoringThreads, AllocationWatchSeesAnAllocation)
{
    // The watch the test above relies on must see an allocation when one happens.
    const auto before = AudioThreadAllocations::count();
    {
        const AudioThreadAllocations::Watch watch;
        auto held = std::make_unique<std::vector<double>> (16);
        EXPECT_EQ (held->size(), 16u);
    }
    EXPECT_GE (AudioThreadAllocations::count(), before + 2);
}
