/*
 * Traps when the raw or, run after it, the framed check returns false.
 */
#include "IRFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! irfuzz::exerciseRawWavReader (data, size) || ! irfuzz::exerciseFramedWavReader (data, size))
        __builtin_trap();

    return 0;
}
