#include "platform/ReplacedFile.h"
#include "platform/posix/AccessAcl.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace
{
// The kernel gives up on a lookup after as many links (ELOOP).
constexpr int maxLinksFollowed = 40;
constexpr unsigned permissionMask = 07777;

bool isLink (const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat (path.c_str(), &info) == 0 && S_ISLNK (info.st_mode);
}

std::optional<std::string> readLink (const std::string& path)
{
    std::string target (PATH_MAX, '\0');
    const auto length = ::readlink (path.c_str(), target.data(), target.size());

    if (length <= 0 || (size_t) length >= target.size())
        return std::nullopt;

    target.resize ((size_t) length);
    return target;
}

std::string folderOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? std::string (".") : slash == 0 ? std::string ("/")
                                                                       : path.substr (0, slash);
}

std::string nameOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// The folder's path with every link and "." or ".." in it resolved, as the
// system resolves a relative link from it; nothing when it does not exist.
std::optional<std::string> realFolder (const std::string& folder)
{
    const std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (folder.c_str(), nullptr), &std::free);
    if (resolved == nullptr)
        return std::nullopt;
    return std::string (resolved.get());
}

std::string joined (const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A relative link's target is taken from the folder the link sits in.
std::optional<std::string> linkDestination (const std::string& link)
{
    const auto target = readLink (link);
    if (! target || target->front() == '/')
        return target;

    const auto folder = realFolder (folderOf (link));
    if (! folder)
        return std::nullopt;
    return joined (*folder, *target);
}

// The same path with its folder part resolved, so the result names the
// folder the file really sits in; unchanged when that folder is missing.
std::string withRealFolder (const std::string& path)
{
    const auto folder = realFolder (folderOf (path));
    return folder ? joined (*folder, nameOf (path)) : path;
}
} // namespace

juce::Result followLinks (const juce::File& path, juce::File& finalPath)
{
    auto current = path.getFullPathName().toStdString();
    int followed = 0;

    for (; isLink (current); ++followed)
    {
        if (followed == maxLinksFollowed)
            return juce::Result::fail ("Too many levels of links: " + path.getFullPathName());

        const auto destination = linkDestination (current);
        if (! destination)
            return juce::Result::fail ("Could not read the link " + juce::String (current));

        current = *destination;
    }

    // A link that names a device or a FIFO is itself replaced: renaming over
    // what it names would put a plain file in the place of /dev/zero or a pipe.
    struct stat info
    {
    };
    if (followed > 0 && ::lstat (current.c_str(), &info) == 0 && ! S_ISREG (info.st_mode) && ! S_ISDIR (info.st_mode))
    {
        finalPath = path;
        return juce::Result::ok();
    }

    finalPath = followed == 0 ? path : juce::File (juce::String (withRealFolder (current)));
    return juce::Result::ok();
}

namespace
{
std::optional<struct stat> regularFileStatus (const juce::File& file)
{
    struct stat info
    {
    };
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;
    return info;
}
} // namespace

std::optional<FileMode> getFileMode (const juce::File& file)
{
    const auto info = regularFileStatus (file);
    if (! info)
        return std::nullopt;
    return FileMode { (unsigned) info->st_mode & permissionMask, readAccessAcl (file.getFullPathName().toRawUTF8()) };
}

std::optional<FileOwner> getFileOwner (const juce::File& file)
{
    const auto info = regularFileStatus (file);
    if (! info)
        return std::nullopt;
    return FileOwner { (unsigned) info->st_uid, (unsigned) info->st_gid };
}

bool mayWrite (const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info
    {
    };
    if (::stat (path, &info) != 0 || ::faccessat (AT_FDCWD, path, W_OK, AT_EACCESS) != 0)
        return false;
    // The system lets root write anything; a file without a single write bit
    // still says that nobody was meant to.
    constexpr unsigned anyWriteBit = 0222;
    return ::geteuid() != 0 || ((unsigned) info.st_mode & anyWriteBit) != 0;
}
