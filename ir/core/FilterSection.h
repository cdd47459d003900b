#pragma once

#include "base/IRGeometry.h"

// One first-order IIR section at 48 kHz: the low-cut (high-pass) or high-cut
// (low-pass) filter of a mixer slot. A plain value owned by its slot's user;
// design and run on one thread.
struct FilterSection
{
    enum Type
    {
        passThrough = 0,
        lowPass = 1,
        highPass = 2
    };

    static constexpr double sampleRate = IRGeometry::sampleRate;
    static constexpr int irLength = IRGeometry::bufferLength;

    // Coefficients from frequency and type (bilinear transform). Any type
    // other than lowPass or highPass passes the signal unchanged.
    void design();

    // Filters 16384 samples in place, starting from a zero state.
    void run (double* x) const;

    // Normalised by the raw a0, which is kept: y = b0 x + s; s = c2 y + b1 x.
    double b0 = 1.0, b1 = 0.0, c2 = 0.0, a0 = 1.0;
    double frequency = 1000.0;
    int type = passThrough;
};
