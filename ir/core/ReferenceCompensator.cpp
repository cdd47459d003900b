#include "ir/core/ReferenceCompensator.h"

#include "ir/core/FftDouble.h"
#include "ir/core/IRBatchLoader.h"

#include <algorithm>
#include <complex>

namespace
{
constexpr int tailFadeLength = 64;
constexpr int spectrumBins = IRGeometry::spectrumBins;

// No bin is lifted more than 12 dB above what the reference's passband level
// asks: where the reference is quieter (a dip, a roll-off, a band it does not
// cover at all) the division holds at that bound, so an empty band is not
// turned into rumble or hiss, and a notch never into a whistle.
constexpr double liftBoundRatio = 0.25118864315095801; // 12 dB below the level, on the magnitude
// The passband level is the strongest octave of the reference, its power
// averaged over the octave's bins: a stray tone or a DC offset fills a bin
// or two, not an octave, and a reference that covers only a few octaves
// (low-passed at 200 Hz, say) is measured in them. Octaves start from 20 Hz
// and step by a sixth of one.
constexpr double lowestLevelHz = 20.0;
constexpr double levelStepsPerOctave = 6.0;
// A reference silent in every octave (a lone DC or Nyquist bin) is measured
// by its strongest bin, 60 dB down.
constexpr double loneBinRatio = 1.0e-6;

double fadeWindow (int i)
{
    return 0.5 + 0.5 * std::cos (i * juce::MathConstants<double>::pi / tailFadeLength);
}

double powerAt (const double* re, const double* im, int bin)
{
    return re[bin] * re[bin] + im[bin] * im[bin];
}

// The mean power of the reference's strongest octave from 20 Hz up; sums is
// scratch for the running sums of the bins' powers.
double passbandPower (const double* re, const double* im, double* sums)
{
    sums[0] = 0.0;
    for (int bin = 0; bin <= spectrumBins; ++bin)
        sums[bin + 1] = sums[bin] + powerAt (re, im, bin);

    const auto binHz = IRGeometry::sampleRate / IRGeometry::bufferLength;
    const auto step = std::exp2 (1.0 / levelStepsPerOctave);
    double strongest = 0.0;

    for (auto lowHz = lowestLevelHz; 2.0 * lowHz <= spectrumBins * binHz; lowHz *= step)
    {
        const auto first = (int) std::ceil (lowHz / binHz);
        const auto last = (int) std::floor (2.0 * lowHz / binHz);
        strongest = juce::jmax (strongest, (sums[last + 1] - sums[first]) / (last - first + 1));
    }

    return strongest;
}

// 1 / R = conj(R) / |R|^2, with |R| taken as at least the smallest: the
// phase is undone in every bin, the magnitude lifted at most to 1 / smallest.
std::complex<double> boundedInverse (double re, double im, double smallest)
{
    const auto power = re * re + im * im;

    if (power >= smallest * smallest)
        return std::complex<double> (re, -im) / power;
    if (! (power > 0.0))
        return 1.0 / smallest;

    return std::complex<double> (re, -im) / (std::sqrt (power) * smallest);
}
} // namespace

ReferenceCompensator::ReferenceCompensator()
    : spectrumRe (irLength), spectrumIm (irLength), productRe (irLength), productIm (irLength), resultRe (irLength), resultIm (irLength)
{
}

void ReferenceCompensator::computeReferenceSpectrum (double* samples, int length, double* re, double* im)
{
    if (samples == nullptr || re == nullptr || im == nullptr)
        return;

    std::fill (re, re + irLength, 0.0);
    std::fill (im, im + irLength, 0.0);

    if (length < irLength)
        for (int i = 0; i < tailFadeLength; ++i)
            if (const auto index = length - tailFadeLength + i; index >= 0)
                samples[index] *= fadeWindow (i);

    fft_double (false, samples, nullptr, re, im);
}

void ReferenceCompensator::compensateWithReference (double* buffer, const double* re, const double* im)
{
    if (buffer == nullptr || re == nullptr || im == nullptr)
        return;

    double strongest = 0.0;

    for (int k = 0; k < irLength; ++k)
        strongest = juce::jmax (strongest, powerAt (re, im, k));

    if (! (strongest > 0.0) || ! std::isfinite (strongest))
        return;

    const auto levelPower = juce::jmax (passbandPower (re, im, productRe.data()), strongest * loneBinRatio);
    const auto smallest = std::sqrt (levelPower) * liftBoundRatio;

    if (! fft_double (false, buffer, nullptr, spectrumRe.data(), spectrumIm.data()))
        return;

    for (int k = 0; k < irLength; ++k)
    {
        const auto inverse = boundedInverse (re[k], im[k], smallest);
        productRe[(size_t) k] = spectrumRe[(size_t) k] * inverse.real() - spectrumIm[(size_t) k] * inverse.imag();
        productIm[(size_t) k] = spectrumRe[(size_t) k] * inverse.imag() + spectrumIm[(size_t) k] * inverse.real();
    }

    if (fft_double (true, productRe.data(), productIm.data(), resultRe.data(), resultIm.data()))
        std::copy (resultRe.begin(), resultRe.end(), buffer);
}

bool loadReferenceSpectrum (const juce::String& path, double* samples, double* re, double* im)
{
    if (samples == nullptr || re == nullptr || im == nullptr)
        return false;

    IRBatchLoader loader (juce::StringArray { path });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);

    if (records.size() != 1 || ! records[0]->ok)
        return false;

    const auto& record = *records[0];

    if (record.channel != IRRecord::leftChannel && record.channel != IRRecord::rightChannel)
        return false;

    record.getChosenChannel().copyTo (samples, ReferenceCompensator::irLength);
    std::fill (re, re + ReferenceCompensator::irLength, 0.0);
    std::fill (im, im + ReferenceCompensator::irLength, 0.0);

    IRConditioner conditioner;
    conditioner.fadeOut (samples, juce::jmin (record.length, IRConditioner::maxFadeEnd));
    return fft_double (false, samples, nullptr, re, im);
}
