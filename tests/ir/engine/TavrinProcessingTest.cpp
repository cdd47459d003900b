/*
 * Checks the engine's arithmetic against results worked out independently in the tests. A slot's
 * buffer 1 holds the conditioned IR and buffer 2 the IR after delay, filters and phase; a cycle
 * fills the second and combines the slots, either as a gain-weighted average or as a normalised
 * chain of convolutions, with an active reference compensated for. Most tests change the session,
 * run a cycle and compare the mix. The plot counter serves as evidence of whether a cycle mixed
 * again, so it is read before and after a change.
 */
#include "EngineFixture.h"

#include "ir/core/FftDouble.h"
#include "ir/core/FilterSection.h"
#include "ir/core/IRConditioner.h"
#include "ir/engine/FftConvolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int n = EngineFixture::n;

// The largest absolute difference between two buffers. The loop runs over the length of the first,
// so the second must be at least as long.
double maxDifference (const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}

// Reads the block as packed floats. An empty block passes, which is why the plot sizes are checked
// as well.
bool allFiniteValues (const juce::MemoryBlock& block)
{
    const auto* values = static_cast<const float*> (block.getData());
    for (size_t i = 0; i < block.getSize() / sizeof (float); ++i)
        if (! std::isfinite (values[i]))
            return false;
    return true;
}

// Scales a copy to unit energy by dividing by the root of the sum of squares: 3 and 4 have the
// energy 25 and become 0.6 and 0.8. The input needs at least one sample other than zero, as the
// division would otherwise be 0 by 0.
std::vector<double> normalised (std::vector<double> x)
{
    double e = 0.0;
    for (auto v : x)
        e += v * v;
    for (auto& v : x)
        v /= std::sqrt (e);
    return x;
}
} // namespace

TEST_F (EngineFixture, ParallelMixIsTheGainWeightedAverage)
{
    // The weights are each slot's gain over the sum of the gains. For 0 and -6 dB the gains are 1
    // and 0.501187, so the slots count for about 0.666 and 0.334. A soloed slot at -9 dB still
    // gets the weight 1, because its own gain is the whole sum. A soloSlot of -1 solos nothing.
    const struct
    {
        const char* what;
        std::vector<double> levels; // one per loaded slot, slots 0.. in order
        std::vector<bool> muted;
        int soloSlot;
        bool valid;
        std::vector<double> weights; // expected weight of each slot in the mix
    } cases[] = {
        { "one slot at 0 dB", { 0.0 }, { false }, -1, true, { 1.0 } },
        { "0 dB and -6 dB", { 0.0, -6.0 }, { false, false }, -1, true, { 1.0 / 1.501187, 0.501187 / 1.501187 } },
        { "all muted", { 0.0, -3.0 }, { true, true }, -1, false, {} },
        { "every level at -68 dB", { -68.0, -68.0 }, { false, false }, -1, false, {} },
        { "solo on slot 3 wins over mute and level elsewhere", { 0.0, -20.0, -68.0, -9.0 }, { true, false, false, false }, 3, true, { 0.0, 0.0, 0.0, 1.0 } },
    };

    for (const auto& c : cases)
    {
        // The rows load different numbers of slots, so what the row before left in the higher ones
        // has to go first.
        session->resetSession();
        for (size_t s = 0; s < c.levels.size(); ++s)
        {
            loadSlot ((int) s, 100 + (unsigned) s);
            session->setSlotLevel ((unsigned) s, c.levels[s]);
            session->setSlotMuted ((unsigned) s, c.muted[s]);
            session->setSlotSoloed ((unsigned) s, (int) s == c.soloSlot);
        }

        const auto mix = mixAfterCycle();
        EXPECT_EQ (engine->isMixValid(), c.valid) << c.what;
        // The rows before the invalid ones did draw plots, so a count of 0 shows that it does not
        // carry over to a session with nothing to mix.
        if (! c.valid)
        {
            EXPECT_EQ (engine->getPlotCounter(), 0) << c.what;
            continue;
        }

        std::vector<double> expected ((size_t) n, 0.0);
        for (size_t s = 0; s < c.weights.size(); ++s)
        {
            // No delay, filter or inversion is set here, so the conditioned buffer is also what
            // the slot brings to the mix.
            const auto h = buffer ((unsigned) s, 1);
            for (int k = 0; k < n; ++k)
                expected[(size_t) k] += c.weights[s] * h[(size_t) k];
        }
        // The gains in the table are rounded to six decimals, and the tolerance leaves room for
        // that.
        EXPECT_LT (maxDifference (mix, expected), 1e-6) << c.what;
        EXPECT_GT (engine->getPlotCounter(), 0) << c.what;
    }
}

