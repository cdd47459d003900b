#include "platform/ReplacementFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Writes all of data at the descriptor's offset; 0, or the error that stopped it.
int writeAll (int descriptor, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes += written;
        size -= (size_t) written;
    }
    return 0;
}

bool isRefusalByFolder (int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}
} // namespace

ReplacementFile::ReplacementFile (const juce::File& folder)
{
    auto pattern = (juce::File::addTrailingSeparator (folder.getFullPathName()) + namePrefix + randomPart + nameSuffix).toStdString();
    // Exclusive and 0600 from the start: no descriptor opened by anyone else
    // before the final bits are set can read what is written here.
    descriptor = ::mkostemps (pattern.data(), (int) std::strlen (nameSuffix), O_CLOEXEC);
    if (descriptor < 0)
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
    if (descriptor >= 0)
        ::close (descriptor);
    if (file != juce::File() && ! moved)
        ::unlink (file.getFullPathName().toRawUTF8());
}

juce::Result ReplacementFile::write (const void* data, size_t size)
{
    if (descriptor < 0)
        return status.failed() ? status : systemError (EBADF);
    const auto error = writeAll (descriptor, data, size);
    return error == 0 ? juce::Result::ok() : systemError (error);
}

juce::Result ReplacementFile::finish (unsigned permissionBits, bool sync)
{
    if (descriptor < 0)
        return status.failed() ? status : systemError (EBADF);

    int error = 0;
    if (::fchmod (descriptor, (mode_t) permissionBits) != 0 || (sync && ::fsync (descriptor) != 0))
        error = errno;
    // A file system that writes late may report a failed write only here.
    if (::close (descriptor) != 0 && error == 0)
        error = errno;
    descriptor = -1;
    return error == 0 ? juce::Result::ok() : systemError (error);
}

juce::Result ReplacementFile::moveOver (const juce::File& target)
{
    if (file == juce::File() || descriptor >= 0)
        return systemError (EBADF);
    if (::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return systemError (errno);
    moved = true;
    return juce::Result::ok();
}

bool isReplacementFileName (const juce::String& fileName)
{
    const auto length = (int) (std::strlen (namePrefix) + randomLength + std::strlen (nameSuffix));
    return fileName.length() == length && fileName.startsWith (namePrefix) && fileName.endsWith (nameSuffix);
}

namespace
{
juce::Result inPlaceFailure (const juce::File& file, int error, bool changed)
{
    return juce::Result::fail ("Could not save " + file.getFullPathName() + " in place, as no file can be made in its folder: "
                               + juce::String::fromUTF8 (std::strerror (error))
                               + (changed ? ". The file may be incomplete." : ". The file is unchanged."));
}

juce::Result writeOver (int descriptor, const juce::File& file, const void* data, size_t size)
{
    struct stat info
    {
    };
    if (::fstat (descriptor, &info) != 0)
        return inPlaceFailure (file, errno, false);
    if (! S_ISREG (info.st_mode))
        return inPlaceFailure (file, EINVAL, false);

    // Claiming the space first turns a full disk into a failure that has
    // changed nothing; a file made longer by the claim is cut back.
    const auto oldSize = info.st_size;
    if (const auto claimed = size > 0 ? ::posix_fallocate (descriptor, 0, (off_t) size) : 0; claimed != 0)
    {
        if (::ftruncate (descriptor, oldSize) != 0)
            return inPlaceFailure (file, claimed, true);
        return inPlaceFailure (file, claimed, false);
    }

    if (const auto error = writeAll (descriptor, data, size); error != 0)
        return inPlaceFailure (file, error, true);
    if (::ftruncate (descriptor, (off_t) size) != 0 || ::fsync (descriptor) != 0)
        return inPlaceFailure (file, errno, true);
    return juce::Result::ok();
}
} // namespace

juce::Result writeFileInPlace (const juce::File& file, const void* data, size_t size)
{
    // Non-blocking, so a FIFO put in the file's place since it was looked at
    // is refused at once rather than waited on.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return inPlaceFailure (file, errno, false);

    auto result = writeOver (descriptor, file, data, size);
    if (::close (descriptor) != 0 && result.wasOk())
        result = inPlaceFailure (file, errno, true);
    return result;
}
