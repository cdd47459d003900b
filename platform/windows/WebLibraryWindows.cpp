#include "platform/WebLibrary.h"

#include <windows.h>

bool keepWebLibraryLoaded()
{
    // JUCE makes its requests through WinINet, part of every Windows; held
    // once more here, it stays loaded until the process ends.
    static const bool held = ::LoadLibraryW (L"wininet.dll") != nullptr;
    return held;
}