TEST_F (EngineFixture, SeriesMixIsTheNormalisedConvolutionChain)
{
    // A slot shorter than 8192 samples is faded at its length once more on its
    // way into the chain.
    IRConditioner fader;
    // Set before the first load, so every cycle in this test mixes in series.
    session->setSerialMix (true);
    loadSlot (0, 7, 2040);
    auto first = buffer (0, 1);
    // The buffer was already faded when the slot was loaded; this second fade is the one the chain
    // applies.
    fader.fadeOut (first.data(), 2040);

    const auto single = mixAfterCycle();
    EXPECT_LT (maxDifference (single, normalised (first)), 1e-12) << "one slot: faded at 2040, unit energy";
    // The fade ends at the slot's length and scaling keeps zeros, so the tail has to be exactly
    // zero and not merely small.
    for (int k = 2040; k < n; ++k)
        ASSERT_EQ (single[(size_t) k], 0.0);

    loadSlot (1, 8);
    loadSlot (2, 9);
    std::vector<double> expected ((size_t) n);
    FftConvolver::convolveDirect (first.data(), buffer (1, 1).data(), expected.data());
    // The copy is a temporary that lives until the end of the whole statement, so its pointer is
    // good for the call and the input stays apart from the output being written.
    FftConvolver::convolveDirect (std::vector<double> (expected).data(), buffer (2, 1).data(), expected.data());
    const auto chained = mixAfterCycle();
    // Normalising once at the end is enough, since a scale on one slot only scales the whole
    // convolution. The bound is wider than for one slot because two convolutions add rounding
    // errors.
    EXPECT_LT (maxDifference (chained, normalised (expected)), 1e-9);
    EXPECT_TRUE (engine->isMixValid());
}

// Every slot count from one to eight, slots of several lengths (the short
// ones faded on their way in), against the direct sum of the processed slots.
TEST_F (EngineFixture, SeriesMixEqualsTheDirectSumAtEverySlotCount)
{
    IRConditioner fader;
    session->setSerialMix (true);
    // One length for each mixer slot. Only 2040 and 4000 are below 8192 and get the additional
    // fade; 8192 itself does not.
    const int lengths[] = { 16384, 2040, 8192, 12000, 4000, 16384, 10000, 16384 };
    std::vector<double> chain;
    // The slots are never cleared, so each round adds one to those already loaded and mixes them
    // all.
    for (int count = 1; count <= TavrinSession::numMixerSlots; ++count)
    {
        const auto slot = count - 1;
        loadSlot (slot, 40u + (unsigned) slot, lengths[slot]);
        auto input = buffer ((unsigned) slot, 1);
        if (lengths[slot] < 8192)
            fader.fadeOut (input.data(), lengths[slot]);
        // The first slot starts the chain and each later one is convolved onto it, so the expected
        // chain grows along with the session instead of being rebuilt.
        if (chain.empty())
            chain = input;
        else
            FftConvolver::convolveDirect (chain.data(), input.data(), chain.data());

        const auto expected = normalised (chain);
        double peak = 0.0;
        for (auto x : expected)
            peak = std::max (peak, std::abs (x));
        // The bound is relative to the expected peak, so it stays equally strict however far a
        // longer chain spreads its energy.
        EXPECT_LT (maxDifference (mixAfterCycle(), expected), 1e-9 * peak) << count << " slots";
    }
}

