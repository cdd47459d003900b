#pragma once

/** True when none of the count samples is NaN or infinite: the engine's guard
    that nothing undefined reaches a plot, a device image or the live filter. */
bool allFinite (const double* samples, int count);
