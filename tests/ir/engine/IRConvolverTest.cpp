/*
 * Checks the live convolver, and the real FFT, against slow reference sums written out here.
 * Seeded random signals are streamed through a convolver in blocks of chosen sizes, and the output
 * is compared with directForm, which computes the same filtering sample by sample and can change
 * taps at given points. A convolver keeps its input history from one call to the next, so the
 * tests make a fresh one wherever the reference assumes silence before the first sample. Further
 * tests cover refused IRs, input passed through unchanged and filters converted to another device
 * rate.
 */
#include "ir/engine/IRConvolver.h"
#include "ir/engine/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace
{
using Signal = std::vector<double>;

// Uniform noise between -1 and 1, the same for the same seed. The default decay of 0 leaves it
// flat, since exp (0) is 1.
Signal randomSignal (int length, unsigned seed, double decay = 0.0)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    Signal s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = uniform (random) * std::exp (-decay * i);
    return s;
}

/** A mix of the full length whose first 2048 samples are a decaying noise burst
    and whose later samples are not zero (they must not reach the filter). */
Signal randomMix (unsigned seed)
{
    Signal mix = randomSignal (IRConvolver::irLength, seed, 0.002);
    // The direct form stops at the live taps, so a convolver that used this constant tail would
    // miss the expected output by far more than the tolerance.
    for (int i = IRConvolver::liveTapsAt48k; i < IRConvolver::irLength; ++i)
        mix[(size_t) i] = 0.25;
    return mix;
}

/** y[n] = sum over k of taps[k] x[n - k], where the taps in force at sample n
    are tapsFrom[j] for the last switch point at or before n. */
Signal directForm (const std::vector<Signal>& tapsFrom, const std::vector<int>& switchAt, const Signal& x, int tapCount)
{
    // switchAt must start at 0, rise, and have one entry for each set of taps. Samples before a
    // switch stay in the sum after it, so the result describes a filter change that keeps the
    // input history.
    Signal y (x.size());
    size_t current = 0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        while (current + 1 < switchAt.size() && (int) n >= switchAt[current + 1])
            ++current;
        const Signal& taps = tapsFrom[current];
        double sum = 0.0;
        // Stopping at k = n treats the input before the first sample as silence, which is how a
        // new convolver starts.
        for (int k = 0; k < tapCount && k <= (int) n; ++k)
            sum += taps[(size_t) k] * x[n - (size_t) k];
        y[n] = sum;
    }
    return y;
}

double maxAbs (const Signal& s)
{
    double m = 0.0;
    for (double v : s)
        m = std::max (m, std::abs (v));
    return m;
}

// Runs over the length of a, so b must be at least as long.
double maxDifference (const Signal& a, const Signal& b)
{
    double m = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        m = std::max (m, std::abs (a[i] - b[i]));
    return m;
}

/** Streams x through one channel in blocks whose sizes repeat the pattern. */
Signal stream (IRConvolver& convolver, const Signal& x, const std::vector<int>& pattern, int channel)
{
    Signal y = x;
    size_t done = 0, next = 0;
    while (done < y.size())
    {
        // The last block is cut to what is left. With the pattern 7, 100, 3 and 5000 samples, 45
        // rounds take 4950, a block of 7 makes 4957, and the next block is 43 instead of 100. A
        // pattern needs a positive size in it, or the loop would not advance.
        const int count = (int) std::min ((size_t) pattern[next++ % pattern.size()], y.size() - done);
        convolver.processChannel (y.data() + done, count, channel);
        done += (size_t) count;
    }
    return y;
}

// One point of the Fourier sum, at a frequency in hertz that need not fall on an FFT bin. The
// sample rate is that of h, so responses of filters at different rates can be compared at the same
// frequency.
std::complex<double> responseAt (const Signal& h, double frequency, double sampleRate)
{
    std::complex<double> sum;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency * (double) n / sampleRate);
    return sum;
}

// Needs a convolver whose first channel has had no input yet, because earlier samples would still
// ring in the result.
Signal impulseResponse (IRConvolver& convolver, int length)
{
    Signal impulse ((size_t) length);
    impulse[0] = 1.0;
    return stream (convolver, impulse, { 64 }, 0);
}
} // namespace

