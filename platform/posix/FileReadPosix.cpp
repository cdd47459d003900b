#include "platform/FileRead.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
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

// Opens for reading without blocking on a FIFO or making a terminal the
// controlling one: what was opened is checked before anything is read.
constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Reads the whole of an opened regular file of at most maxBytes into out
// (empty on failure) and closes the descriptor; false for -1.
bool readOpenedFile (int descriptor, size_t maxBytes, juce::MemoryBlock& out)
{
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

// The same for the first count bytes.
bool readOpenedFileStart (int descriptor, size_t count, juce::MemoryBlock& out)
{
    if (descriptor < 0)
        return false;

    const auto claimedSize = regularFileSize (descriptor);
    const bool ok = claimedSize >= 0 && readUpTo (descriptor, count, juce::jmin ((size_t) claimedSize, count), out);
    ::close (descriptor);

    if (! ok)
        out.reset();

    return ok;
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
    return ::open (file.getFullPathName().toRawUTF8(), readFlags);
}

FolderReader::EntryType typeOf (const struct stat& info)
{
    if (S_ISREG (info.st_mode))
        return FolderReader::EntryType::regularFile;
    return S_ISDIR (info.st_mode) ? FolderReader::EntryType::folder : FolderReader::EntryType::other;
}

// The type the listing gives, or for a link or an entry of no given type,
// that of what its name leads to.
FolderReader::EntryType typeOf (int folderDescriptor, const dirent& found)
{
    if (found.d_type == DT_REG)
        return FolderReader::EntryType::regularFile;
    if (found.d_type == DT_DIR)
        return FolderReader::EntryType::folder;
    if (found.d_type != DT_LNK && found.d_type != DT_UNKNOWN)
        return FolderReader::EntryType::other;

    struct stat info
    {
    };
    return ::fstatat (folderDescriptor, found.d_name, &info, 0) == 0 ? typeOf (info) : FolderReader::EntryType::other;
}

bool isDotOrDotDot (const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    return readOpenedFile (openRegularFile (file), maxBytes, out);
}

bool readRegularFileStart (const juce::File& file, size_t count, juce::MemoryBlock& out)
{
    out.reset();
    return readOpenedFileStart (openRegularFile (file), count, out);
}

struct FolderReader::Listing
{
    explicit Listing (DIR* opened) : stream (opened) {}
    ~Listing() { ::closedir (stream); }

    // The folder open at descriptor as a listing, with its identity; null,
    // with the descriptor closed and the system's reason in error, when it
    // cannot be listed. Bits that let nobody list or enter a folder keep it
    // closed for root too.
    static std::unique_ptr<Listing> open (int descriptor, Identity& identity, juce::String& error)
    {
        if (descriptor < 0)
        {
            error = std::strerror (errno);
            return nullptr;
        }

        static constexpr mode_t readBits = S_IRUSR | S_IRGRP | S_IROTH, searchBits = S_IXUSR | S_IXGRP | S_IXOTH;
        struct stat info
        {
        };
        auto failure = ::fstat (descriptor, &info) == 0 ? 0 : errno;
        if (failure == 0 && ((info.st_mode & readBits) == 0 || (info.st_mode & searchBits) == 0))
            failure = EACCES;
        auto* stream = failure == 0 ? ::fdopendir (descriptor) : nullptr;
        if (failure == 0 && stream == nullptr)
            failure = errno;

        if (stream == nullptr)
        {
            error = std::strerror (failure);
            ::close (descriptor);
            return nullptr;
        }

        identity = { (juce::uint64) info.st_dev, (juce::uint64) info.st_ino };
        return std::make_unique<Listing> (stream);
    }

    int descriptor() const { return ::dirfd (stream); }

    int openEntry (const Entry& entry) const
    {
        if (entry.type != EntryType::regularFile)
            return -1;
        return ::openat (descriptor(), entry.name.toRawUTF8(), readFlags);
    }

    DIR* const stream;
};

FolderReader::FolderReader (const juce::File& folderToRead) : folder (folderToRead)
{
    if (folder != juce::File())
        listing = Listing::open (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC), identity, openError);
    else
        openError = std::strerror (ENOENT);
}

FolderReader::FolderReader (const FolderReader& parent, const Entry& entry) : folder (parent.getFile (entry))
{
    if (parent.isOpen() && entry.type == EntryType::folder)
        listing = Listing::open (::openat (parent.listing->descriptor(), entry.name.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC), identity, openError);
    else
        openError = std::strerror (ENOTDIR);
}

FolderReader::~FolderReader() = default;

juce::File FolderReader::getFile (const Entry& entry) const
{
    // Joined as it stands: a name such as "~x" is no path of its own here.
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName()) + entry.name);
}

bool FolderReader::nextEntry (Entry& entry)
{
    if (listing == nullptr)
        return false;

    for (const dirent* found = ::readdir (listing->stream); found != nullptr; found = ::readdir (listing->stream))
    {
        if (isDotOrDotDot (found->d_name))
            continue;

        entry.name = juce::String::fromUTF8 (found->d_name);
        entry.type = typeOf (listing->descriptor(), *found);
        return true;
    }

    return false;
}

bool FolderReader::readRegularFile (const Entry& entry, size_t maxBytes, juce::MemoryBlock& out) const
{
    out.reset();
    return readOpenedFile (listing != nullptr ? listing->openEntry (entry) : -1, maxBytes, out);
}

bool FolderReader::readRegularFileStart (const Entry& entry, size_t count, juce::MemoryBlock& out) const
{
    out.reset();
    return readOpenedFileStart (listing != nullptr ? listing->openEntry (entry) : -1, count, out);
}
