// Forced ahead of JUCE's graphics unit in the Windows build (see
// cmake/TavrinJuce.cmake): the Windows headers as JUCE includes them, then their
// "boolean" where JUCE's JPEG reader looks for it.
#pragma once

// The system's macros first: the native headers are chosen by them.
#include <juce_core/system/juce_TargetPlatform.h>

#include <juce_core/native/juce_BasicNativeHeaders.h>

namespace juce::jpeglibNamespace
{
using ::boolean;
}
