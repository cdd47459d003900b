#include "ir/core/IRConditioner.h"

#include "ir/core/FftDouble.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int halfLength = IRConditioner::irLength / 2;

// 10 log10 of a power times this gives the natural log of the magnitude
// (ln(10) / 20, as the program has always rounded it).
constexpr double dbPowerToLnMagnitude = 0.11512779184895233;
// log10 to natural log, likewise as the program has always rounded it.
constexpr double log10ToLn = 2.302555836979047;
// Stands in for a silent bin so its logarithm stays finite (-120 dB).
constexpr double silentBinFloor = 1e-12;
// 1/8193: the smoothing constant grows over the 8193 bins from 0 to Nyquist.
constexpr double binSpacing = 0.00012205541315757354;
constexpr double eulerApprox = 2.7182818;

// (re, im) <- exp(re + i im), bin by bin.
void complexExp (double* re, double* im)
{
    for (int k = 0; k < IRConditioner::irLength; ++k)
    {
        const double magnitude = std::exp (re[k]);
        const double phase = im[k];
        re[k] = magnitude * std::cos (phase);
        im[k] = magnitude * std::sin (phase);
    }
}

} // namespace

IRConditioner::IRConditioner()
    : foldWindow (irLength),
      logMagnitude (irLength),
      spectrumRe (irLength),
      spectrumIm (irLength),
      cepstrumRe (irLength),
      cepstrumIm (irLength),
      smoothed (irLength),
      smoothingWeight (irLength)
{
    prepareFadeWindow();

    // Folding the real cepstrum onto its causal half gives minimum phase.
    foldWindow[0] = 1.0;
    std::fill (foldWindow.begin() + 1, foldWindow.begin() + halfLength, 2.0);
    foldWindow[halfLength] = 1.0;
}

void IRConditioner::prepareFadeWindow()
{
    for (int i = 0; i < fadeLength; ++i)
        fadeWindow[(size_t) i] = 0.5 + 0.5 * std::cos (i * (M_PI / fadeLength));
}

void IRConditioner::fadeOut (double* x, int count) const
{
    if (x == nullptr)
        return;

    const int end = std::clamp (count, 0, maxFadeEnd);

    for (int k = std::max (0, fadeLength - end); k < fadeLength; ++k)
        x[end - fadeLength + k] *= fadeWindow[(size_t) k];

    std::fill (x + end, x + irLength, 0.0);
}

void IRConditioner::copyWithFadeOut (const double* source, double* destination, int count) const
{
    if (source == nullptr || destination == nullptr)
        return;

    const int copied = std::clamp (count, 0, irLength);
    std::copy (source, source + copied, destination);
    fadeOut (destination, count);
}

bool IRConditioner::makeMinimumPhase (double dephase, double* x)
{
    if (x == nullptr)
        return false;

    if (std::all_of (x, x + irLength, [] (double v)
                     { return v == 0.0; }))
        return true;

    fft_double (false, x, nullptr, spectrumRe.data(), spectrumIm.data());

    for (int k = 0; k < irLength; ++k)
    {
        double power = spectrumRe[(size_t) k] * spectrumRe[(size_t) k] + spectrumIm[(size_t) k] * spectrumIm[(size_t) k];

        if (power == 0.0)
            power = silentBinFloor;

        logMagnitude[(size_t) k] = 10.0 * std::log10 (power) * dbPowerToLnMagnitude;
    }

    fft_double (true, logMagnitude.data(), nullptr, cepstrumRe.data(), cepstrumIm.data());

    for (int k = 0; k < irLength; ++k)
        logMagnitude[(size_t) k] = cepstrumRe[(size_t) k] * foldWindow[(size_t) k];

    fft_double (false, logMagnitude.data(), nullptr, spectrumRe.data(), spectrumIm.data());
    complexExp (spectrumRe.data(), spectrumIm.data());

    if (dephase > 0.0)
        smoothSpectrum (dephase);

    fft_double (true, spectrumRe.data(), spectrumIm.data(), cepstrumRe.data(), cepstrumIm.data());
    std::copy (cepstrumRe.begin(), cepstrumRe.end(), x);
    return true;
}

