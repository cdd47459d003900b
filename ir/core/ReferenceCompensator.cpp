#include "ir/core/ReferenceCompensator.h"

#include "ir/core/FftDouble.h"
#include "ir/core/IRBatchLoader.h"

namespace
{
constexpr int fadeLength = 64;
// Bins more than 60 dB below the reference's strongest bin are divided by
// that floor. A power amp's reference that holds almost nothing in a band
// (below its coupling capacitors' cut-off, say) would otherwise lift that
// band by the depth of its hole and leave a mix of little but rumble; a
// reference with energy across the band is divided exactly.
constexpr double powerFloorRatio = 1.0e-6; // 60 dB on the magnitude

double fadeWindow (int i)
{
    return 0.5 + 0.5 * std::cos (i * juce::MathConstants<double>::pi / fadeLength);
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
        strongest = juce::jmax (strongest, re[k] * re[k] + im[k] * im[k]);

    if (! (strongest > 0.0) || ! std::isfinite (strongest))
        return;

    const auto floor = strongest * powerFloorRatio;

    if (! fft_double (false, buffer, nullptr, spectrumRe.data(), spectrumIm.data()))
        return;

    for (int k = 0; k < irLength; ++k)
    {
        // X / R = X conj(R) / |R|^2, with |R|^2 held at the floor.
        const auto power = juce::jmax (re[k] * re[k] + im[k] * im[k], floor);
        const auto inverseRe = re[k] / power;
        const auto inverseIm = -im[k] / power;
        productRe[(size_t) k] = spectrumRe[(size_t) k] * inverseRe - spectrumIm[(size_t) k] * inverseIm;
        productIm[(size_t) k] = spectrumRe[(size_t) k] * inverseIm + spectrumIm[(size_t) k] * inverseRe;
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
