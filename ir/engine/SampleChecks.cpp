#include "ir/engine/EnergyGuard.h"

#include <cmath>

bool allFinite (const double* samples, int count)
{
    for (int i = 0; i < count; ++i)
        if (! std::isfinite (samples[i]))
            return false;
    return true;
}

bool normaliseEnergySafely (double* samples, int count)
{
    double energy = 0.0;
    for (int i = 0; i < count; ++i)
        energy += samples[i] * samples[i];

    if (! (energy > 0.0) || ! std::isfinite (energy))
        return false;

    const auto scale = 1.0 / std::sqrt (energy);
    for (int i = 0; i < count; ++i)
        samples[i] *= scale;
    return true;
}
