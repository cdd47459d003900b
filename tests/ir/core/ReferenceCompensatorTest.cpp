#include "SyxTestImages.h"
#include "TestFolder.h"

#include "ir/core/FftDouble.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/ReferenceCompensator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <iostream>
#include <string>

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
} // namespace

// A reference with energy across the band, however uneven, is divided
// exactly: an echo 6 dB down combs from +3.5 to -6 dB, and is full at both
// ends of the band.
TEST (ReferenceCompensator, AReferenceWithoutDeepDipsIsDividedExactly)
{
    const auto cab = shapedNoise (7, [] (double hz)
                                  { const auto x = std::pow (hz / 80.0, 2.0); return x / (1.0 + x); });
    std::vector<double> echo (16384, 0.0);
    echo[0] = 1.0;
    echo[12] = 0.5;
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
    auto buffer = cab;
    ReferenceCompensator compensator;
    compensator.compensateWithReference (buffer.data(), echoSpectrum.re.data(), echoSpectrum.im.data());
    for (size_t i = 0; i < 16384; ++i)
        ASSERT_NEAR (buffer[i], outRe[i], 1.0e-9) << i;
}

namespace
{
// One second-order section of the audio cookbook, or a first-order one
// (b2 and a2 zero), run over the samples in place.
struct Section
{
    double b0, b1, b2, a1, a2;

    void run (std::vector<double>& x) const
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& sample : x)
        {
            const auto y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = sample;
            y2 = y1;
            y1 = y;
            sample = y;
        }
    }
};

double omega (double hz)
{
    return 2.0 * juce::MathConstants<double>::pi * hz / 48000.0;
}