TEST (RealFft, MatchesDirectTransformAndInvertsItself)
{
    for (const int size : { 4, 16, 128 })
    {
        SCOPED_TRACE (size);
        RealFft fft (size);
        const Signal x = randomSignal (size, 7u);
        Signal re ((size_t) fft.getNumBins()), im ((size_t) fft.getNumBins());
        fft.forward (x.data(), re.data(), im.data());

        for (int k = 0; k < fft.getNumBins(); ++k)
        {
            std::complex<double> expected;
            // The bins follow the usual sign convention, a negative exponent, and carry no scale
            // factor; a flipped sign would show in the imaginary parts.
            for (int n = 0; n < size; ++n)
                expected += x[(size_t) n] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * k * n / size);
            EXPECT_NEAR (re[(size_t) k], expected.real(), 1e-12);
            EXPECT_NEAR (im[(size_t) k], expected.imag(), 1e-12);
        }

        // The inverse leaves its output unscaled, and the caller multiplies by inverseScale to get
        // the input back.
        Signal back ((size_t) size);
        fft.inverse (re.data(), im.data(), back.data());
        for (int n = 0; n < size; ++n)
            EXPECT_NEAR (back[(size_t) n] * fft.inverseScale(), x[(size_t) n], 1e-13);
    }
}

TEST (IRConvolver, StreamedOutputEqualsDirectFormAtEveryBlockSize)
{
    const Signal mix = randomMix (1u);
    const Signal left = randomSignal (5000, 2u), right = randomSignal (5000, 3u);
    const int taps = IRConvolver::liveTapsAt48k;
    // The reference has no delay, so a match also proves that the convolver adds none, even when
    // it is fed one sample at a time.
    const Signal expectedLeft = directForm ({ mix }, { 0 }, left, taps);
    const Signal expectedRight = directForm ({ mix }, { 0 }, right, taps);

    const std::vector<std::vector<int>> patterns { { 64 }, { 1 }, { 7, 100, 3 }, { 1000 }, { 63, 65 }, { 4096 } };
    for (const auto& pattern : patterns)
    {
        SCOPED_TRACE (::testing::PrintToString (pattern));
        IRConvolver convolver;
        convolver.setEnabled (true);
        ASSERT_TRUE (convolver.loadIR (mix.data()));
        EXPECT_EQ (convolver.getTapCount(), taps);

        // The whole left signal goes through before the right one starts. History shared between
        // the channels would therefore show up in the right output.
        const Signal outLeft = stream (convolver, left, pattern, 0);
        const Signal outRight = stream (convolver, right, pattern, 1);
        EXPECT_LE (maxDifference (outLeft, expectedLeft), 1e-12 * maxAbs (expectedLeft));
        EXPECT_LE (maxDifference (outRight, expectedRight), 1e-12 * maxAbs (expectedRight));
    }
}

TEST (IRConvolver, InputHistorySurvivesAnIRChange)
{
    const Signal a = randomMix (4u), b = randomMix (5u);
    const Signal x = randomSignal (64 * 80, 6u);
    // The change comes at sample 40 * 64 = 2560, past the 2048 live taps, so the history is full
    // by then and each new tap has an earlier sample to work on.
    const int switchBlock = 40;
    const int taps = IRConvolver::liveTapsAt48k;

    IRConvolver convolver;
    convolver.setEnabled (true);
    ASSERT_TRUE (convolver.loadIR (a.data()));

    Signal y = x;
    for (int block = 0; block < 80; ++block)
    {
        if (block == switchBlock)
        {
            ASSERT_TRUE (convolver.loadIR (b.data()));
        }
        convolver.processChannel (y.data() + block * 64, 64, 0);
    }

    const int switchSample = switchBlock * 64;
    const Signal kept = directForm ({ a, b }, { 0, switchSample }, x, taps);
    EXPECT_LE (maxDifference (y, kept), 1e-12 * maxAbs (kept));

    // What a cleared delay line would have given right after the change: the
    // comparison above is sharp enough to tell the two apart.
    Signal restarted (x.size());
    // Cutting the input at the change makes the direct form see silence before it, as a cleared
    // delay line would.
    const Signal tail (x.begin() + switchSample, x.end());
    const Signal fresh = directForm ({ b }, { 0 }, tail, taps);
    std::copy (fresh.begin(), fresh.end(), restarted.begin() + switchSample);
    // Just the first 64 samples are compared, where lost history matters most: the first restarted
    // sample is a single product, while the kept one sums 2048 of them.
    Signal keptAfter (kept.begin() + switchSample, kept.begin() + switchSample + 64);
    Signal restartedAfter (restarted.begin() + switchSample, restarted.begin() + switchSample + 64);
    EXPECT_GT (maxDifference (keptAfter, restartedAfter), 0.1);
}

