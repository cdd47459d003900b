#pragma once

/** Guards for the engine's IR buffers: a division by a zero energy or a spectral
    bin of zero must not leave NaN or infinity behind. */

/** True when none of the count samples is NaN or infinite. */
bool allFinite (const double* samples, int count);

/** Scales the first count samples to unit energy; an all-zero or non-finite IR
    is left as it is. Returns whether it scaled. */
bool normaliseEnergySafely (double* samples, int count);
