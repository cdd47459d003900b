#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"

#include <array>

// Conditioning of one IR of 16384 doubles at 48 kHz, in place: the fade-out
// that ends every IR, and minimum phase with optional spectral smoothing.
//
// The conditioner owns the work arrays of the minimum-phase transform, so it
// allocates only when built. Each owner (loader, session, mix engine, batch
// tool) has its own and calls it from one thread; it holds no lock.
class IRConditioner
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;
    // Samples at and beyond this index are silence after any fade.
    static constexpr int maxFadeEnd = IRGeometry::keptSamples;
    static constexpr int fadeLength = 64;

    IRConditioner();

    // w[i] = 0.5 + 0.5 cos(i pi / 64): 1 at 0, falling towards (never to) 0.
    void prepareFadeWindow();
    const std::array<double, fadeLength>& getFadeWindow() const noexcept { return fadeWindow; }

    // Fades the 64 samples before end = min(count, 8192) with the window and
    // silences x[end..16383]. A count below 64 fades only the samples that
    // exist; a count of 0 or below silences the whole buffer.
    void fadeOut (double* x, int count) const;

    // destination = the first count samples of source (clipped to 16384),
    // faded out at count. Does nothing when either pointer is null.
    void copyWithFadeOut (const double* source, double* destination, int count) const;

    // Replaces x by its minimum-phase counterpart, computed through the real
    // cepstrum. dephase > 0 smooths the magnitude spectrum first, the more the
    // larger it is. Exactly-silent bins are floored at a small power instead
    // of giving the logarithm of zero; an all-zero IR stays as it is. False
    // only for a null x.
    bool makeMinimumPhase (double dephase, double* x);

private:
    void smoothSpectrum (double dephase);

    ZeroedSamples foldWindow, logMagnitude, spectrumRe, spectrumIm, cepstrumRe, cepstrumIm;
    ZeroedSamples smoothed, smoothingWeight;
    std::array<double, fadeLength> fadeWindow {};
};

// Scales x[0..count-1] to unit energy; samples from count on are untouched.
// Nothing happens for count < 1 or when those samples are all zero.
void normaliseEnergy (double* x, int count);

// "Auto Trim": removes the pre-delay of a 16384-sample IR by shifting it left
// to the last quiet sample (at or below 1 % of the peak) before the peak that
// lies closest to that threshold. Nothing changes when the IR starts loud or
// its peak is the first sample.
void trimPreDelay (double* x);
