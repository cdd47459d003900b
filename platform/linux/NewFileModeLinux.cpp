#include "platform/ReplacedFile.h"
#include "platform/posix/AccessAcl.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{
// The mode a program asks for when it makes a file: the umask or the
// folder's default ACL takes from it.
constexpr unsigned readWriteForAll = 0666;

unsigned readUmask()
{
    // The umask can only be read by setting it, and a file made meanwhile on
    // another thread would then be made without it; the kernel shows it here too.
    constexpr unsigned usualUmask = 022;
    std::ifstream status ("/proc/self/status");
    const std::string key = "Umask:";
    for (std::string line; std::getline (status, line);)
    {
        if (line.rfind (key, 0) == 0)
            return (unsigned) std::strtoul (line.c_str() + key.size(), nullptr, 8);
    }
    return usualUmask;
}

// The umask a UmaskSnapshot on this thread took, if one is alive.
thread_local std::optional<unsigned> snapshotUmask;

unsigned getUmask()
{
    return snapshotUmask ? *snapshotUmask : readUmask();
}

// The ACL's stored form: a version word, then entries of a 16-bit tag, 16-bit
// permissions and a 32-bit id, all little-endian.
constexpr size_t headerSize = 4;
constexpr size_t entrySize = 8;
enum AclTag : juce::uint16
{
    userObject = 0x01,
    user = 0x02,
    groupObject = 0x04,
    group = 0x08,
    mask = 0x10,
    other = 0x20,
};

struct AclEntry
{
    juce::uint16 tag = 0;
    juce::uint16* permissions = nullptr;
};

AclEntry entryAt (juce::MemoryBlock& acl, size_t index)
{
    auto* bytes = static_cast<char*> (acl.getData()) + headerSize + index * entrySize;
    return { juce::ByteOrder::littleEndianShort (bytes), reinterpret_cast<juce::uint16*> (bytes + 2) };
}

juce::uint16 maskedPermissions (juce::uint16* permissions, unsigned allowed)
{
    const auto kept = (juce::uint16) (juce::ByteOrder::swapIfBigEndian (*permissions) & allowed);
    *permissions = juce::ByteOrder::swapIfBigEndian (kept);
    return kept;
}

// What the system makes of a folder's default ACL for a file made there with
// mode 0666: the ACL's owner, others and mask (or group, without a mask)
// entries lose what the mode does not grant, and the file's bits follow
// them. Where only those entries remain the bits say all, and the file has
// no ACL.
FileMode inheritedMode (juce::MemoryBlock acl)
{
    FileMode mode;
    if (acl.getSize() < headerSize || (acl.getSize() - headerSize) % entrySize != 0)
        return { readWriteForAll & ~getUmask(), {} };

    juce::uint16* groupClass = nullptr;
    bool extended = false;
    for (size_t i = 0; i < (acl.getSize() - headerSize) / entrySize; ++i)
    {
        const auto entry = entryAt (acl, i);
        if (entry.tag == userObject)
            mode.permissionBits |= (unsigned) maskedPermissions (entry.permissions, readWriteForAll >> 6) << 6;
        else if (entry.tag == other)
            mode.permissionBits |= maskedPermissions (entry.permissions, readWriteForAll & 07);
        else if (entry.tag == mask || (entry.tag == groupObject && groupClass == nullptr))
            groupClass = entry.permissions;
        extended = extended || entry.tag == user || entry.tag == group || entry.tag == mask;
    }
    if (groupClass != nullptr)
        mode.permissionBits |= (unsigned) maskedPermissions (groupClass, (readWriteForAll >> 3) & 07) << 3;
    if (extended)
        mode.acl = std::move (acl);
    return mode;
}
} // namespace

FileMode getNewFileMode (const juce::File& folder)
{
    auto defaultAcl = readDefaultAcl (folder.getFullPathName().toRawUTF8());
    if (defaultAcl.isEmpty())
        return { readWriteForAll & ~getUmask(), {} };
    return inheritedMode (std::move (defaultAcl));
}

UmaskSnapshot::UmaskSnapshot() : outer (snapshotUmask)
{
    snapshotUmask = readUmask();
}

UmaskSnapshot::~UmaskSnapshot()
{
    snapshotUmask = outer;
}
