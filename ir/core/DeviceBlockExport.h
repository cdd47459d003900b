#pragma once

#include "ir/core/IRDataBlock.h"
#include "ir/core/IRExportOptions.h"

class IRConditioner;
class LumaspanConverter;

// The last steps from an IR at 48 kHz to the unit's block, the same for every
// export (the loader's device blocks, the engine's images of the mix and of a
// slot, the batch tools): in the Lumaspan form the IR is faded out at the
// kept length and converted; its first 2040 samples must then be finite; it
// is packed with its name, and the Lumaspan form is scrambled.
//
// samples holds 16384 samples and is changed in place; block is replaced.
// False, block unusable, when a step fails. Runs on the caller's thread with
// the caller's conditioner and converter.
bool buildDeviceBlock (double* samples, const juce::String& name, OutputFormat format, const IRConditioner& conditioner, LumaspanConverter& converter, IRDataBlock& block);
