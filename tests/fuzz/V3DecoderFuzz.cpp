/*
 * Traps, which libFuzzer records as a crash, when exerciseV3Decoder returns false.
 */
#include "ProtocolFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! protocolfuzz::exerciseV3Decoder (data, size))
        __builtin_trap();

    return 0;
}
