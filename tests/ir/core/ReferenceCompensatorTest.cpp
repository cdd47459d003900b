#include "SyxTestImages.h"
#include "TestFolder.h"

#include "ir/core/FftDouble.h"
#include "ir/core/ReferenceCompensator.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>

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

// An IR with energy across the band (a click ringing on as a quiet tone,
// which never outweighs it: no bin is 60 dB below its strongest) divided by
// itself.
TEST (ReferenceCompensator, CompensatingAnIRByItselfGivesAUnitImpulse)
{
    auto buffer = decayingTone (3000);
    for (auto& sample : buffer)
        sample *= 0.004;
    buffer[0] += 1.0;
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

namespace
{
// Decaying white noise, its spectrum shaped by gain (of the frequency in Hz)
// without a change of phase.
std::vector<double> shapedNoise (unsigned seed, const std::function<double (double)>& gain)
{
    juce::Random random ((juce::int64) seed);
    std::vector<double> samples (16384, 0.0), re (16384), im (16384);
    for (int i = 0; i < 8192; ++i)
        samples[(size_t) i] = (random.nextDouble() * 2.0 - 1.0) * std::exp (-i / 1500.0);
    fft_double (false, samples.data(), nullptr, re.data(), im.data());
    for (int k = 0; k < 16384; ++k)
    {
        const auto g = gain (std::min (k, 16384 - k) * 48000.0 / 16384.0);
        re[(size_t) k] *= g;
        im[(size_t) k] *= g;
    }
    std::vector<double> shaped (16384), imaginary (16384);
    fft_double (true, re.data(), im.data(), shaped.data(), imaginary.data());
    return shaped;
}

// The share of the samples' energy in the bins below the frequency.
double shareBelow (const std::vector<double>& samples, double hz)
{
    std::vector<double> re (16384), im (16384);
    auto copy = samples;
    fft_double (false, copy.data(), nullptr, re.data(), im.data());
    double below = 0.0, total = 0.0;
    for (int k = 0; k < 16384; ++k)
    {
        const auto power = re[(size_t) k] * re[(size_t) k] + im[(size_t) k] * im[(size_t) k];
        total += power;
        below += std::min (k, 16384 - k) * 48000.0 / 16384.0 < hz ? power : 0.0;
    }
    return below / total;
}
} // namespace

// A power amp's reference high-passed at 40 Hz holds next to nothing below
// it. A sealed cab's IR (falling 12 dB an octave below 80 Hz) compensated by
// it keeps its low end where it was: the hole's boost is bounded, so the
// result is not turned into rumble. A reference with energy across the band,
// however uneven, is divided exactly.
TEST (ReferenceCompensator, AReferenceWithAnEmptyBandIsBoundedAndOneWithoutIsDividedExactly)
{
    const auto cab = shapedNoise (7, [] (double hz)
                                  { const auto x = std::pow (hz / 80.0, 2.0); return x / (1.0 + x); });
    const auto amp = shapedNoise (8, [] (double hz)
                                  { return hz < 40.0 ? 1.0e-6 : 1.0; });

    auto buffer = cab;
    ReferenceCompensator compensator;
    const auto ampSpectrum = spectrumOf (amp);
    compensator.compensateWithReference (buffer.data(), ampSpectrum.re.data(), ampSpectrum.im.data());
    // Bounded only 100 dB down, the hole's boost put 60% of its energy there.
    EXPECT_LT (shareBelow (buffer, 40.0), shareBelow (cab, 40.0));

    // An echo 4 dB down: combs from +4 to -8 dB, and full at both ends of
    // the band.
    std::vector<double> echo (16384, 0.0);
    echo[0] = 1.0;
    echo[12] = 0.6;
    const auto echoSpectrum = spectrumOf (echo);
    std::vector<double> re (16384), im (16384), outRe (16384), outIm (16384);
    auto expected = cab;
    fft_double (false, expected.data(), nullptr, re.data(), im.data());
    for (size_t k = 0; k < 16384; ++k)
    {
        const std::complex<double> quotient = std::complex<double> (re[k], im[k]) / std::complex<double> (echoSpectrum.re[k], echoSpectrum.im[k]);
        re[k] = quotient.real();
        im[k] = quotient.imag();
    }
    fft_double (true, re.data(), im.data(), outRe.data(), outIm.data());
    buffer = cab;
    compensator.compensateWithReference (buffer.data(), echoSpectrum.re.data(), echoSpectrum.im.data());
    for (size_t i = 0; i < 16384; ++i)
        ASSERT_NEAR (buffer[i], outRe[i], 1.0e-9) << i;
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
