/*
 * Traps unless the input holds up as raw settings bytes and framed text.
 */
#include "SettingsFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! settingsfuzz::exerciseSettingsBytes (data, size) || ! settingsfuzz::exerciseFramedSettings (data, size))
        __builtin_trap();

    return 0;
}
