// Forced ahead of JUCE's graphics unit in the Windows build (see
// TavrinJuce.cmake): the Windows headers as JUCE includes them, then their
// "boolean" where JUCE's JPEG reader looks for it.
#pragma once
#include <juce_core/native/juce_BasicNativeHeaders.h>
#include <juce_core/system/juce_TargetPlatform.h>

namespace juce::jpeglibNamespace
{
using ::boolean;
}
