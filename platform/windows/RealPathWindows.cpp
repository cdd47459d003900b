#include "platform/RealPath.h"
#include "platform/windows/WindowsFiles.h"

#include <string>

namespace
{
// The system's final path in the Win32 form: "\\?\C:\x" as "C:\x" and
// "\\?\UNC\server\share" as "\\server\share".
juce::String fromFinalPath (const juce::String& path)
{
    if (path.startsWith ("\\\\?\\UNC\\"))
        return "\\\\" + path.substring (8);
    if (path.startsWith ("\\\\?\\"))
        return path.substring (4);
    return path;
}
} // namespace

juce::String realPath (const juce::File& file)
{
    // No access asked for: a file that may not be read still tells where it lies.
    const ScopedHandle handle (::CreateFileW (toWidePath (file).c_str(),
                                              0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr,
                                              OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS,
                                              nullptr));
    if (! handle.isValid())
        return {};

    std::wstring path (MAX_PATH, L'\0');
    for (;;)
    {
        const auto length = ::GetFinalPathNameByHandleW (handle.get(), path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        // Too short, the buffer is given the length the path needs, its end included.
        const auto fits = length < path.size();
        path.resize (length);
        if (fits)
            return fromFinalPath (juce::String (path.c_str()));
    }
}

juce::String pathKey (const juce::String& path)
{
    // Upper case as the system itself folds names, the same in every locale.
    const std::wstring wide (path.toWideCharPointer());
    if (wide.empty())
        return path;
    std::wstring folded (wide.size(), L'\0');
    const auto length = ::LCMapStringEx (LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), (int) wide.size(), folded.data(), (int) folded.size(), nullptr, nullptr, 0);
    return length > 0 ? juce::String (folded.c_str(), (size_t) length) : path;
}