TEST (IRConvolver, EachChannelChangesFilterOnlyBetweenItsOwnPartitions)
{
    // Blocks that are not whole partitions put the channels' partition starts
    // apart: the first channel reaches one in the middle of a block, while the
    // second is still inside its partition.
    const Signal a = randomMix (12u), b = randomMix (13u);
    const Signal left = randomSignal (64 * 40, 14u), right = randomSignal (64 * 40, 15u);
    const int taps = IRConvolver::liveTapsAt48k;
    const int partition = IRConvolver::partitionSize;

    for (const int blockSize : { 96, 441, 480, 33 })
    {
        for (const int loadAfterBlocks : { 1, 2, 3 })
        {
            SCOPED_TRACE (juce::String (blockSize) + " samples a block, new filter after block " + juce::String (loadAfterBlocks));
            IRConvolver convolver;
            convolver.setEnabled (true);
            ASSERT_TRUE (convolver.loadIR (a.data()));

            Signal outLeft = left, outRight = right;
            for (size_t done = 0, block = 0; done < left.size(); ++block)
            {
                // The load falls between two blocks for both channels, which have had the same
                // number of samples by then, so one switch point serves both references.
                if (block == (size_t) loadAfterBlocks)
                {
                    ASSERT_TRUE (convolver.loadIR (b.data()));
                }
                const auto count = std::min ((size_t) blockSize, left.size() - done);
                convolver.processChannel (outLeft.data() + done, (int) count, 0);
                convolver.processChannel (outRight.data() + done, (int) count, 1);
                done += count;
            }

            // Both channels take the new filter at the first partition start
            // after it was loaded; each partition comes whole from one filter.
            const int loadedAt = blockSize * loadAfterBlocks;
            // Rounds up to a multiple of the partition. If that is 64, one block of 96 gives (96 +
            // 63) / 64 * 64 = 128, while two blocks give 192, which is already a partition start
            // and stays as it is.
            const int switchAt = (loadedAt + partition - 1) / partition * partition;
            const Signal expectedLeft = directForm ({ a, b }, { 0, switchAt }, left, taps);
            const Signal expectedRight = directForm ({ a, b }, { 0, switchAt }, right, taps);
            EXPECT_LE (maxDifference (outLeft, expectedLeft), 1e-12 * maxAbs (expectedLeft));
            EXPECT_LE (maxDifference (outRight, expectedRight), 1e-12 * maxAbs (expectedRight));
        }
    }
}

TEST (IRConvolver, RefusedIRKeepsThePreviousFilter)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        int index;
        // Written at index, or over the whole IR when fillAll is set; index is then not used.
        double value;
        bool fillAll;
    };
    // Index 3000 lies past the 2048 live taps and must still be refused, so the check covers the
    // full IR. In the last case each sample is finite, but sums of them are not, so looking at the
    // samples alone would let it through.
    const Case cases[] {
        { "NaN in the first tap", 0, nan, false },
        { "infinity in a tap", 100, inf, false },
        { "minus infinity in the last sample", IRConvolver::irLength - 1, -inf, false },
        { "NaN beyond the live taps", 3000, nan, false },
        { "finite taps whose spectra overflow", 0, std::numeric_limits<double>::max(), true },
    };

    const Signal good = randomMix (8u);
    const Signal x = randomSignal (640, 9u);
    const Signal expected = directForm ({ good }, { 0 }, x, IRConvolver::liveTapsAt48k);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        IRConvolver convolver;
        convolver.setEnabled (true);
        ASSERT_TRUE (convolver.loadIR (good.data()));
        // An unchanged serial shows that the refused load did not count as a new filter; the
        // streamed output below shows that the old taps are still in use.
        const auto serial = convolver.getFilterSerial();

        Signal bad = good;
        if (c.fillAll)
            std::fill (bad.begin(), bad.end(), c.value);
        else
            bad[(size_t) c.index] = c.value;

        EXPECT_FALSE (convolver.loadIR (bad.data()));
        EXPECT_EQ (convolver.getFilterSerial(), serial);
        EXPECT_LE (maxDifference (stream (convolver, x, { 64 }, 0), expected), 1e-12 * maxAbs (expected));
    }

    // With no earlier filter to fall back on, a refused load leaves the convolver without one.
    IRConvolver convolver;
    EXPECT_FALSE (convolver.loadIR (nullptr));
    EXPECT_FALSE (convolver.hasFilter());
}

