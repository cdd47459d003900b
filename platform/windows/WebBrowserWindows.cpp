#include "platform/WebBrowser.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

bool openInWebBrowser (const juce::String& address, int)
{
    // The shell hands the address to the default browser and returns once
    // it has; some handlers need COM on the calling thread.
    const auto initialised = ::CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR> (::ShellExecuteW (nullptr, L"open", address.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL));

    if (SUCCEEDED (initialised))
        ::CoUninitialize();

    // Values above 32 mean success.
    return result > 32;
}
