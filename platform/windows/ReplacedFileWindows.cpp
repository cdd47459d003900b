#include "platform/ReplacedFile.h"
#include "platform/windows/ReparsePoint.h"
#include "platform/windows/WindowsFiles.h"

#include <aclapi.h>

// On Windows a file's mode is its attributes and its security descriptor's
// DACL (FileMode::acl holds the descriptor in its self-relative form); it has
// no umask, and a new file takes what its folder's inheritable entries give.
// ReplaceFileW carries the replaced file's descriptor, attributes and
// creation time over to the new file, which is why a file keeps its owner
// without the replacement taking one.

namespace
{
// The system gives up on a path after as many reparse points.
constexpr int maxLinksFollowed = 63;

// The attributes a replacement takes over; the others are the system's own
// (compressed, encrypted, sparse) or say what the file is.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributesOf (const juce::File& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};

    if (! ::GetFileAttributesExW (toWidePath (file).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;

    return data;
}

bool isPlainFile (DWORD attributes)
{
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

juce::MemoryBlock readDacl (const juce::File& file)
{
    const auto path = toWidePath (file);
    DWORD needed = 0;
    ::GetFileSecurityW (path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);

    if (needed == 0)
        return {};

    juce::MemoryBlock descriptor (needed);

    if (! ::GetFileSecurityW (path.c_str(), DACL_SECURITY_INFORMATION, descriptor.getData(), needed, &needed))
        return {};

    return descriptor;
}
} // namespace

juce::Result followLinks (const juce::File& path, juce::File& finalPath)
{
    auto current = path;
    int followed = 0;

    for (; isLinkOrJunction (current); ++followed)
    {
        if (followed == maxLinksFollowed)
            return juce::Result::fail ("Too many levels of links: " + path.getFullPathName());

        const auto target = readLinkTarget (current);

        if (! target)
            return juce::Result::fail ("Could not read the link " + current.getFullPathName());

        // A link to a device or a pipe is itself replaced: a plain file must
        // never take the place of one.
        if (isDevicePath (*target) || ! juce::File::isAbsolutePath (*target))
        {
            finalPath = path;
            return juce::Result::ok();
        }

        current = juce::File (*target);
    }

    finalPath = current;
    return juce::Result::ok();
}

std::optional<FileMode> getFileMode (const juce::File& file)
{
    const auto data = attributesOf (file);

    if (! data || ! isPlainFile (data->dwFileAttributes))
        return std::nullopt;

    return FileMode { (unsigned) (data->dwFileAttributes & keptAttributes), readDacl (file) };
}

std::optional<FileOwner> getFileOwner (const juce::File&)
{
    // ReplaceFileW keeps the replaced file's security descriptor: nothing to give.
    return std::nullopt;
}

FileMode getNewFileMode (const juce::File&)
{
    return { FILE_ATTRIBUTE_NORMAL, {} };
}

UmaskSnapshot::UmaskSnapshot() = default;

UmaskSnapshot::~UmaskSnapshot() = default;

bool mayWrite (const juce::File& file)
{
    const auto data = attributesOf (file);

    if (! data)
        return false;

    // A folder's read-only attribute only marks it as customised; its DACL
    // decides whether files may be added to it.
    const bool isFolder = (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;

    if (! isFolder && (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;

    // The system's own answer: opening for the access asked. A file another
    // program holds open unshared may still be written once it lets go. The
    // backup flag, which a folder's handle needs, is kept from files: with
    // the backup privilege it would pass over the file's DACL.
    const ScopedHandle handle (::CreateFileW (toWidePath (file).c_str(),
                                              isFolder ? FILE_ADD_FILE : FILE_WRITE_DATA,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr,
                                              OPEN_EXISTING,
                                              isFolder ? FILE_FLAG_BACKUP_SEMANTICS : 0,
                                              nullptr));
    return handle.isValid() || ::GetLastError() == ERROR_SHARING_VIOLATION;
}
