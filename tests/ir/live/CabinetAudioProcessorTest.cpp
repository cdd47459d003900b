/*
 * Checks the cabinet processor and its volume taper on their own, with no engine or sound device.
 * A test gives a processor its channels and block size, loads a mix that is one impulse, sets
 * level and enable by parameter name, then sends a buffer through in blocks and compares samples.
 * With a single tap the right output is just the input moved by a delay and multiplied by the
 * gains.
 */
#include "ir/live/CabinetAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Also the size announced to prepareToPlay, so process keeps to it: 200 samples go through as 64,
// 64, 64 and 8.
constexpr int blockSize = 64;

/** A mix that is a single tap of the given gain at the given delay. */
std::vector<double> delayedTap (int delay, double gain)
{
    // The vector starts out all zero, so the one tap is the whole response; delay has to stay
    // below irLength, as the index is not checked.
    std::vector<double> mix ((size_t) IRConvolver::irLength);
    mix[(size_t) delay] = gain;
    return mix;
}

/** Fills every channel with its own ramp, so a moved or mixed-up sample shows. */
juce::AudioBuffer<float> rampBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // Both factors start at one, so no sample is zero and a silenced one shows too: channel 1,
    // sample 4 holds 0.001 * 5 * 2 = 0.01.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.001f * (float) (i + 1) * (float) (c + 1));
    return buffer;
}

void process (CabinetAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int count = std::min (blockSize, buffer.getNumSamples() - start);
        // Refers to the caller's samples from start on without copying them, so the output
        // replaces the input in the buffer.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, count);
        processor.processBlock (block, midi);
    }
}

/** What the audio processor player does when the device starts. */
void prepare (CabinetAudioProcessor& processor, int inputs = 2, int outputs = 2)
{
    processor.setPlayConfigDetails (inputs, outputs, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    ASSERT_EQ (processor.getTotalNumInputChannels(), inputs);
}

/** What the mix engine does when it starts live monitoring. */
void goLive (CabinetAudioProcessor& processor, const std::vector<double>& mix, float level)
{
    ASSERT_TRUE (processor.loadIR (mix.data()));
    ASSERT_TRUE (processor.setParameterByName ("Volume Level", level));
    ASSERT_TRUE (processor.setParameterByName ("Cabinet Enable", 1.0f));
}
} // namespace

TEST (VolumeTaper, LevelsGiveTheTableGains)
{
    struct Case
    {
        float level;
        float gain;
        float tolerance;
    };
    // The indices noted fit the level times 255 with the fraction dropped: 0.9 gives 229.5 and so
    // 229, 0.5 gives 127.5 and so 127, 0.004 gives 1.02 and so 1.
    const Case cases[] {
        { 0.9f, 0.8037f, 1e-4f }, // index 229, -1.90 dB
        { 0.5f, 0.2949f, 1e-4f }, // index 127
        { 0.004f, 0.00147f, 1e-5f }, // index 1
        { 0.0f, 0.0f, 0.0f },
        { 1.0f, 1.00004f, 1e-5f },
        { 1.5f, 1.00004f, 1e-5f }, // taken within 0 to 1
        { -0.2f, 0.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
    };

    VolumeTaper taper;
    EXPECT_TRUE (taper.isEnabled());
    EXPECT_EQ (taper.getTargetGain(), taper.getTableEntry (255));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        // A tolerance of zero asks for the exact value, and a NaN result would fail too, as no
        // comparison with it holds.
        EXPECT_NEAR (taper.gainForLevel (c.level), c.gain, c.tolerance);
    }

    // Only the last four entries lie above unity, and they are never selected.
    EXPECT_GT (taper.getTableEntry (256), 1.0f);
    EXPECT_LT (taper.getTableEntry (254), 1.0f);
}

TEST (CabinetAudioProcessor, OffersItsTwoParametersByName)
{
    CabinetAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "ZEB Cabinet Processor");

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 2);
    auto* enable = dynamic_cast<juce::AudioParameterBool*> (parameters[0]);
    auto* level = dynamic_cast<juce::AudioParameterFloat*> (parameters[1]);
    ASSERT_NE (enable, nullptr);
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (enable->getName (64), "Cabinet Enable");
    EXPECT_EQ (enable->paramID, "ENABLE");
    EXPECT_TRUE (enable->get());
    EXPECT_TRUE (enable->isMetaParameter());
    EXPECT_EQ (level->getName (64), "Volume Level");
    EXPECT_EQ (level->paramID, "LEVEL");
    EXPECT_FLOAT_EQ (level->get(), 0.01f);

    EXPECT_TRUE (processor.setParameterByName ("Volume Level", 0.5f));
    EXPECT_FLOAT_EQ (processor.getTaper().getTargetGain(), processor.getTaper().gainForLevel (0.5f));

    // 0.9 differs from the 0.5 set above, so a name matched by mistake would move the target gain.
    const float before = processor.getTaper().getTargetGain();
    EXPECT_FALSE (processor.setParameterByName ("volume level", 0.9f)) << "names are case-sensitive";
    EXPECT_FALSE (processor.setParameterByName ("Volume", 0.9f));
    EXPECT_EQ (processor.getTaper().getTargetGain(), before);

    EXPECT_TRUE (processor.setParameterByName ("Cabinet Enable", 0.0f));
    EXPECT_FALSE (processor.getConvolver().isEnabled());
    EXPECT_FALSE (processor.getTaper().isEnabled());
}