TEST (IRConvolver, PassesInputByWhereItCannotFilter)
{
    const Signal mix = randomMix (10u);
    const Signal x = randomSignal (300, 11u);

    IRConvolver empty;
    empty.setEnabled (true);
    // Compared for exact equality, here and below: input passed by must come out bit for bit, not
    // merely within a rounding error.
    EXPECT_EQ (stream (empty, x, { 64 }, 0), x) << "no filter loaded yet";

    IRConvolver convolver;
    // Loading works while the convolver is disabled, which is its state until setEnabled is
    // called, and does not switch filtering on.
    ASSERT_TRUE (convolver.loadIR (mix.data()));
    EXPECT_EQ (stream (convolver, x, { 64 }, 0), x) << "disabled";

    convolver.setEnabled (true);
    EXPECT_EQ (stream (convolver, x, { 64 }, 2), x) << "third channel";
    EXPECT_EQ (stream (convolver, x, { 64 }, -1), x) << "negative channel";
    // There is nothing to compare: the call has to return without touching the samples. The cast
    // picks the float version, since a bare nullptr would not say which sample type is meant.
    convolver.processChannel (static_cast<float*> (nullptr), 64, 0);
}

TEST (IRConvolver, LiveFilterFollowsTheDeviceRate)
{
    // A decaying resonance for the level check, a tap 10 ms late for the time check.
    Signal mix ((size_t) IRConvolver::irLength);
    for (int n = 0; n < IRConvolver::liveTapsAt48k; ++n)
        mix[(size_t) n] = std::exp (-n / 60.0) * std::cos (2.0 * juce::MathConstants<double>::pi * 800.0 * n / 48000.0);
    const int lateTap = 480;
    // The resonance has decayed to exp (-8), about 0.0003, by this tap, so the added 0.5 stands
    // far above it.
    mix[(size_t) lateTap] += 0.5;

    const Signal at48k (mix.begin(), mix.begin() + IRConvolver::liveTapsAt48k);

    for (const double rate : { 44100.0, 96000.0, 32000.0 })
    {
        SCOPED_TRACE (rate);
        IRConvolver convolver;
        convolver.setEnabled (true);
        // Loading at the IR's own rate and changing the rate afterwards makes the convolver
        // rebuild its filter from the IR it was given, without a second loadIR.
        convolver.prepare (IRConvolver::irSampleRate);
        ASSERT_TRUE (convolver.loadIR (mix.data()));
        convolver.prepare (rate); // the device restarts at another rate

        const int delay = IRConvolver::rateConversionDelay (rate);
        EXPECT_GT (delay, 0);
        EXPECT_LT (delay, rate / 1000.0) << "the lag stays under a millisecond";
        // The taps cover the same time at each rate, plus the conversion's lag: 2048 become 4096
        // at 96 kHz, 1882 at 44.1 kHz and 1365 at 32 kHz.
        const int taps = (int) std::lround (IRConvolver::liveTapsAt48k * rate / IRConvolver::irSampleRate) + delay;
        EXPECT_EQ (convolver.getTapCount(), taps);
        EXPECT_EQ (convolver.getFilterSampleRate(), rate);

        const Signal h = impulseResponse (convolver, taps + 200);
        for (int n = taps; n < taps + 200; ++n)
            ASSERT_LE (std::abs (h[(size_t) n]), 1e-12 * maxAbs (h)) << "nothing beyond the 42.7 ms of taps";

        for (const double frequency : { 100.0, 800.0, 5000.0 })
        {
            // Magnitudes leave the lag out of the comparison, as a delay changes phase alone. The
            // level must hold to 0.01 dB: twice the taps at 96 kHz without halving their values
            // would read about 6 dB too high.
            const double expected = std::abs (responseAt (at48k, frequency, IRConvolver::irSampleRate));
            const double got = std::abs (responseAt (h, frequency, rate));
            EXPECT_NEAR (20.0 * std::log10 (got / expected), 0.0, 0.01) << frequency << " Hz";
        }

        // Remove the resonance: what is left must peak 10 ms after the input.
        IRConvolver resonanceOnly;
        // Prepared before the load this time, so the two orders of prepare and loadIR have to give
        // matching filters for the difference below to be clean.
        resonanceOnly.setEnabled (true);
        resonanceOnly.prepare (rate);
        Signal withoutLateTap = mix;
        withoutLateTap[(size_t) lateTap] -= 0.5;
        ASSERT_TRUE (resonanceOnly.loadIR (withoutLateTap.data()));
        const Signal h2 = impulseResponse (resonanceOnly, taps);
        int peak = 0;
        // Filtering is linear, so h minus h2 is the response to the late tap alone, and its
        // largest sample marks where that tap landed.
        for (int n = 1; n < taps; ++n)
            if (std::abs (h[(size_t) n] - h2[(size_t) n]) > std::abs (h[(size_t) peak] - h2[(size_t) peak]))
                peak = n;
        // Tap 480 moves to 960 at 96 kHz, 441 at 44.1 kHz and 320 at 32 kHz, each then shifted by
        // the lag.
        EXPECT_EQ (peak, (int) std::lround (lateTap * rate / IRConvolver::irSampleRate) + delay);
    }
}
