#include "SyxTestImages.h"
#include "TestFolder.h"

#include "ir/core/FftDouble.h"
#include "ir/core/ReferenceCompensator.h"

#include <gtest/gtest.h>

using namespace syxtest;

namespace
{
struct Spectrum
{
    std::vector<double> re = std::vector<double> (16384), im = std::vector<double> (16384);
};

Spectrum spectrumOf (std::vector<double> samples)
{
    Spectrum spectrum;
    ReferenceCompensator::computeReferenceSpectrum (samples.data(), 16384, spectrum.re.data(), spectrum.im.data());
    return spectrum;
}

std::vector<double> impulse (int at = 0)
{
    std::vector<double> samples (16384, 0.0);
    samples[(size_t) at] = 1.0;
    return samples;
}
} // namespace

TEST (ReferenceCompensator, UnitImpulseReferenceLeavesTheIRUnchanged)
{
    const auto ir = decayingTone (3000);
    auto buffer = ir;
    ReferenceCompensator compensator;
    const auto reference = spectrumOf (impulse());

    compensator.compensateWithReference (buffer.data(), reference.re.data(), reference.im.data());

    for (size_t i = 0; i < buffer.size(); ++i)
        ASSERT_NEAR (buffer[i], ir[i], 1.0e-12) << i;
}

TEST (ReferenceCompensator, CompensatingAnIRByItselfGivesAUnitImpulse)
{
    auto buffer = decayingTone (3000);
    ReferenceCompensator compensator;
    const auto reference = spectrumOf (buffer);

    compensator.compensateWithReference (buffer.data(), reference.re.data(), reference.im.data());

    EXPECT_NEAR (buffer[0], 1.0, 1.0e-9);

    for (size_t i = 1; i < buffer.size(); ++i)
        ASSERT_NEAR (buffer[i], 0.0, 1.0e-9) << i;
}

TEST (ReferenceCompensator, ReferenceWithSilentBinsGivesFiniteOutput)
{
    // Two equal taps cancel at half the sample rate; a box of 2048 equal taps
    // silences every eighth bin.
    std::vector<double> twoTaps (16384, 0.0), eightTaps (16384, 0.0);
    twoTaps[0] = twoTaps[1] = 1.0;
    std::fill (eightTaps.begin(), eightTaps.begin() + 2048, 1.0);

    for (const auto& reference : { twoTaps, eightTaps })
    {
        auto buffer = decayingTone (3000);
        ReferenceCompensator compensator;
        const auto spectrum = spectrumOf (reference);
        compensator.compensateWithReference (buffer.data(), spectrum.re.data(), spectrum.im.data());

        for (const auto sample : buffer)
            ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) < 1.0e6);
    }
}

TEST (ReferenceCompensator, SilentReferenceLeavesTheIRAlone)
{
    const auto ir = decayingTone (100);
    auto buffer = ir;
    ReferenceCompensator compensator;
    const auto silent = spectrumOf (std::vector<double> (16384, 0.0));
    compensator.compensateWithReference (buffer.data(), silent.re.data(), silent.im.data());
    EXPECT_EQ (buffer, ir);
}

TEST (ReferenceCompensator, ShortReferenceIsFadedBeforeItsEnd)
{
    struct Case
    {
        int length;
        int firstFaded; // -1: nothing faded
    };

    const Case cases[] = { { 16384, -1 }, { 100, 36 }, { 30, 0 } };

    for (const auto& c : cases)
    {
        std::vector<double> samples (16384, 1.0);
        Spectrum spectrum;
        ReferenceCompensator::computeReferenceSpectrum (samples.data(), c.length, spectrum.re.data(), spectrum.im.data());

        const auto fadeStart = c.length - 64;

        for (int i = 0; i < 16384; ++i)
        {
            const auto expected = (c.firstFaded >= 0 && i >= c.firstFaded && i < c.length)
                                      ? 0.5 + 0.5 * std::cos ((i - fadeStart) * juce::MathConstants<double>::pi / 64)
                                      : 1.0;
            ASSERT_NEAR (samples[(size_t) i], expected, 1.0e-15) << c.length << " " << i;
        }

        // The spectrum is the forward transform of the faded samples.
        std::vector<double> re (16384), im (16384);
        fft_double (false, samples.data(), nullptr, re.data(), im.data());
        EXPECT_EQ (re, spectrum.re);
    }
}

TEST (ReferenceCompensator, ReferenceLoadsFromAFileWithAChosenChannel)
{
    TestFolder folder;
    const auto mono = folder.sox ("mono.wav", { "-r", "48000", "-b", "24", "-c", "1" }, { "synth", "1000s", "sine", "500", "gain", "-3" });
    const auto stereo = folder.sox ("stereo.wav", { "-r", "48000", "-b", "24", "-c", "2" }, { "synth", "1000s", "sine", "500" });

    std::vector<double> samples (16384, 7.0);
    Spectrum spectrum;
    ASSERT_TRUE (loadReferenceSpectrum (mono.getFullPathName(), samples.data(), spectrum.re.data(), spectrum.im.data()));
    EXPECT_GT (std::abs (samples[10]), 0.01);
    EXPECT_EQ (samples[9000], 0.0);

    std::vector<double> re (16384), im (16384);
    fft_double (false, samples.data(), nullptr, re.data(), im.data());
    EXPECT_EQ (re, spectrum.re);
    EXPECT_EQ (im, spectrum.im);

    // A stereo file whose side is not chosen yet, or no file: nothing is touched.
    for (const auto& path : { stereo.getFullPathName(), folder.file ("missing.wav").getFullPathName() })
    {
        std::vector<double> untouched (16384, 7.0);
        Spectrum keep;
        keep.re.assign (16384, 3.0);
        EXPECT_FALSE (loadReferenceSpectrum (path, untouched.data(), keep.re.data(), keep.im.data()));
        EXPECT_EQ (untouched[0], 7.0);
        EXPECT_EQ (keep.re[0], 3.0);
    }
}
