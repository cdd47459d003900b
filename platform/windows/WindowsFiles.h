#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

#include <string>

// What the Windows platform files share: paths in the form the wide file
// functions take, the names Windows gives to devices, and the system's
// error texts.

// The path as the wide file functions take it. An absolute path on a drive or
// a share gets the \\?\ form, which lifts the MAX_PATH limit and takes every
// name as it stands: "C:\x\CON" is then the file named CON, not the console.
std::wstring toWidePath (const juce::File& file);

// True for a name Windows gives to a device in every folder: CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9 (the superscript digits too), with any
// extension and with trailing dots or spaces, whatever the case.
bool isReservedDeviceName (const juce::String& fileName);

// True for a path of the device namespace (\\.\COM1, \\.\pipe\x, \\?\GLOBALROOT)
// rather than of a drive or a share.
bool isDevicePath (const juce::String& path);

// Why a name cannot be a file's name on Windows, or empty when it can: one of
// the nine characters < > : " / \ | ? * or a control character, a device's
// name, a trailing dot or space, or no name at all.
juce::String whyNotAFileName (const juce::String& fileName);

// The process's user, in the security descriptors' text form; empty when
// the process's token cannot tell.
juce::String currentUserSid();

// The system's text for an error number, without its line break.
juce::String windowsErrorText (DWORD error);

inline juce::Result windowsFailure (DWORD error)
{
    return juce::Result::fail (windowsErrorText (error));
}

// Closes a handle when it goes.
class ScopedHandle
{
public:
    explicit ScopedHandle (HANDLE opened = INVALID_HANDLE_VALUE) noexcept : handle (opened) {}
    ~ScopedHandle() { reset(); }

    ScopedHandle (const ScopedHandle&) = delete;
    ScopedHandle& operator= (const ScopedHandle&) = delete;

    bool isValid() const noexcept { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    HANDLE get() const noexcept { return handle; }

    void reset (HANDLE opened = INVALID_HANDLE_VALUE) noexcept
    {
        if (isValid())
            ::CloseHandle (handle);
        handle = opened;
    }

private:
    HANDLE handle;
};
