/*
 * Tells whether a path is itself a symbolic link or junction, and reads the target such a link
 * stores. Reading goes from a handle on the link, through its raw reparse data copied into fixed
 * headers, to the name behind them, which is then turned from its NT form into a Win32 path. The
 * two public functions share no state, and each answers for one link only, so a target that is
 * itself a link is not followed.
 */
#include "platform/windows/ReparsePoint.h"
#include "platform/windows/WindowsFiles.h"

#include <winioctl.h>

#include <vector>

namespace
{
// The reparse point's stored form, for the two kinds that name a path (the
// Windows headers give it only to drivers).
struct ReparseHeader
{
    ULONG tag;
    USHORT dataLength;
    USHORT reserved;
};

// Offsets and lengths are in bytes, not characters, and the offsets count from where the names
// begin.
struct NameOffsets
{
    USHORT substituteNameOffset;
    USHORT substituteNameLength;
    USHORT printNameOffset;
    USHORT printNameLength;
};

// A symbolic link's flag for a target relative to the link's folder.
constexpr ULONG relativeLinkFlag = 1;

// The NT form of a path, "\??\C:\x" or "\??\UNC\server\share", as the Win32 form.
juce::String fromNtPath (const juce::String& path)
{
    if (path.startsWith ("\\??\\UNC\\"))
        return "\\\\" + path.substring (8);

    if (path.startsWith ("\\??\\") && path.length() >= 7 && path[5] == ':')
        return path.substring (4);

    return path;
}

std::optional<juce::String> nameAt (const std::vector<char>& data, size_t namesStart, const NameOffsets& offsets)
{
    const auto begin = namesStart + offsets.substituteNameOffset;

    // The offsets come from the stored data, so the range is checked before any byte of the name
    // is read.
    if (begin + offsets.substituteNameLength > data.size())
        return std::nullopt;

    return juce::String (reinterpret_cast<const wchar_t*> (data.data() + begin), offsets.substituteNameLength / sizeof (wchar_t));
}
} // namespace

bool isLinkOrJunction (const juce::File& path)
{
    WIN32_FIND_DATAW found {};
    const auto search = ::FindFirstFileExW (toWidePath (path).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);

    if (search == INVALID_HANDLE_VALUE)
        return false;

    ::FindClose (search);
    // For a reparse point the search gives its tag in dwReserved0.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
           && (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

std::optional<juce::String> readLinkTarget (const juce::File& link)
{
    // Opens the link instead of its target, so a dangling one can be read; a junction is a folder
    // and needs the backup flag.
    const ScopedHandle handle (::CreateFileW (toWidePath (link).c_str(),
                                              FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr,
                                              OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                              nullptr));
    if (! handle.isValid())
        return std::nullopt;

    std::vector<char> data (MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD size = 0;

    if (! ::DeviceIoControl (handle.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), (DWORD) data.size(), &size, nullptr)
        || size < sizeof (ReparseHeader) + sizeof (NameOffsets))
        return std::nullopt;

    // Cut to the bytes received, since nameAt takes the vector's size as its limit.
    data.resize (size);
    ReparseHeader header {};
    NameOffsets offsets {};
    std::memcpy (&header, data.data(), sizeof (header));
    std::memcpy (&offsets, data.data() + sizeof (header), sizeof (offsets));

    if (header.tag == IO_REPARSE_TAG_MOUNT_POINT)
    {
        // A junction's names start at byte 16, right after the offsets; a symbolic link's four
        // bytes of flags move them to 20.
        const auto name = nameAt (data, sizeof (header) + sizeof (offsets), offsets);
        return name ? std::optional<juce::String> (fromNtPath (*name)) : std::nullopt;
    }

    if (header.tag != IO_REPARSE_TAG_SYMLINK || size < sizeof (header) + sizeof (offsets) + sizeof (ULONG))
        return std::nullopt;

    ULONG flags = 0;
    std::memcpy (&flags, data.data() + sizeof (header) + sizeof (offsets), sizeof (flags));
    const auto name = nameAt (data, sizeof (header) + sizeof (offsets) + sizeof (flags), offsets);

    if (! name)
        return std::nullopt;

    // For C:\a\link naming "..\b" this gives C:\b.
    if ((flags & relativeLinkFlag) != 0)
        return link.getParentDirectory().getChildFile (*name).getFullPathName();

    return fromNtPath (*name);
}
