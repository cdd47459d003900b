/*
 * Rewrites paths for the wide file functions, sorts device names and paths from those of files,
 * and fetches error texts and the user's SID from the system. toWidePath asks isDevicePath before
 * it takes a path for a share, and whyNotAFileName leaves the device names to
 * isReservedDeviceName. The functions share no state, so they can be called in any order.
 */
#include "platform/windows/WindowsFiles.h"

#include <sddl.h>

namespace
{
constexpr const wchar_t* longPathPrefix = L"\\\\?\\";
constexpr const wchar_t* longSharePrefix = L"\\\\?\\UNC\\";

bool isDriveLetter (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "C:\..." rather than "C:" alone or "C:x".
bool isDrivePath (const juce::String& path)
{
    return path.length() >= 3 && isDriveLetter (path[0]) && path[1] == ':' && path[2] == '\\';
}

// The superscript digits, which Windows takes for COM and LPT numbers too.
bool isPortDigit (juce::juce_wchar c)
{
    return (c >= '1' && c <= '9') || c == 0xb9 || c == 0xb2 || c == 0xb3;
}
} // namespace

std::wstring toWidePath (const juce::File& file)
{
    const auto path = file.getFullPathName().replaceCharacter ('/', '\\');

    if (isDrivePath (path))
        return longPathPrefix + std::wstring (path.toWideCharPointer());

    // The two leading backslashes give way to the prefix: "\\server\share\f" becomes
    // "\\?\UNC\server\share\f". A device path such as "\\.\COM1" begins the same way, so it is
    // ruled out first and goes on unchanged.
    if (path.startsWith ("\\\\") && ! isDevicePath (path))
        return longSharePrefix + std::wstring (path.substring (2).toWideCharPointer());

    return path.toWideCharPointer();
}

bool isReservedDeviceName (const juce::String& fileName)
{
    // The system ignores what follows the first dot, and trailing spaces.
    const auto stem = fileName.upToFirstOccurrenceOf (".", false, false).trimCharactersAtEnd (" ").toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    // "com1 .log" is cut to "COM1" and matches; "COM10" has five characters and "COM0" no port
    // digit, so both are ordinary names.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && isPortDigit (stem[3]);
}

bool isDevicePath (const juce::String& path)
{
    const auto unified = path.replaceCharacter ('/', '\\');

    if (unified.startsWith ("\\\\.\\") || unified.startsWith ("\\??\\"))
        return true;

    if (! unified.startsWith ("\\\\?\\"))
        return false;

    // \\?\C:\... and \\?\UNC\... are files; anything else is an object of the system.
    const auto rest = unified.substring (4);
    return ! isDrivePath (rest) && ! rest.startsWithIgnoreCase ("UNC\\");
}

juce::String whyNotAFileName (const juce::String& fileName)
{
    if (fileName.isEmpty())
        return "A file needs a name.";

    // The first offending character decides the message. A control character is given by its
    // number, since it would not show: a tab reads "of code 9".
    for (auto c : fileName)
        if (c < 32 || juce::String ("<>:\"/\\|?*").containsChar (c))
            return "A file name cannot hold the character " + (c < 32 ? "of code " + juce::String ((int) c) : "\"" + juce::String::charToString (c) + "\"") + ".";

    if (fileName.endsWithChar ('.') || fileName.endsWithChar (' '))
        return "A file name cannot end with a dot or a space.";

    if (isReservedDeviceName (fileName))
        return "\"" + fileName + "\" is the name of a device on Windows.";

    return {};
}

juce::String windowsErrorText (DWORD error)
{
    // The system allocates the buffer, so the call takes the address of this pointer, and
    // LocalFree must release it. Inserts such as %1 stay as they are, because no arguments are
    // passed for them.
    wchar_t* text = nullptr;
    const auto length = ::FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr,
                                          error,
                                          0,
                                          reinterpret_cast<wchar_t*> (&text),
                                          0,
                                          nullptr);
    juce::String message;

    if (length > 0 && text != nullptr)
        message = juce::String (text, (size_t) length).trim();

    ::LocalFree (text);

    // The cast keeps large codes positive: 0x80070005 reads 2147942405.
    if (message.isEmpty())
        message = "Windows error " + juce::String ((juce::int64) error);

    return message;
}

juce::String currentUserSid()
{
    HANDLE token = nullptr;

    if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};

    const ScopedHandle tokenHandle (token);
    // The first call only asks for the size and is expected to fail; a size still 0 means the
    // token told nothing.
    DWORD size = 0;
    ::GetTokenInformation (token, TokenUser, nullptr, 0, &size);
    juce::HeapBlock<char> user (size);
    wchar_t* text = nullptr;

    if (size == 0 || ! ::GetTokenInformation (token, TokenUser, user.get(), size, &size)
        || ! ::ConvertSidToStringSidW (reinterpret_cast<TOKEN_USER*> (user.get())->User.Sid, &text))
        return {};

    // Copied before the system's buffer is freed.
    const juce::String sid (text);
    ::LocalFree (text);
    return sid;
}