TEST_F (EngineFixture, SlotChainSettings)
{
    loadSlot (0, 21);
    // Taken before any setting is changed; every row is compared with this one buffer.
    const auto conditioned = buffer (0, 1);

    // The delay counts whole samples at 48 kHz, so 1 ms is 48 of them and 0.5 ms is 24. Out of
    // range values expect the same result as the nearest limit.
    const struct
    {
        const char* what;
        double delay, lowCut, highCut;
        bool inverted;
        int shift; // samples of delay expected, or -1 when the IR must differ
        double sign;
    } cases[] = {
        { "filters at their off values", 0.0, 20.0, 20000.0, false, 0, 1.0 },
        { "1 ms gives 48 zeros", 1.0, 20.0, 20000.0, false, 48, 1.0 },
        { "0.5 ms", 0.5, 20.0, 20000.0, false, 24, 1.0 },
        { "5 ms is held to 1 ms", 5.0, 20.0, 20000.0, false, 48, 1.0 },
        { "negative delay is none", -2.0, 20.0, 20000.0, false, 0, 1.0 },
        { "inverted", 0.0, 20.0, 20000.0, true, 0, -1.0 },
        { "a low cut just above 20 Hz filters", 0.0, 20.5, 20000.0, false, -1, 1.0 },
        { "a high cut below 20 kHz filters", 0.0, 20.0, 19000.0, false, -1, 1.0 },
        { "a low cut below 20 Hz is held to 20 Hz", 0.0, 3.0, 20000.0, false, 0, 1.0 },
    };

    // Each row sets all four controls, so nothing carries over from the row before.
    for (const auto& c : cases)
    {
        session->setSlotDelay (0, c.delay);
        session->setSlotLowCut (0, c.lowCut);
        session->setSlotHighCut (0, c.highCut);
        session->setSlotPhaseInverted (0, c.inverted);
        engine->runCycle();
        const auto processed = buffer (0, 2);

        // A filtered IR has no simple closed form here, so these rows only require a clear
        // difference from the unfiltered one.
        if (c.shift < 0)
        {
            EXPECT_GT (maxDifference (processed, conditioned), 1e-6) << c.what;
            continue;
        }
        for (int k = 0; k < c.shift; ++k)
            ASSERT_EQ (processed[(size_t) k], 0.0) << c.what << " at " << k;
        // The comparison is exact: filters at their off values may not even add rounding errors.
        // With a delay of 48 the last 48 conditioned samples drop off the end.
        for (int k = c.shift; k < n; ++k)
            ASSERT_EQ (processed[(size_t) k], c.sign * conditioned[(size_t) (k - c.shift)]) << c.what << " at " << k;
    }
}

TEST_F (EngineFixture, OnlyRealChangesRemix)
{
    loadSlot (0, 31);
    engine->runCycle();
    const auto counter = engine->getPlotCounter();
    ASSERT_GT (counter, 0);

    engine->runCycle();
    // A rename sets the session's own mix-changed flag, so the engine cannot take that flag alone
    // as its reason to mix again.
    session->setSlotName (0, "new name");
    engine->runCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter) << "no change and a rename do not re-mix";

    // With a single slot the weighted average is the same at any level, but the changed setting
    // still counts as a reason to mix.
    session->setSlotLevel (0, -1.0);
    engine->runCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter + 1);

    // The same file loaded again counts as new content.
    loadSlot (0, 31);
    engine->runCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter + 2);

    // Nothing in the session changed since the last cycle, so the request alone has to bring about
    // the third mix.
    engine->requestRecompute();
    engine->runCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter + 3);
}

TEST_F (EngineFixture, AChangeOfTheReferenceRemixesAtOnce)
{
    loadSlot (0, 41);
    const auto plain = mixAfterCycle();

    // A unit impulse as reference leaves the slot as it was.
    std::vector<double> impulse ((size_t) n, 0.0);
    // An impulse at sample 0 has the value 1 at every frequency, so compensating for it divides by
    // 1 throughout.
    impulse[0] = 1.0;
    records.push_back (makeRecord ("/irs/impulse.wav", "impulse", impulse, {}, 1, 8192));
    session->loadSlots (juce::Array<IRRecord*> { records.back().get() }, 8);
    auto counter = engine->getPlotCounter();
    const auto withImpulse = mixAfterCycle();
    // Exactly one more: the reference takes effect in the very next cycle and does not trigger a
    // second mix.
    EXPECT_EQ (engine->getPlotCounter(), counter + 1) << "loading the reference re-mixed";
    EXPECT_LT (maxDifference (withImpulse, plain), 1e-9);

    loadSlot (8, 42);
    const auto compensated = mixAfterCycle();
    EXPECT_GT (maxDifference (compensated, plain), 1e-3) << "a real reference changes the mix";

    session->setSlotMuted (8, true);
    counter = engine->getPlotCounter();
    const auto afterMute = mixAfterCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter + 1);
    // Muting takes the compensation out entirely, so the mix returns to the one made before any
    // reference was loaded.
    EXPECT_LT (maxDifference (afterMute, plain), 1e-12);

    // No cycle runs between these two calls, so the engine never sees the reference unmuted: it
    // goes from a muted one straight to none.
    session->setSlotMuted (8, false);
    session->clearSlot (8);
    engine->runCycle();
    EXPECT_EQ (engine->getPlotCounter(), counter + 1) << "a muted reference going away changes nothing";
}

