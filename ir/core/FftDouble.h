#pragma once

#include "base/IRGeometry.h"

// The one FFT of the program: a complex transform of exactly 16384 points.
//
// The forward transform uses the kernel e^(+2 pi i n k / N) and the inverse
// e^(-2 pi i n k / N) with the factor 1/N, so a forward transform followed by
// an inverse one gives back the input. Every caller either takes magnitudes or
// returns through the inverse, so only that pairing matters.
//
// imagIn may be null, meaning an all-zero imaginary part. realOut may be
// realIn and imagOut imagIn (an in-place transform); otherwise the four arrays
// must not overlap. Returns false, touching nothing, when
// realIn, realOut or imagOut is null.
//
// Stateless apart from constant tables built on first use; safe to call from
// any thread.
static constexpr int fftLength = IRGeometry::bufferLength;

bool fft_double (bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut);
