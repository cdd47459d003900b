#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"

#include <vector>

// The Lumaspan form fits about 170 ms of IR into the device block's 2040
// samples: samples 0..1023 stay at 48 kHz, and the rest of the IR, low-pass
// filtered at 2800 Hz and decimated by 8, follows as 1016 samples at 6 kHz.
//
// The converter owns its work buffers; one owner (loader, mix engine, batch
// tool) uses it from one thread at a time. It holds no lock.
class LumaspanConverter
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;
    static constexpr int headLength = 1024;
    static constexpr int tailLength = 1016;
    static constexpr int decimation = 8;
    // The anti-alias filter: a Kaiser-windowed sinc (beta 13, cut-off
    // 2800 Hz) of 1025 taps, symmetric about tap 512, with unit DC gain.
    static constexpr int kernelLength = 1025;
    static constexpr int kernelDelay = 512;

    LumaspanConverter();

    // Allocates (and zeroes) the work buffers; the constructor already does.
    void allocateBuffers();
    void releaseBuffers();

    // Turns x (16384 samples, faded out at 8192 by the caller) into the
    // Lumaspan form in place: x[0..1023] unchanged, x[1024..2039] the filtered
    // rest of the IR from input time 64 to 8184 at 6 kHz, zeros from 2040 on.
    // False, with x unchanged, for a null x or released buffers.
    bool convert (double* x);

    // The filter's 1025 taps.
    static const std::vector<double>& getKernel();

private:
    ZeroedSamples head, residual;
};
