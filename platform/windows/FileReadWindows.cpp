#include "platform/FileRead.h"
#include "platform/windows/WindowsFiles.h"

namespace
{
constexpr DWORD readChunk = 65536;
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A name that is no file of a drive or share: a device, a pipe, the console.
// Opening one already acts on it (a pipe's server sees a client, a port is
// taken), so such a name is refused before anything is opened.
bool namesADevice (const juce::File& file)
{
    return isDevicePath (file.getFullPathName()) || isReservedDeviceName (file.getFileName());
}

// The size of an opened regular file of a disk, or -1 for anything else (a
// folder, a pipe, a character device).
juce::int64 regularFileSize (HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info {};

    if (::GetFileType (handle) != FILE_TYPE_DISK || ! ::GetFileInformationByHandle (handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;

    return (juce::int64) (((juce::uint64) info.nFileSizeHigh << 32) | info.nFileSizeLow);
}

// Appends up to limit bytes; false on a read error. The first read asks for
// the size the file claims and one byte more, which finds its end at once.
bool readUpTo (HANDLE handle, size_t limit, size_t claimedSize, juce::MemoryBlock& out)
{
    auto chunk = claimedSize + 1;

    while (out.getSize() < limit)
    {
        const auto start = out.getSize();
        const auto wanted = (DWORD) juce::jmin (chunk, limit - start, (size_t) 0x7fffffff);
        chunk = readChunk;
        out.setSize (start + wanted);
        DWORD got = 0;
        const bool ok = ::ReadFile (handle, static_cast<char*> (out.getData()) + start, wanted, &got, nullptr) != 0;
        out.setSize (start + got);

        if (! ok)
            return false;

        if (got == 0)
            return true;
    }

    return true;
}

// A regular file opened for reading, or an invalid handle for anything else.
// Links and junctions are followed to what they name; what was opened is
// checked again before anything is read.
HANDLE openRegularFile (const juce::File& file)
{
    if (file == juce::File() || namesADevice (file))
        return INVALID_HANDLE_VALUE;

    return ::CreateFileW (toWidePath (file).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool readOpened (HANDLE opened, size_t limit, bool wholeFile, juce::MemoryBlock& out)
{
    const ScopedHandle handle (opened);

    if (! handle.isValid())
        return false;

    const auto claimedSize = regularFileSize (handle.get());
    // One byte past the limit tells a file of exactly maxBytes from a longer one.
    const auto readLimit = wholeFile ? limit + 1 : limit;
    const bool ok = claimedSize >= 0 && readUpTo (handle.get(), readLimit, juce::jmin ((size_t) claimedSize, readLimit), out)
                    && (! wholeFile || out.getSize() <= limit);

    if (! ok)
        out.reset();

    return ok;
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    if (file == juce::File() || namesADevice (file))
        return false;

    // Only the attributes: a folder or a file no one may read is looked at,
    // not opened for its content.
    const ScopedHandle handle (::CreateFileW (toWidePath (file).c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.isValid() && regularFileSize (handle.get()) >= 0;
}

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    return readOpened (openRegularFile (file), maxBytes, true, out);
}

bool readRegularFileStart (const juce::File& file, size_t count, juce::MemoryBlock& out)
{
    out.reset();
    return readOpened (openRegularFile (file), count, false, out);
}

// The folder held open (so it cannot be removed or renamed while listed) and
// the system's search through its entries.
struct FolderReader::Listing
{
    Listing (HANDLE openedFolder, const juce::File& folder) : folderHandle (openedFolder)
    {
        search = ::FindFirstFileExW ((toWidePath (folder) + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        pending = search != INVALID_HANDLE_VALUE;
    }

    ~Listing()
    {
        if (search != INVALID_HANDLE_VALUE)
            ::FindClose (search);
    }

    // The folder as a listing, with its identity; null, with the system's
    // reason in error, when it cannot be listed.
    static std::unique_ptr<Listing> open (const juce::File& folder, Identity& identity, juce::String& error)
    {
        ScopedHandle handle (::CreateFileW (toWidePath (folder).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info {};

        if (! handle.isValid() || ! ::GetFileInformationByHandle (handle.get(), &info))
        {
            error = windowsErrorText (::GetLastError());
            return nullptr;
        }
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            error = windowsErrorText (ERROR_DIRECTORY);
            return nullptr;
        }

        identity = { (juce::uint64) info.dwVolumeSerialNumber, ((juce::uint64) info.nFileIndexHigh << 32) | info.nFileIndexLow };
        auto listing = std::make_unique<Listing> (handle.get(), folder);
        handle.reset (INVALID_HANDLE_VALUE);
        return listing;
    }

    // The next name found but "." and ".."; false at the end.
    bool next (WIN32_FIND_DATAW& entry)
    {
        while (pending)
        {
            entry = found;
            pending = ::FindNextFileW (search, &found) != 0;
            const juce::String name (entry.cFileName);

            if (name != "." && name != "..")
                return true;
        }

        return false;
    }

    ScopedHandle folderHandle;
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found {};
    bool pending = false;
};

namespace
{
// The type of what a link or junction finally names: it is opened and looked at.
FolderReader::EntryType typeOfTarget (const juce::File& file)
{
    const ScopedHandle handle (::CreateFileW (toWidePath (file).c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info {};

    if (! handle.isValid() || ::GetFileType (handle.get()) != FILE_TYPE_DISK || ! ::GetFileInformationByHandle (handle.get(), &info))
        return FolderReader::EntryType::other;

    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderReader::EntryType::folder : FolderReader::EntryType::regularFile;
}
} // namespace

FolderReader::FolderReader (const juce::File& folderToRead) : folder (folderToRead)
{
    if (folder != juce::File() && ! isDevicePath (folder.getFullPathName()))
        listing = Listing::open (folder, identity, openError);
    else
        openError = windowsErrorText (ERROR_PATH_NOT_FOUND);
}

FolderReader::FolderReader (const FolderReader& parent, const Entry& entry) : folder (parent.getFile (entry))
{
    if (parent.isOpen() && entry.type == EntryType::folder)
        listing = Listing::open (folder, identity, openError);
    else
        openError = windowsErrorText (ERROR_DIRECTORY);
}

FolderReader::~FolderReader() = default;

juce::File FolderReader::getFile (const Entry& entry) const
{
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName()) + entry.name);
}

bool FolderReader::nextEntry (Entry& entry)
{
    WIN32_FIND_DATAW found {};

    if (listing == nullptr || ! listing->next (found))
        return false;

    entry.name = juce::String (found.cFileName);

    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        entry.type = typeOfTarget (getFile (entry));
    else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        entry.type = EntryType::folder;
    else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        entry.type = EntryType::other;
    else
        entry.type = EntryType::regularFile;

    return true;
}

bool FolderReader::readRegularFile (const Entry& entry, size_t maxBytes, juce::MemoryBlock& out) const
{
    out.reset();

    if (listing == nullptr || entry.type != EntryType::regularFile)
        return false;

    // The entry's own path in the \\?\ form: a file listed as CON is a file.
    return readOpened (::CreateFileW (toWidePath (getFile (entry)).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr), maxBytes, true, out);
}

bool FolderReader::readRegularFileStart (const Entry& entry, size_t count, juce::MemoryBlock& out) const
{
    out.reset();

    if (listing == nullptr || entry.type != EntryType::regularFile)
        return false;

    return readOpened (::CreateFileW (toWidePath (getFile (entry)).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr), count, false, out);
}
