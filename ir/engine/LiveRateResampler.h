#pragma once

/** Band-limited resampling of an impulse response to another sample rate, for
    the live filter when the audio device does not run at the rate of the mix.

    The result keeps the response in time and in level: a tap at source time t
    lands at the same time in the output, and each output sample is scaled by
    the ratio of the sample periods so that the frequency response (DC gain
    included) stays the same. Content above the lower of the two Nyquist
    frequencies is removed (Kaiser-windowed sinc).

    Pure function; allocates nothing.
*/
void resampleImpulseResponse (const double* source,
                              int sourceLength,
                              double sourceRate,
                              double* destination,
                              int destinationLength,
                              double destinationRate) noexcept;
