#include "ir/core/ReferenceCompensator.h"

#include "ir/core/FftDouble.h"
#include "ir/core/IRBatchLoader.h"

#include <algorithm>
#include <array>
#include <complex>

namespace
{
constexpr int fadeLength = 64;
constexpr int spectrumBins = IRGeometry::spectrumBins;

// Inside the band the reference covers, a bin more than 60 dB below the
// reference's own level is divided by that floor: a notch of the reference
// gives a bounded gain, never a whistle.
constexpr double inBandFloorRatio = 1.0e-6; // 60 dB on the magnitude
// The band the reference covers runs from the lowest to the highest bin
// within 6 dB of its own level. Outside it the reference says nothing about
// the sound (a power amp's below its coupling capacitors' cut-off, a
// microphone's above its top), so no bin there is lifted above the level:
// the mix keeps the balance it has without the reference.
constexpr double bandEdgeRatio = 0.25; // 6 dB on the magnitude
// The level is the median over frequencies spaced evenly in pitch from
// 20 Hz up, so each octave counts alike and a low-passed reference, whose
// stopband fills most of the linearly spaced bins, is measured in its band.
constexpr int levelPoints = 256;
constexpr double lowestLevelHz = 20.0;

double fadeWindow (int i)
{
    return 0.5 + 0.5 * std::cos (i * juce::MathConstants<double>::pi / fadeLength);
}

double powerAt (const double* re, const double* im, int bin)
{
    return re[bin] * re[bin] + im[bin] * im[bin];
}

double medianPower (const double* re, const double* im)
{
    const auto lowestBin = std::ceil (lowestLevelHz * IRGeometry::bufferLength / IRGeometry::sampleRate);
    const auto span = std::log ((double) spectrumBins / lowestBin);
    std::array<double, levelPoints> powers {};

    for (int i = 0; i < levelPoints; ++i)
    {
        const auto bin = (int) std::lround (lowestBin * std::exp (span * i / (levelPoints - 1)));
        powers[(size_t) i] = powerAt (re, im, bin);
    }

    const auto middle = powers.begin() + levelPoints / 2;
    std::nth_element (powers.begin(), middle, powers.end());
    return *middle;
}

// 1 / R = conj(R) / |R|^2, with |R|^2 held at the floor: a bin far below it
// is cut rather than lifted without bound.
std::complex<double> inBandInverse (double re, double im, double floorPower)
{
    return std::complex<double> (re, -im) / juce::jmax (re * re + im * im, floorPower);
}

// The reference's phase is undone, but its magnitude is taken as at least
// its level, so the bin keeps its place against the band.
std::complex<double> outOfBandInverse (double re, double im, double levelPower)
{
    const auto magnitude = std::sqrt (re * re + im * im);
    const auto level = std::sqrt (levelPower);

    if (! (magnitude > 0.0))
        return 1.0 / level;

    return std::complex<double> (re, -im) / (magnitude * juce::jmax (magnitude, level));
}

// The lowest and highest bins (0 to the Nyquist bin) of at least edgePower.
std::pair<int, int> coveredBand (const double* re, const double* im, double edgePower)
{
    int low = 0, high = spectrumBins;

    while (low < high && powerAt (re, im, low) < edgePower)
        ++low;
    while (high > low && powerAt (re, im, high) < edgePower)
        --high;

    return { low, high };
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
        for (int i = 0; i < fadeLength; ++i)
            if (const auto index = length - fadeLength + i; index >= 0)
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

    // A reference silent at most pitches still gets a level above zero.
    const auto levelPower = juce::jmax (medianPower (re, im), strongest * inBandFloorRatio);
    const auto [bandLow, bandHigh] = coveredBand (re, im, levelPower * bandEdgeRatio);

    if (! fft_double (false, buffer, nullptr, spectrumRe.data(), spectrumIm.data()))
        return;

    for (int k = 0; k < irLength; ++k)
    {
        const auto bin = juce::jmin (k, irLength - k);
        const auto inverse = bin >= bandLow && bin <= bandHigh ? inBandInverse (re[k], im[k], levelPower * inBandFloorRatio)
                                                               : outOfBandInverse (re[k], im[k], levelPower);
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
