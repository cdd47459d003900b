#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"

/** The product of a chain of IRs of irLength samples, each stage truncated to
    irLength samples: the product starts as the first operand p, and each
    further operand b replaces it by p'[i] = sum over j <= i of p[j] * b[i - j].

    Each stage is a linear convolution through transforms of twice the IR
    length, 2n with n = irLength. A real signal x of 2n samples rides in the
    program's n-point complex FFT packed as z[m] = x[2m] + i x[2m + 1]; with
    the upper half of x zero, the upper half of z is zero too. The inverse transform of a product
    gives the product packed the same way, and its lower half is the truncated
    product: the next stage transforms it as it stands.

    No sample of the result depends on a later sample of any partial product,
    so the truncation only drops what the next stages never read; the 2n-point
    transforms reproduce the linear convolution as long as the untruncated
    product is at most 2n samples long. While it is, the product stays a
    spectrum and the next operand's spectrum simply multiplies it: short
    operands (zero past their length) share one inverse transform. A stage that
    would pass 2n samples first truncates the product. With operands that fill
    the whole IR length a stage costs three transforms: the product's, the
    operand's and the inverse.

    Every transform carries one signal, so its rounding stays relative to that
    signal's own size whatever the operands' levels, and nothing is rescaled. A
    product held as a spectrum rounds relative to the whole of it, truncated
    part included; for IRs, whose energy lies at their start, that is the size
    of the part kept.

    One instance per thread: its work arrays are reused by every call, which
    allocates nothing. */
class FftConvolver
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;

    FftConvolver();

    /** Starts a chain whose product is first. */
    void start (const double* first);

    /** Convolves the product with next and keeps the first irLength samples. */
    void convolveWith (const double* next);

    /** The product so far, irLength samples. */
    void getProduct (double* out);

    /** One stage evaluated term by term; the reference the transform is
        checked against. out may be the same array as a or b. */
    static void convolveDirect (const double* a, const double* b, double* out);

private:
    /** Puts x into the lower half of the packed signal. */
    void pack (const double* x);

    /** Brings the product from its spectrum back to its packed samples, cut to
        irLength. */
    void truncateProduct();

    /** Turns the packed product's spectrum into the packed spectrum of its
        convolution with the operand whose packed spectrum is in operandRe/Im. */
    void multiplySpectra();

    ZeroedSamples halfBinCos, halfBinSin;
    ZeroedSamples packedRe, packedIm;
    ZeroedSamples productRe, productIm;
    ZeroedSamples operandRe, operandIm;

    /** The product's samples up to its last non-zero one, untruncated while it
        is held as a spectrum. */
    int productLength = 0;
    bool productIsSpectrum = false;
};
