#pragma once

#include "base/IRGeometry.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Linear convolution of two IRs of irLength samples, truncated to irLength
    samples: out[i] = sum over j <= i of a[j] * b[i - j].

    Computed as a transform of twice the IR length, so nothing wraps around,
    built from the program's 16384-point FFT: with the upper half of the
    operands zero, the even bins are the transform of the operand and the odd
    bins that of the operand turned by half a bin. The two real operands share
    one complex transform.

    One instance per thread: its work arrays are reused by every call, which
    allocates nothing. */
class FftConvolver
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;

    FftConvolver();

    /** out may be the same array as a or b. */
    void convolve (const double* a, const double* b, double* out);

    /** The same sum evaluated term by term; the reference the transform is
        checked against. */
    static void convolveDirect (const double* a, const double* b, double* out);

private:
    /** Spectrum of the product from the shared transform of both operands, for
        the bins of one parity. mirrorOf gives the bin holding conj Z[N - k]. */
    template <typename Mirror>
    static void multiplySeparated (std::vector<double>& re, std::vector<double>& im, Mirror mirrorOf, std::vector<double>& productRe, std::vector<double>& productIm);

    std::vector<double> halfBinCos, halfBinSin;
    std::vector<double> inputRe, inputIm, turnedRe, turnedIm;
    std::vector<double> evenRe, evenIm, oddRe, oddIm;
    std::vector<double> productRe, productIm;
};
