#include "platform/FileMove.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
juce::Result failure (const juce::File& to, int error)
{
    if (error == EEXIST)
        return juce::Result::fail (to.getFullPathName() + " already exists");
    return juce::Result::fail (juce::String (std::strerror (error)));
}

// For a file system that cannot move without replacing: a second link under
// the new name, which the system refuses when the name is taken, and then the
// old name removed.
juce::Result moveByLink (const char* from, const char* to, const juce::File& target)
{
    if (::link (from, to) != 0)
        return failure (target, errno);
    if (::unlink (from) != 0)
    {
        const auto error = errno;
        ::unlink (to);
        return failure (target, error);
    }
    return juce::Result::ok();
}
} // namespace

juce::Result moveFileWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto fromPath = from.getFullPathName();
    const auto toPath = to.getFullPathName();
    if (::renameat2 (AT_FDCWD, fromPath.toRawUTF8(), AT_FDCWD, toPath.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return juce::Result::ok();
    const auto error = errno;
    if (error == EINVAL || error == ENOSYS)
        return moveByLink (fromPath.toRawUTF8(), toPath.toRawUTF8(), to);
    return failure (to, error);
}
