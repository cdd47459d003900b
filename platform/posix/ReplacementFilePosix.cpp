#include "platform/FileMove.h"
#include "platform/ReplacementFile.h"
#include "platform/posix/AccessAcl.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace
{
// A hidden name of nineteen bytes whatever the name of the file replaced: a
// dot, six random characters and a suffix of the program's own.
constexpr const char* namePrefix = ".";
constexpr const char* randomPart = "XXXXXX";
constexpr const char* nameSuffix = ".tavrin-temp";
constexpr size_t randomLength = 6;

juce::Result systemError (int error)
{
    return juce::Result::fail (juce::String::fromUTF8 (std::strerror (error)));
}

// Writes all of data at the descriptor's offset, counting in written the bytes
// that went out; 0, or the error that stopped it.
int writeAll (int descriptor, const void* data, size_t size, size_t& written)
{
    auto* bytes = static_cast<const char*> (data);
    written = 0;
    while (written < size)
    {
        const auto count = ::write (descriptor, bytes + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : EIO;
        written += (size_t) count;
    }
    return 0;
}

bool isRefusalByFolder (int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Gives the open file its permission bits; 0, or the error that stopped it.
// A file system that keeps no modes (FAT, exFAT) refuses every mode but the
// one its mount gives each file: the file keeps that one, as any other file
// there has it.
int setPermissionBits (int descriptor, unsigned bits)
{
    if (::fchmod (descriptor, (mode_t) bits) == 0)
        return 0;
    const auto error = errno;
    const auto keepsNoModes = error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
    return keepsNoModes ? 0 : error;
}
} // namespace

ReplacementFile::ReplacementFile (const juce::File& folder)
{
    auto pattern = (juce::File::addTrailingSeparator (folder.getFullPathName()) + namePrefix + randomPart + nameSuffix).toStdString();
    // Exclusive and 0600 from the start: no descriptor opened by anyone else
    // before the final bits are set can read what is written here.
    handle = ::mkostemps (pattern.data(), (int) std::strlen (nameSuffix), O_CLOEXEC);
    if (handle < 0)
    {
        const auto error = errno;
        refusedByFolder = isRefusalByFolder (error);
        status = systemError (error);
        return;
    }
    file = juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

ReplacementFile::~ReplacementFile()
{
    if (handle >= 0)
        ::close ((int) handle);
    if (file != juce::File() && ! moved)
        ::unlink (file.getFullPathName().toRawUTF8());
}

juce::Result ReplacementFile::write (const void* data, size_t size)
{
    if (handle < 0)
        return status.failed() ? status : systemError (EBADF);
    size_t written = 0;
    const auto error = writeAll ((int) handle, data, size, written);
    return error == 0 ? juce::Result::ok() : systemError (error);
}

bool ReplacementFile::takeOwner (const FileOwner& owner)
{
    struct stat info
    {
    };
    const auto descriptor = (int) handle;
    if (descriptor < 0 || ::fstat (descriptor, &info) != 0)
        return false;
    // Only what differs is asked for: a user may give their own file a group
    // they belong to, though never another owner.
    const auto user = owner.user == info.st_uid ? (uid_t) -1 : (uid_t) owner.user;
    const auto group = owner.group == info.st_gid ? (gid_t) -1 : (gid_t) owner.group;
    return (user == (uid_t) -1 && group == (gid_t) -1) || ::fchown (descriptor, user, group) == 0;
}

juce::Result ReplacementFile::finish (const FileMode& mode, bool sync)
{
    const auto descriptor = (int) handle;
    if (descriptor < 0)
        return status.failed() ? status : systemError (EBADF);

    // The ACL first: setting it sets the bits as well, and the bits then
    // given last are the ones the ACL agrees with.
    int error = writeAccessAcl (descriptor, mode.acl);
    if (error == 0)
        error = setPermissionBits (descriptor, mode.permissionBits);
    if (error == 0 && sync && ::fsync (descriptor) != 0)
        error = errno;
    // A file system that writes late may report a failed write only here.
    if (::close (descriptor) != 0 && error == 0)
        error = errno;
    handle = -1;
    return error == 0 ? juce::Result::ok() : systemError (error);
}

juce::Result ReplacementFile::moveOver (const juce::File& target)
{
    if (file == juce::File() || handle >= 0)
        return systemError (EBADF);
    if (::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return systemError (errno);
    moved = true;
    return juce::Result::ok();
}

juce::Result ReplacementFile::moveToNewName (const juce::File& target, bool& taken)
{
    taken = false;
    if (file == juce::File() || handle >= 0)
        return systemError (EBADF);
    const auto movedThere = moveFileWithoutReplacing (file, target);
    if (movedThere.failed())
    {
        taken = target.exists() || target.isSymbolicLink();
        return movedThere;
    }
    moved = true;
    return juce::Result::ok();
}

bool isReplacementFileName (const juce::String& fileName)
{
    const auto length = (int) (std::strlen (namePrefix) + randomLength + std::strlen (nameSuffix));
    return fileName.length() == length && fileName.startsWith (namePrefix) && fileName.endsWith (nameSuffix);
}

juce::Result makeFolders (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();
    const auto made = folder.createDirectory();
    return made.failed() && folder.isDirectory() ? juce::Result::ok() : made;
}

namespace
{
juce::Result inPlaceFailure (const juce::File& file, int error, bool unchanged)
{
    return juce::Result::fail ("Could not save " + file.getFullPathName() + " in place: "
                               + juce::String::fromUTF8 (std::strerror (error))
                               + (unchanged ? ". The file is unchanged." : ". The file may be incomplete."));
}

// The old bytes a write of size bytes from the start covers, kept so that a
// write that fails part-way can put them back.
int readCovered (int descriptor, off_t oldSize, size_t size, juce::MemoryBlock& old)
{
    old.setSize (std::min ((size_t) oldSize, size));
    auto* bytes = static_cast<char*> (old.getData());
    for (size_t done = 0; done < old.getSize();)
    {
        const auto count = ::pread (descriptor, bytes + done, old.getSize() - done, (off_t) done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : EIO;
        done += (size_t) count;
    }
    return 0;
}

// Puts back the old bytes over the first written bytes and the old length,
// on the storage device: true when the file is as it was.
bool restore (int descriptor, const juce::MemoryBlock& old, size_t written, off_t oldSize)
{
    size_t rewritten = 0;
    return ::lseek (descriptor, 0, SEEK_SET) == 0
           && writeAll (descriptor, old.getData(), std::min (written, old.getSize()), rewritten) == 0
           && ::ftruncate (descriptor, oldSize) == 0 && ::fsync (descriptor) == 0;
}

// 0 when the file's file system has room for size new bytes and for the
// covered old bytes put back after a failure, else ENOSPC. A copy-on-write
// file system takes new blocks for every byte written, the old ones put back
// included, and reserves nothing ahead: a write there can stop part-way and
// leave no room to undo it. A file system that cannot say is let try.
int checkRoom (int descriptor, size_t size, size_t covered)
{
    struct statvfs space
    {
    };
    if (::fstatvfs (descriptor, &space) != 0 || space.f_frsize == 0)
        return 0;
    const auto block = (juce::uint64) space.f_frsize;
    const auto blocksFor = [block] (size_t bytes)
    { return ((juce::uint64) bytes + block - 1) / block; };
    return blocksFor (size) + blocksFor (covered) > (juce::uint64) space.f_bavail ? ENOSPC : 0;
}

juce::Result writeOver (int descriptor, const juce::File& file, const void* data, size_t size)
{
    struct stat info
    {
    };
    if (::fstat (descriptor, &info) != 0)
        return inPlaceFailure (file, errno, true);
    if (! S_ISREG (info.st_mode))
        return inPlaceFailure (file, EINVAL, true);

    const auto oldSize = info.st_size;
    juce::MemoryBlock old;
    if (const auto error = readCovered (descriptor, oldSize, size, old); error != 0)
        return inPlaceFailure (file, error, true);

    if (const auto error = checkRoom (descriptor, size, old.getSize()); error != 0)
        return inPlaceFailure (file, error, true);

    // Claiming the space first turns a full disk into a failure that has
    // changed nothing where the file system reserves it; a file made longer
    // by the claim is cut back. Copy-on-write file systems reserve nothing:
    // the room checked above and the old bytes are what save the file there.
    if (const auto claimed = size > 0 ? ::posix_fallocate (descriptor, 0, (off_t) size) : 0; claimed != 0)
        return inPlaceFailure (file, claimed, ::ftruncate (descriptor, oldSize) == 0);

    size_t written = 0;
    auto error = writeAll (descriptor, data, size, written);
    if (error == 0 && ::ftruncate (descriptor, (off_t) size) != 0)
        error = errno;
    if (error != 0)
        return inPlaceFailure (file, error, restore (descriptor, old, written, oldSize));
    // After a failed sync nothing says which bytes reached the device.
    if (::fsync (descriptor) != 0)
        return inPlaceFailure (file, errno, false);
    return juce::Result::ok();
}
} // namespace

juce::Result writeFileInPlace (const juce::File& file, const void* data, size_t size)
{
    // Non-blocking, so a FIFO put in the file's place since it was looked at
    // is refused at once rather than waited on. Read and write: the old bytes
    // are read back, and the system's stand-in for a file system without
    // space reservation reads the file too.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return inPlaceFailure (file, errno, true);

    auto result = writeOver (descriptor, file, data, size);
    if (::close (descriptor) != 0 && result.wasOk())
        result = inPlaceFailure (file, errno, false);
    return result;
}
