#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Linear convolution of two IRs of irLength samples, truncated to irLength
    samples: out[i] = sum over j <= i of a[j] * b[i - j]. Computed through a
    transform of twice the IR length so that nothing wraps around; the two real
    operands share one complex transform.

    One instance per thread: its work arrays are reused by every call, which
    allocates nothing. */
class FftConvolver
{
public:
    static constexpr int irLength = 16384;
    static constexpr int transformLength = 2 * irLength;

    FftConvolver();

    /** out may be the same array as a or b. */
    void convolve (const double* a, const double* b, double* out);

    /** The same sum evaluated term by term; the reference the transform is
        checked against. */
    static void convolveDirect (const double* a, const double* b, double* out);

private:
    void transform (bool inverse);

    std::vector<double> re, im;
    std::vector<double> cosTable, sinTable;
    std::vector<int> bitReversed;
};