namespace
{
// A unit impulse through two first-order sections: a 12 dB an octave slope
// past the corner.
std::vector<double> filteredImpulse (int type, double hz)
{
    // The section is designed from its type and frequency, so both are set before design(). Each
    // run filters the samples in place, and the second adds another 6 dB an octave to the slope of
    // the first.
    std::vector<double> samples ((size_t) n, 0.0);
    samples[0] = 1.0;
    FilterSection section;
    section.type = type;
    section.frequency = hz;
    section.design();
    section.run (samples.data());
    section.run (samples.data());
    return samples;
}

// The mean power of the bins from one frequency to another, in dB.
double bandPowerDb (std::vector<double> samples, double fromHz, double toHz)
{
    // Bin k lies at k times 48000 / n Hz, so the loop ends with bin n / 2 at 24 kHz. Both ends of
    // the band are included, and it has to hold at least one bin for the mean to exist.
    std::vector<double> re ((size_t) n), im ((size_t) n);
    fft_double (false, samples.data(), nullptr, re.data(), im.data());
    double sum = 0.0;
    int bins = 0;
    for (int k = 0; k <= n / 2; ++k)
        if (const auto hz = k * 48000.0 / n; hz >= fromHz && hz <= toHz)
        {
            sum += re[(size_t) k] * re[(size_t) k] + im[(size_t) k] * im[(size_t) k];
            ++bins;
        }
    return 10.0 * std::log10 (sum / bins);
}
} // namespace

// A reference says little about the pitches it hardly reaches: a power amp's
// reference high-passed at 40 Hz, or a microphone's low-passed at 6 kHz,
// lifts the mix's lowest and highest octaves no more than 12 dB above its
// midband. Bounded only by the reference's strongest bin,
// the high-passed one lifted the mix's DC 30 dB above its midband.
TEST_F (EngineFixture, AReferenceLiftsThePitchesItHardlyReachesBoundedly)
{
    loadSlot (0, 61);
    // The slot's mix without a reference gives the balance between bands that the lift is measured
    // against.
    const auto plain = normalised (mixAfterCycle());

    struct Case
    {
        const char* what;
        std::vector<double> reference;
    };

    const Case cases[] = {
        { "high-passed at 40 Hz", filteredImpulse (FilterSection::highPass, 40.0) },
        { "low-passed at 6 kHz", filteredImpulse (FilterSection::lowPass, 6000.0) },
    };

    for (const auto& c : cases)
    {
        // Each reference replaces the one before in slot 8, while the records stay in the fixture
        // until the test ends.
        records.push_back (makeRecord ("/irs/reference.wav", "reference", c.reference, {}, 1, 8192));
        session->loadSlots (juce::Array<IRRecord*> { records.back().get() }, 8);
        const auto compensated = normalised (mixAfterCycle());

        // Against the midband, which the reference passes as it is.
        const auto lift = [&] (double fromHz, double toHz)
        { return bandPowerDb (compensated, fromHz, toHz) - bandPowerDb (compensated, 500.0, 2000.0)
                 - (bandPowerDb (plain, fromHz, toHz) - bandPowerDb (plain, 500.0, 2000.0)); };
        // The mix's own balance is taken off first: a band 8 dB above the midband with the
        // reference and 2 dB below it without counts as a lift of 10 dB. This band includes the
        // bin at 0 Hz.
        EXPECT_LE (lift (0.0, 20.0), 12.0) << c.what;
        EXPECT_LE (lift (12000.0, 24000.0), 12.0) << c.what;
    }
}

