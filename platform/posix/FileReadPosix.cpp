#include "platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t readChunk = 65536;

// The size a regular file claims, or -1 for anything else.
off_t regularFileSize (int descriptor)
{
    struct stat info
    {
    };
    return ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) ? info.st_size : -1;
}

// A short read is the file's end nearly always: one byte read into a local
// confirms it without growing the block for a read that gives nothing.
// Returns what the read gave: 1 with the byte appended when the file goes on
// after all, 0 at its end, -1 on an error.
ssize_t readOneMore (int descriptor, juce::MemoryBlock& out)
{
    char next = 0;
    ssize_t got = 0;

    do
        got = ::read (descriptor, &next, 1);
    while (got < 0 && errno == EINTR);

    if (got == 1)
        out.append (&next, 1);

    return got;
}

// Appends up to limit bytes; false on a read error. The first read asks for
// the size the file claims and one byte more, which finds its end at once
// without a block much larger than the file; past that it reads in chunks.
bool readUpTo (int descriptor, size_t limit, size_t claimedSize, juce::MemoryBlock& out)
{
    auto chunk = claimedSize + 1;

    while (out.getSize() < limit)
    {
        const auto start = out.getSize();
        const auto wanted = juce::jmin (chunk, limit - start);
        chunk = readChunk;
        out.setSize (start + wanted);
        const auto got = ::read (descriptor, static_cast<char*> (out.getData()) + start, wanted);

        if (got < 0 && errno == EINTR)
        {
            out.setSize (start);
            continue;
        }

        out.setSize (start + (size_t) juce::jmax ((ssize_t) 0, got));

        if (got <= 0)
            return got == 0;

        if ((size_t) got < wanted)
        {
            const auto more = readOneMore (descriptor, out);

            if (more <= 0)
                return more == 0;
        }
    }

    return true;
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    struct stat info
    {
    };
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

namespace
{
// Opens a regular file for reading without blocking on it; -1 for anything else.
// Checked before opening, since opening a terminal or a FIFO already acts on
// it, and again on what was opened (by the caller), in case the name changed
// meanwhile.
int openRegularFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return -1;
    return ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    const int descriptor = openRegularFile (file);

    if (descriptor < 0)
        return false;

    // One byte past the limit tells a file of exactly maxBytes from a longer one.
    const auto claimedSize = regularFileSize (descriptor);
    const bool ok = claimedSize >= 0 && readUpTo (descriptor, maxBytes + 1, (size_t) claimedSize, out) && out.getSize() <= maxBytes;
    ::close (descriptor);

    if (! ok)
        out.reset();

    return ok;
}

bool readRegularFileStart (const juce::File& file, size_t count, juce::MemoryBlock& out)
{
    out.reset();
    const int descriptor = openRegularFile (file);

    if (descriptor < 0)
        return false;

    const auto claimedSize = regularFileSize (descriptor);
    const bool ok = claimedSize >= 0 && readUpTo (descriptor, count, juce::jmin ((size_t) claimedSize, count), out);
    ::close (descriptor);

    if (! ok)
        out.reset();

    return ok;
}
