/*
 * Each input must pass both as raw bytes and as framed session text.
 */
#include "SessionFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! sessionfuzz::exerciseSessionBytes (data, size) || ! sessionfuzz::exerciseFramedSession (data, size))
        __builtin_trap();

    return 0;
}
