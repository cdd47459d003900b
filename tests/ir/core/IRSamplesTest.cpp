/*
 * Checks that sample buffers keep only the part before their trailing zeros while still reading as
 * 16384 values, and that records loaded from files stay small as a result. The first test works on
 * arrays in memory; the second runs files through the batch loader and looks at the number of
 * samples kept per channel.
 */
#include "ir/core/IRSamples.h"
#include "ir/core/IRBatchLoader.h"

#include "SyxTestImages.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (IRSamples, ReadsAsAFullBufferKeepingOnlyWhatPrecedesTheTrailingZeros)
{
    // The cut falls after index 3. A comparison by value would treat -0.0 as equal to 0.0 and keep
    // three values, losing the sign bit.
    const double values[] = { 0.25, 0.0, -0.5, -0.0, 0.0, 0.0 };
    IRSamples samples;
    samples.assign (values, 6);

    EXPECT_EQ (samples.getNumKept(), 4) << "-0.0 is a value of its own and stays";
    EXPECT_TRUE (std::signbit (samples[3]));
    EXPECT_EQ (samples[2], -0.5);
    EXPECT_EQ (samples[16383], 0.0);

    // The 9.0 entries mark what copyTo must not touch: a count of 6 writes the four kept values
    // and two zeros, and leaves the last two entries alone.
    std::vector<double> destination (8, 9.0);
    samples.copyTo (destination.data(), 6);
    EXPECT_EQ (destination, (std::vector<double> { 0.25, 0.0, -0.5, -0.0, 0.0, 0.0, 9.0, 9.0 }));
    samples.copyTo (destination.data(), 2);
    EXPECT_EQ (destination[2], -0.5) << "nothing past count is written";

    const auto whole = samples.toBuffer();
    ASSERT_EQ (whole.size(), 16384u);
    EXPECT_EQ (whole[0], 0.25);

    samples.clear();
    EXPECT_EQ (samples.getNumKept(), 0);
    EXPECT_EQ (samples[0], 0.0);

    std::vector<double> tooLong (20000, 1.0);
    samples.assign (tooLong.data(), (int) tooLong.size());
    EXPECT_EQ (samples.getNumKept(), 16384) << "a buffer holds 16384 values at most";

    // Values handed over whole are cut as values copied are.
    samples.assign (std::vector<double> (std::begin (values), std::end (values)));
    EXPECT_EQ (samples.getNumKept(), 4);
    EXPECT_TRUE (std::signbit (samples[3]));
    EXPECT_EQ (samples[2], -0.5);
    samples.assign (std::vector<double> (6, 0.0));
    EXPECT_EQ (samples.getNumKept(), 0);
    // Handed over last, since the contents of tooLong cannot be relied on after the move.
    samples.assign (std::move (tooLong));
    EXPECT_EQ (samples.getNumKept(), 16384);
}

// A record takes memory for the samples its file gave, not for two full
// buffers: a short file keeps little, a mono file keeps no second channel.
TEST (IRSamples, LoadedRecordsKeepOnlyTheSamplesTheirFileGave)
{
    TAVRIN_SKIP_UNLESS_SOX_RUNS();
    TestFolder folder;
    // The bounds fit a conversion to 48 kHz: 1000 samples at 44.1 kHz become about 1088, and 30000
    // at 96 kHz become about 15000, which are cut to 8192. A maxRight of 0 goes with the mono
    // files.
    const struct
    {
        juce::String name;
        juce::StringArray options;
        juce::String length;
        int minLeft, maxLeft, maxRight;
    } cases[] = {
        { "short48k.wav", { "-r", "48000", "-b", "16", "-c", "1" }, "1000s", 990, 1000, 0 },
        { "short44k.wav", { "-r", "44100", "-b", "24", "-c", "1" }, "1000s", 1000, 1150, 0 },
        { "long96k.wav", { "-r", "96000", "-b", "16", "-c", "2" }, "30000s", 8192, 8192, 8192 },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.sox (c.name, c.options, { "synth", c.length, "sine", "1000", "gain", "-6" });
        IRBatchLoader loader (juce::StringArray { file.getFullPathName() });
        IRRecord record;
        ASSERT_TRUE (loader.loadNextFile (record));
        ASSERT_TRUE (record.ok) << c.name;
        EXPECT_GE (record.left.getNumKept(), c.minLeft) << c.name;
        EXPECT_LE (record.left.getNumKept(), c.maxLeft) << c.name;
        EXPECT_LE (record.right.getNumKept(), c.maxRight) << c.name;
    }

    const auto cab = folder.writeBytes ("cab.syx", syxtest::cabImage ("Cab", syxtest::decayingTone (2040), 3));
    IRBatchLoader loader (juce::StringArray { cab.getFullPathName() });
    IRRecord record;
    ASSERT_TRUE (loader.loadNextFile (record));
    EXPECT_LE (record.left.getNumKept(), 2040);
    EXPECT_EQ (record.right.getNumKept(), 0);
}
