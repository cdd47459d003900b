#include "platform/posix/AccessAcl.h"

#include <cerrno>
#include <sys/types.h>
#include <sys/xattr.h>

namespace
{
constexpr const char* accessName = "system.posix_acl_access";
constexpr const char* defaultName = "system.posix_acl_default";

juce::MemoryBlock readAttribute (const char* path, const char* name)
{
    // The ACL may change between asking its size and reading it.
    for (;;)
    {
        const auto size = ::getxattr (path, name, nullptr, 0);
        if (size <= 0)
            return {};
        juce::MemoryBlock value ((size_t) size);
        const auto read = ::getxattr (path, name, value.getData(), value.getSize());
        if (read >= 0)
        {
            value.setSize ((size_t) read);
            return value;
        }
        if (errno != ERANGE)
            return {};
    }
}
} // namespace

juce::MemoryBlock readAccessAcl (const char* path)
{
    return readAttribute (path, accessName);
}

juce::MemoryBlock readDefaultAcl (const char* path)
{
    return readAttribute (path, defaultName);
}

int writeAccessAcl (int descriptor, const juce::MemoryBlock& acl)
{
    if (acl.isEmpty())
    {
        // Nothing to take away where the file has no ACL, or its file system keeps none.
        const auto removed = ::fremovexattr (descriptor, accessName) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
        return removed ? 0 : errno;
    }
    return ::fsetxattr (descriptor, accessName, acl.getData(), acl.getSize(), 0) == 0 ? 0 : errno;
}