TEST (CabinetAudioProcessor, CabinetOffPassesTheInputUnchangedAtAnyLevel)
{
    for (const float level : { 0.0f, 0.5f, 0.9f, 1.0f })
    {
        SCOPED_TRACE (level);
        CabinetAudioProcessor processor;
        prepare (processor);
        goLive (processor, delayedTap (5, 0.5), level);
        ASSERT_TRUE (processor.setParameterByName ("Cabinet Enable", 0.0f));

        const auto input = rampBuffer (2, 256);
        auto buffer = input;
        process (processor, buffer);
        // Compared for exact equality: at level 1.0 the taper's gain is 1.00004, so even a
        // multiplication by that would show.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    }
}

TEST (CabinetAudioProcessor, FiltersTheFirstTwoChannelsAndScalesAll)
{
    CabinetAudioProcessor processor;
    prepare (processor, 3, 4);

    // A unit impulse gives the input scaled by the taper; a delayed one shows
    // which channels were filtered.
    const int delay = 3;
    goLive (processor, delayedTap (delay, 1.0), 0.9f);
    const float gain = processor.getTaper().getTargetGain();
    EXPECT_NEAR (gain, 0.8037f, 1e-4f);

    const int length = 200;
    // All four channels carry a ramp going in, so the silence expected of the fourth has to be the
    // processor's doing.
    const auto input = rampBuffer (4, length);
    auto buffer = input;
    process (processor, buffer);

    for (int i = 0; i < length; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            // The first three samples reach back before the start and are silent. Sample 64, the
            // first of the second block, needs input 61 from the first, so the filter's history
            // has to carry across blocks.
            const float filtered = i >= delay ? input.getSample (c, i - delay) : 0.0f;
            ASSERT_FLOAT_EQ (buffer.getSample (c, i), filtered * gain) << "channel " << c << " sample " << i;
        }
        ASSERT_FLOAT_EQ (buffer.getSample (2, i), input.getSample (2, i) * gain) << "third channel: scaled, not filtered";
        ASSERT_EQ (buffer.getSample (3, i), 0.0f) << "an output without input is silent";
    }

    CabinetAudioProcessor unitImpulse;
    prepare (unitImpulse);
    goLive (unitImpulse, delayedTap (0, 1.0), 0.9f);
    auto again = rampBuffer (2, length);
    process (unitImpulse, again);
    for (int i = 0; i < length; ++i)
        ASSERT_FLOAT_EQ (again.getSample (1, i), input.getSample (1, i) * gain);
}

TEST (CabinetAudioProcessor, CabinetSwitchedBackOnStartsFromSilence)
{
    CabinetAudioProcessor processor;
    prepare (processor);
    // The loud block's echo is due at samples 100 to 163 from its start. The quiet buffer starts
    // at 128, which makes that its samples 0 to 35; if the filter's history stood still during the
    // dry block, it would be 36 to 99. Two quiet blocks cover both.
    goLive (processor, delayedTap (100, 1.0), 1.0f);

    juce::AudioBuffer<float> loud (2, blockSize);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (loud.getWritePointer (c), 1.0f, blockSize);
    process (processor, loud);

    ASSERT_TRUE (processor.setParameterByName ("Cabinet Enable", 0.0f));
    juce::AudioBuffer<float> dry (2, blockSize);
    dry.clear();
    process (processor, dry);
    ASSERT_TRUE (processor.setParameterByName ("Cabinet Enable", 1.0f));

    // Silence in: the delayed tap must not bring back what was heard before the
    // cabinet was switched off.
    juce::AudioBuffer<float> quiet (2, 2 * blockSize);
    quiet.clear();
    process (processor, quiet);
    EXPECT_EQ (quiet.getMagnitude (0, 2 * blockSize), 0.0f);
}
