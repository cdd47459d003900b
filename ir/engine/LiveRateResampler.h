#pragma once

/** Band-limited resampling of an impulse response to another sample rate, for
    the live filter when the audio device does not run at the rate of the mix.

    The result keeps the response in level and in shape: each output sample is
    scaled by the ratio of the sample periods so that the frequency response
    (DC gain included) stays the same, and content above the lower of the two
    Nyquist frequencies is removed (Kaiser-windowed sinc). A band-limited copy of
    a response that starts abruptly rings ahead of its start; cutting that off
    would lose up to a decibel at low frequencies, so the output is delayed by
    resamplingDelay samples (about half a millisecond) and keeps it: output
    sample m holds source time (m - resamplingDelay) * sourceRate / destinationRate.

    Pure functions; nothing is allocated.
*/
int resamplingDelay (double sourceRate, double destinationRate) noexcept;

void resampleImpulseResponse (const double* source,
                              int sourceLength,
                              double sourceRate,
                              double* destination,
                              int destinationLength,
                              double destinationRate) noexcept;