TEST_F (EngineFixture, NothingUndefinedReachesThePlotsOrTheMix)
{
    // A silent reference has no spectrum to divide by; a silent slot has no energy.
    loadSlot (0, 51);
    // A reference of nothing but zeros, the case in which compensating would divide by zero at
    // every frequency.
    records.push_back (makeRecord ("/irs/silence.wav", "silence", std::vector<double> ((size_t) n, 0.0)));
    session->loadSlots (juce::Array<IRRecord*> { records.back().get() }, 8);
    const auto mix = mixAfterCycle();
    for (auto v : mix)
        ASSERT_TRUE (std::isfinite (v));

    juce::MemoryBlock spectrum, waveform;
    engine->getSpectrumPlot (spectrum);
    engine->getWaveformPlot (waveform);
    // 400 points of four bytes each.
    EXPECT_EQ (spectrum.getSize(), 1600u);
    EXPECT_EQ (waveform.getSize(), 1600u);
    EXPECT_TRUE (allFiniteValues (spectrum));
    EXPECT_TRUE (allFiniteValues (waveform));

    // Mixing in series ends with a division by the chain's energy, so its result is checked for
    // finite values separately.
    session->setSerialMix (true);
    session->clearSlot (8);
    const auto series = mixAfterCycle();
    for (auto v : series)
        ASSERT_TRUE (std::isfinite (v));
}

TEST_F (EngineFixture, WithoutAProcessorNoPlotsAreMade)
{
    // Attaching again with null as the last argument takes the processor away. Mixing goes on, so
    // the mix below is valid while the plot counter stays at 0.
    engine->attach (*session, owner, nullptr);
    loadSlot (0, 62);
    engine->runCycle();
    EXPECT_TRUE (engine->isMixValid());
    EXPECT_EQ (engine->getPlotCounter(), 0);
    juce::MemoryBlock spectrum;
    engine->getSpectrumPlot (spectrum);
    // Undrawn plots still hand out their 400 points, all of them zero.
    const auto* s = static_cast<const float*> (spectrum.getData());
    EXPECT_TRUE (std::all_of (s, s + 400, [] (float v)
                              { return v == 0.0f; }))
        << "the plots were not drawn";
}

TEST_F (EngineFixture, PlotsShowTheMix)
{
    loadSlot (0, 61);
    engine->runCycle();
    juce::MemoryBlock waveform, spectrum;
    engine->getWaveformPlot (waveform);
    engine->getSpectrumPlot (spectrum);
    const auto* w = static_cast<const float*> (waveform.getData());
    const auto* s = static_cast<const float*> (spectrum.getData());

    // With one slot the mix equals the slot's processed buffer, so that can stand in for it here.
    const auto mix = buffer (0, 2);
    // The waveform plot shows the first 400 samples, and the peak is taken from those alone, not
    // from the whole mix.
    double peak = 0.0;
    for (int i = 0; i < 400; ++i)
        peak = std::max (peak, std::abs (mix[(size_t) i]));
    float largest = 0.0f, highestSpectrum = -2.0f;
    for (int i = 0; i < 400; ++i)
    {
        // The plot divides by the peak and then by 1.1, so the largest sample is drawn at about
        // 0.909 and keeps some distance from the edge.
        EXPECT_NEAR (w[i], mix[(size_t) i] / peak / 1.1, 1e-5);
        largest = std::max (largest, std::abs (w[i]));
        highestSpectrum = std::max (highestSpectrum, s[i]);
    }
    EXPECT_NEAR (largest, 1.0 / 1.1, 1e-5);
    EXPECT_LE (highestSpectrum, 1.0f);
}

TEST_F (EngineFixture, AMixTakesEachSlotAsItWasLastProcessed)
{
    // An export mixes on its caller's thread, between cycles: a slot loaded or
    // changed since the last cycle must not enter with a processed IR that does
    // not belong to its settings.
    DeviceInfo device;
    // A model the engine can encode for, so the refusal below is due to the slots alone.
    device.modelByte = 3;
    SystemInfo system;
    loadSlot (0, 71);
    EXPECT_FALSE (engine->encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "mix")) << "nothing processed yet: no image of silence";

    engine->runCycle();
    const auto first = buffer (0, 2);
    // Slot 1 is loaded and slot 0 muted with no cycle in between, so the engine's processed state
    // is now older than the session's.
    loadSlot (1, 72);
    session->setSlotMuted (0, true);
    ASSERT_TRUE (engine->encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "mix"));
    std::vector<double> mix;
    engine->getMix (mix);
    // Slot 0 still enters as the last cycle saw it, unmuted and at 0 dB, and as the only one its
    // weight is 1, hence the exact match.
    EXPECT_EQ (mix, first) << "slot 0 as processed; slot 1 not yet";

    const auto next = mixAfterCycle();
    // After the cycle slot 0 is muted and slot 1 processed, so the mix is slot 1 alone.
    EXPECT_EQ (next, buffer (1, 2)) << "the next cycle brings both changes in";
}
