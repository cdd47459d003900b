/*
 * One NaN or infinity among the samples makes the result false.
 */
#include "ir/engine/SampleChecks.h"

#include <cmath>

bool allFinite (const double* samples, int count)
{
    for (int i = 0; i < count; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}
