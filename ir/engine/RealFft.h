#pragma once

#include "ir/engine/AlignedBuffer.h"

#include <vector>

/** Fast Fourier transform of a real signal whose length is a power of two, done
    as a complex transform of half the length. Spectra are kept as separate real
    and imaginary arrays of size / 2 + 1 bins, a layout the convolver's
    multiply-accumulate loops vectorise well.

    The transforms are unnormalised: inverse (forward (x)) gives size / 2 times x,
    so callers fold inverseScale() into whatever they multiply in between.

    Each instance owns its scratch memory: one instance per thread. Nothing is
    allocated after construction.
*/
class RealFft
{
public:
    /** size: a power of two, at least 4. */
    explicit RealFft (int size);

    int getSize() const noexcept { return size; }
    int getNumBins() const noexcept { return half + 1; }
    double inverseScale() const noexcept { return 1.0 / half; }

    /** size real samples in; getNumBins() bins out. */
    void forward (const double* input, double* re, double* im) noexcept;

    /** getNumBins() bins in; size real samples out, scaled by size / 2. */
    void inverse (const double* re, const double* im, double* output) noexcept;

private:
    void transformHalf (bool inverse) noexcept;

    int size, half;
    std::vector<int> bitReversed;
    AlignedBuffer halfCos, halfSin; // twiddles of the half-length transform
    AlignedBuffer fullCos, fullSin; // twiddles that split and join the two halves
    AlignedBuffer workRe, workIm;
};
