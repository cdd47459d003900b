#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"

#include <juce_core/juce_core.h>

// Compensation of IRs by a reference IR: each IR is divided, bin by bin, by
// the reference's 16384-point spectrum. The mix engine keeps the reference
// spectrum of its reference slot; the batch compensation tool loads one from
// a file.
//
// The compensator owns its transform work arrays, so it allocates only when
// built; one owner uses it from one thread at a time. It holds no lock.
class ReferenceCompensator
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;

    ReferenceCompensator();

    // The reference spectrum of length samples (at most 16384 are read):
    // re and im are cleared, then, when length is below 16384, the 64
    // samples before length are faded (the samples themselves change) and
    // samples is transformed forward into re and im.
    static void computeReferenceSpectrum (double* samples, int length, double* re, double* im);

    // Replaces the 16384 samples of buffer by their spectrum divided by the
    // reference (re, im), transformed back. The division is bounded by the
    // reference's passband level (its strongest octave): no bin is lifted
    // more than 12 dB above the gain at that level, whatever the reference's
    // shape, offsets or stray tones; a reference within 12 dB of its level
    // everywhere (a flat one above all) is divided exactly. A zero or tiny
    // bin so gives a bounded gain and the output stays finite. An all-zero
    // reference leaves buffer unchanged.
    void compensateWithReference (double* buffer, const double* re, const double* im);

private:
    ZeroedSamples spectrumRe, spectrumIm, productRe, productIm, resultRe, resultIm;
};

// Loads a reference IR from a file through an IR loader and computes its
// spectrum: the file must load as one good record whose channel is chosen
// (left or right). samples receives that channel's 16384 samples, faded at
// min(length, 8192); re and im its forward transform. False, the outputs
// untouched, for anything else.
bool loadReferenceSpectrum (const juce::String& path, double* samples, double* re, double* im);