// Rebuilds the minimum-phase spectrum in (spectrumRe, spectrumIm) from its
// magnitude smoothed by a forward and a backward one-pole pass whose memory
// grows towards low frequencies, so the smoothing spans a similar fraction of
// an octave across the band.
void IRConditioner::smoothSpectrum (double dephase)
{
    const double b = std::sqrt (dephase / 10.0 * 0.9);
    const double c = std::pow (10.0, 3.0 * b);

    for (int k = 0; k < irLength; ++k)
        logMagnitude[(size_t) k] = std::sqrt (spectrumRe[(size_t) k] * spectrumRe[(size_t) k]
                                              + spectrumIm[(size_t) k] * spectrumIm[(size_t) k]);

    double forward = logMagnitude[0];

    for (int i = 0; i <= halfLength; ++i)
    {
        const double e = std::pow (eulerApprox, -1.0 / (c * (i + 1) * binSpacing));
        smoothingWeight[(size_t) i] = e;
        forward = (1.0 - e) * logMagnitude[(size_t) i] + e * forward;
        smoothed[(size_t) i] = forward;
    }

    double backward = 0.0;

    for (int k = halfLength; k >= 0; --k)
    {
        backward = backward * smoothingWeight[(size_t) k] + (1.0 - smoothingWeight[(size_t) k]) * logMagnitude[(size_t) k];
        smoothed[(size_t) k] = 0.5 * smoothed[(size_t) k] + 0.5 * backward;
    }

    for (int j = 0; j <= halfLength; ++j)
    {
        const double v = smoothed[(size_t) j] == 0.0 ? silentBinFloor : smoothed[(size_t) j];
        logMagnitude[(size_t) j] = std::log10 (v) * log10ToLn;
    }

    for (int m = 1; m < halfLength; ++m)
        logMagnitude[(size_t) (irLength - m)] = logMagnitude[(size_t) m];

    fft_double (true, logMagnitude.data(), nullptr, cepstrumRe.data(), cepstrumIm.data());

    // The fold window read at every second index: the smoothed cepstrum keeps
    // only its first 4097 coefficients.
    for (int k = 0; k < halfLength; ++k)
        logMagnitude[(size_t) k] = cepstrumRe[(size_t) k] * foldWindow[(size_t) (2 * k)];

    std::fill (logMagnitude.begin() + halfLength, logMagnitude.end(), 0.0);

    fft_double (false, logMagnitude.data(), nullptr, spectrumRe.data(), spectrumIm.data());
    complexExp (spectrumRe.data(), spectrumIm.data());
}

void normaliseEnergy (double* x, int count)
{
    if (x == nullptr || count < 1)
        return;

    double sum = 0.0;

    for (int i = 0; i < count; ++i)
        sum += x[i] * x[i];

    const double energy = std::sqrt (sum);

    // Silence (or a NaN) has no unit-energy version; leave it as it is.
    if (! (energy > 0.0))
        return;

    const double scale = 1.0 / energy;

    for (int i = 0; i < count; ++i)
        x[i] *= scale;
}

void trimPreDelay (double* x)
{
    if (x == nullptr)
        return;

    constexpr int length = IRConditioner::irLength;
    // Samples at or below this fraction of the peak count as pre-delay.
    constexpr double thresholdFraction = 0.01;

    double peak = 0.0;
    int peakIndex = 0;

    for (int i = 0; i < length; ++i)
    {
        if (std::abs (x[i]) > peak)
        {
            peak = std::abs (x[i]);
            peakIndex = i;
        }
    }

    if (peakIndex < 1)
        return;

    const double threshold = thresholdFraction * peak;

    // The quiet sample closest to the threshold; once sample 0 is above the
    // threshold the best distance stays 0 and nothing can beat it.
    double bestDistance = 0.0;
    int best = 0;

    for (int i = 0; i < peakIndex; ++i)
    {
        const double magnitude = std::abs (x[i]);

        if (magnitude > threshold)
            continue;

        const double distance = threshold - magnitude;

        if (i == 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }

    if (best <= 0)
        return;

    std::memmove (x, x + best, sizeof (double) * (size_t) (length - best));
    std::fill (x + length - best, x + length, 0.0);
}
