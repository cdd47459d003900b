/*
 * Transforms blocks of real samples to spectra and back by packing each pair of samples into one
 * complex value, so the butterflies run at half the length. The constructor fills the bit-reversal
 * and twiddle tables; forward and inverse load the work arrays in bit-reversed order, run
 * transformHalf on them in place and then unpack the result. Both directions share those work
 * arrays, so one object can run only one transform at a time.
 */
#include "ir/engine/RealFft.h"

#include <juce_core/juce_core.h>

#include <cmath>

RealFft::RealFft (int sizeToUse)
    : size (sizeToUse), half (sizeToUse / 2), bitReversed ((size_t) half), halfCos ((size_t) half), halfSin ((size_t) half), fullCos ((size_t) half + 1), fullSin ((size_t) half + 1), workRe ((size_t) half), workIm ((size_t) half)
{
    jassert (size >= 4 && juce::isPowerOfTwo (size));

    int bits = 0;
    while ((1 << bits) < half)
        ++bits;

    // For size 16, half is 8 and bits is 3, so index 1 (binary 001) maps to 4 (100).
    for (int i = 0; i < half; ++i)
    {
        int reversed = 0;
        for (int b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[(size_t) i] = reversed;
    }

    // Each twiddle straight from cos and sin, not by recurrence, so none carries
    // more than one rounding.
    for (int k = 0; k < half; ++k)
    {
        const double angle = 2.0 * juce::MathConstants<double>::pi * k / half;
        halfCos[(size_t) k] = std::cos (angle);
        halfSin[(size_t) k] = std::sin (angle);
    }

    // One entry more than half, because forward also computes the Nyquist bin at k = half, where
    // the cosine is -1.
    for (int k = 0; k <= half; ++k)
    {
        const double angle = 2.0 * juce::MathConstants<double>::pi * k / size;
        fullCos[(size_t) k] = std::cos (angle);
        fullSin[(size_t) k] = std::sin (angle);
    }

    // Written once here, so that no transform on the audio thread is the first to use their pages.
    workRe.clear();
    workIm.clear();
}

// Radix-2 butterflies over bit-reversed input, leaving natural order. Neither direction scales.
void RealFft::transformHalf (bool inverse) noexcept
{
    double* re = workRe.data();
    double* im = workIm.data();
    const double sign = inverse ? 1.0 : -1.0;

    for (int length = 2; length <= half; length <<= 1)
    {
        // Stride through the shared table: with half 8 and length 4, step is 2, so j = 1 reads
        // entry 2, a quarter turn.
        const int step = half / length;
        const int span = length / 2;

        for (int start = 0; start < half; start += length)
        {
            for (int j = 0; j < span; ++j)
            {
                const double wr = halfCos[(size_t) (j * step)];
                const double wi = sign * halfSin[(size_t) (j * step)];
                const int a = start + j;
                const int b = a + span;
                const double vr = re[b] * wr - im[b] * wi;
                const double vi = re[b] * wi + im[b] * wr;
                // The b outputs come first because they need the old values at a.
                re[b] = re[a] - vr;
                im[b] = im[a] - vi;
                re[a] += vr;
                im[a] += vi;
            }
        }
    }
}

// Writes half + 1 bins, so re and im need that much room.
void RealFft::forward (const double* input, double* re, double* im) noexcept
{
    // Even samples as real parts, odd samples as imaginary parts.
    for (int m = 0; m < half; ++m)
    {
        const int target = bitReversed[(size_t) m];
        workRe[(size_t) target] = input[2 * m];
        workIm[(size_t) target] = input[2 * m + 1];
    }

    transformHalf (false);

    // Split the half-length spectrum into the transforms of the even and odd
    // samples and join them with the full-length twiddles.
    for (int k = 0; k <= half; ++k)
    {
        // The half-length spectrum is periodic: bins 0 and half both read entry 0 as their own
        // mirror.
        const int kk = k % half;
        const int mk = (half - k) % half;
        const double a = workRe[(size_t) kk], b = workIm[(size_t) kk];
        const double c = workRe[(size_t) mk], d = workIm[(size_t) mk];

        const double evenRe = 0.5 * (a + c), evenIm = 0.5 * (b - d);
        const double oddRe = 0.5 * (b + d), oddIm = -0.5 * (a - c);

        const double wr = fullCos[(size_t) k], wi = -fullSin[(size_t) k];
        re[k] = evenRe + oddRe * wr - oddIm * wi;
        im[k] = evenIm + oddRe * wi + oddIm * wr;
    }
}

// Unnormalised: forward followed by inverse returns the input times size / 2, for example 8 for
// size 16, so the caller must scale.
void RealFft::inverse (const double* re, const double* im, double* output) noexcept
{
    for (int k = 0; k < half; ++k)
    {
        const double a = re[k], b = im[k];
        const double c = re[half - k], d = -im[half - k]; // conjugate of the mirrored bin

        const double evenRe = 0.5 * (a + c), evenIm = 0.5 * (b + d);
        const double diffRe = 0.5 * (a - c), diffIm = 0.5 * (b - d);

        const double wr = fullCos[(size_t) k], wi = fullSin[(size_t) k];
        const double oddRe = diffRe * wr - diffIm * wi;
        const double oddIm = diffRe * wi + diffIm * wr;

        const int target = bitReversed[(size_t) k];
        // Packs even + i * odd, so the real parts come out as even samples and the imaginary parts
        // as odd ones.
        workRe[(size_t) target] = evenRe - oddIm;
        workIm[(size_t) target] = evenIm + oddRe;
    }

    transformHalf (true);

    for (int m = 0; m < half; ++m)
    {
        output[2 * m] = workRe[(size_t) m];
        output[2 * m + 1] = workIm[(size_t) m];
    }
}
