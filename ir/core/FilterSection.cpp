/*
 * Turns a cutoff into first-order coefficients and filters one IR in place with them. run uses
 * whatever design last stored, so a changed frequency or type has no effect until design is called
 * again.
 */
#include "ir/core/FilterSection.h"

#include <cmath>

void FilterSection::design()
{
    // At 12000 Hz k is tan(pi/4) = 1, so low-pass gives b0 = b1 = 0.5 and c2 = 0, the mean of two
    // neighbouring samples.
    const double k = std::tan (frequency * 2.0 * M_PI * (1.0 / sampleRate) * 0.5);
    double rawA0 = 1.0, rawA1 = 0.0, rawB0 = 1.0, rawB1 = 0.0;

    if (type == lowPass)
    {
        rawA0 = k + 1.0;
        rawA1 = k - 1.0;
        rawB0 = k;
        rawB1 = k;
    }
    else if (type == highPass)
    {
        rawA0 = k + 1.0;
        rawA1 = k - 1.0;
        rawB0 = 1.0;
        rawB1 = -1.0;
    }

    b0 = rawB0 / rawA0;
    b1 = rawB1 / rawA0;
    c2 = -rawA1 / rawA0;
    a0 = rawA0;
}

void FilterSection::run (double* x) const
{
    if (x == nullptr)
        return;

    double state = 0.0;

    for (int n = 0; n < irLength; ++n)
    {
        const double input = x[n];
        const double y = b0 * input + state;
        state = c2 * y + b1 * input;
        x[n] = y;
    }
}