Section normalised (double b0, double b1, double b2, double a0, double a1, double a2)
{
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

Section lowPass (double hz, double q)
{
    const auto c = std::cos (omega (hz)), alpha = std::sin (omega (hz)) / (2.0 * q);
    return normalised ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Section highPass (double hz, double q)
{
    const auto c = std::cos (omega (hz)), alpha = std::sin (omega (hz)) / (2.0 * q);
    return normalised ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Section peak (double hz, double q, double db)
{
    const auto c = std::cos (omega (hz)), alpha = std::sin (omega (hz)) / (2.0 * q), a = std::pow (10.0, db / 40.0);
    return normalised (1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

Section firstOrderLowPass (double hz)
{
    const auto k = std::tan (omega (hz) / 2.0);
    return normalised (k, k, 0.0, 1.0 + k, k - 1.0, 0.0);
}

// Butterworth sections: fourth order, and third order with a first-order one.
std::vector<Section> fourthOrder (Section (*section) (double, double), double hz)
{
    return { section (hz, 0.54119610014619701), section (hz, 1.3065629648763764) };
}

std::vector<Section> thirdOrderLowPass (double hz)
{
    return { firstOrderLowPass (hz), lowPass (hz, 1.0) };
}

std::vector<double> filteredImpulse (const std::vector<Section>& sections)
{
    auto samples = impulse();
    for (const auto& section : sections)
        section.run (samples);
    return samples;
}

// The reference as a WAV file at full scale with something stray added at
// -58 dBFS (stray gives it per sample), kept and conditioned as the
// reference slot keeps and conditions it.
Spectrum loadedReference (std::vector<double> samples, int length, const std::function<double (int)>& stray = {})
{
    const auto peakLevel = std::abs (*std::max_element (samples.begin(), samples.end(), [] (double a, double b)
                                                        { return std::abs (a) < std::abs (b); }));
    std::fill (samples.begin() + length, samples.end(), 0.0);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = samples[(size_t) i] / peakLevel + (stray ? std::pow (10.0, -58.0 / 20.0) * stray (i) : 0.0);

    const auto kept = std::min (length, IRConditioner::maxFadeEnd);
    IRConditioner conditioner;
    conditioner.fadeOut (samples.data(), kept);
    normaliseEnergy (samples.data(), kept);
    Spectrum spectrum;
    ReferenceCompensator::computeReferenceSpectrum (samples.data(), length, spectrum.re.data(), spectrum.im.data());
    return spectrum;
}

struct Shape
{
    std::string what;
    Spectrum reference;
    // Where the reference is at its passband level.
    double passFromHz, passToHz;
};

double hzOf (int bin)
{
    return bin * 48000.0 / 16384.0;
}

double magnitude (const std::vector<double>& re, const std::vector<double>& im, int bin)
{
    return std::hypot (re[(size_t) bin], im[(size_t) bin]);
}

// The reference's passband level: the median magnitude of its bins there.
double passbandLevel (const Shape& shape)
{
    std::vector<double> magnitudes;
    for (int bin = 0; bin <= 8192; ++bin)
        if (hzOf (bin) >= shape.passFromHz && hzOf (bin) <= shape.passToHz)
            magnitudes.push_back (magnitude (shape.reference.re, shape.reference.im, bin));
    std::nth_element (magnitudes.begin(), magnitudes.begin() + (long) magnitudes.size() / 2, magnitudes.end());
    return magnitudes[magnitudes.size() / 2];
}

struct Gains
{
    std::vector<double> re = std::vector<double> (16384), im = std::vector<double> (16384);
};

// What compensating by the reference does to each bin: the spectrum of a
// compensated unit impulse.
Gains gainsOf (const Spectrum& reference)
{
    auto samples = impulse();
    ReferenceCompensator compensator;
    compensator.compensateWithReference (samples.data(), reference.re.data(), reference.im.data());
    Gains gains;
    fft_double (false, samples.data(), nullptr, gains.re.data(), gains.im.data());
    return gains;
}

// The most the compensation lifts a bin above its gain at the reference's
// passband level, in dB.
double worstLift (const Shape& shape, const Gains& gains)
{
    const auto level = passbandLevel (shape);
    double worst = -1000.0;
    for (int bin = 0; bin <= 8192; ++bin)
        worst = std::max (worst, 20.0 * std::log10 (magnitude (gains.re, gains.im, bin) * level));
    return worst;
}

// A speaker cabinet's IR as a measured one looks: a resonant low end, a
// handful of peaks and dips across the band, a steep top, a few early
// reflections, a noisy tail, and now and then a DC offset or a hum.
Shape cabinetLike (int seed)
{
    juce::Random random (seed);
    const auto between = [&random] (double low, double high)
    { return low + (high - low) * random.nextDouble(); };

    const auto lowHz = between (60.0, 130.0), highHz = between (4000.0, 8000.0);
    std::vector<Section> sections { highPass (lowHz, between (0.7, 1.6)) };
    for (auto& section : fourthOrder (lowPass, highHz))
        sections.push_back (section);
    for (int i = 0, peaks = random.nextInt ({ 4, 9 }); i < peaks; ++i)
        sections.push_back (peak (std::exp (between (std::log (150.0), std::log (6000.0))), between (0.7, 5.0), between (-12.0, 12.0)));

    auto samples = impulse();
    for (int i = 0, reflections = random.nextInt ({ 2, 5 }); i < reflections; ++i)
        samples[(size_t) random.nextInt ({ 20, 400 })] += between (-0.5, 0.5);
    for (int i = 1; i < 8192; ++i)
        samples[(size_t) i] += between (-1.0, 1.0) * 0.01 * std::exp (-i / 600.0);
    for (const auto& section : sections)
        section.run (samples);

    const auto length = random.nextInt ({ 2048, 8193 });
    std::function<double (int)> stray;
    if (seed % 3 == 0)
        stray = [] (int)
        { return 1.0; };
    else if (seed % 4 == 0)
        stray = [hz = between (40.0, 200.0)] (int i)
        { return std::sin (omega (hz) * i); };

    return { "cabinet-like IR " + std::to_string (seed), loadedReference (samples, length, stray), 2.0 * lowHz, highHz / 2.0 };
}
} // namespace

// Wherever a reference is empty (below a high-pass, above a low-pass, in a
// dip) its inverse is held 12 dB above its gain at the reference's passband
// level, however little the reference holds there, and a stray tone or DC
// offset does not move that level: the mix is not turned into rumble or hiss.
// Within 6 dB of the level, the reference is still divided exactly.
TEST (ReferenceCompensator, NoBinIsLiftedMoreThan12dBAboveThePassbandsGain)
{
    const auto nyquist = [] (int i)
    { return i % 2 == 0 ? 1.0 : -1.0; };
    const auto offset = [] (int)
    { return 1.0; };
    const Shape shapes[] = {
        { "high-passed at 40 Hz, a DC offset", loadedReference (filteredImpulse (fourthOrder (highPass, 40.0)), 8192, offset), 160.0, 20000.0 },
        { "low-passed at 12 kHz, a tone at Nyquist", loadedReference (filteredImpulse (fourthOrder (lowPass, 12000.0)), 4096, nyquist), 20.0, 6000.0 },
        { "low-passed at 200 Hz", loadedReference (filteredImpulse (fourthOrder (lowPass, 200.0)), 8192), 20.0, 100.0 },
        { "low-passed at 5 kHz, third order", loadedReference (filteredImpulse (thirdOrderLowPass (5000.0)), 2048), 20.0, 2500.0 },
    };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.what);
        const auto gains = gainsOf (shape.reference);
        EXPECT_LE (worstLift (shape, gains), 12.0 + 1.0e-9);

        const auto level = passbandLevel (shape);
        for (int bin = 0; bin <= 8192; ++bin)
        {
            if (const auto m = magnitude (shape.reference.re, shape.reference.im, bin); m >= level / 2.0)
            {
                ASSERT_NEAR (magnitude (gains.re, gains.im, bin) * m, 1.0, 1.0e-9) << hzOf (bin) << " Hz";
            }
        }
    }

    double worst = -1000.0;
    std::string where;
    for (int seed = 1; seed <= 100; ++seed)
    {
        const auto shape = cabinetLike (seed);
        SCOPED_TRACE (shape.what);
        const auto lift = worstLift (shape, gainsOf (shape.reference));
        EXPECT_LE (lift, 12.0 + 1.0e-9);
        if (lift > worst)
            std::tie (worst, where) = std::tie (lift, shape.what);
    }
    std::cout << "the most any of 100 cabinet-like references lifts a bin: " << worst << " dB above its passband's gain (" << where << ")\n";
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
    TAVRIN_SKIP_UNLESS_SOX_RUNS();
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
