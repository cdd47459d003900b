#include "platform/ReplacementFile.h"
#include "platform/windows/WindowsFiles.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>

namespace
{
// A short name of nineteen characters whatever the name of the file
// replaced: a dot, six random characters and a suffix of the program's own.
constexpr const char* namePrefix = ".";
constexpr const char* nameSuffix = ".tavrin-temp";
constexpr int randomLength = 6;
// Names tried before giving up on a folder full of left-overs.
constexpr int attempts = 100;

HANDLE asHandle (std::intptr_t value)
{
    return reinterpret_cast<HANDLE> (value);
}

juce::String randomName()
{
    static constexpr const char* characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    juce::String name (namePrefix);
    auto& random = juce::Random::getSystemRandom();

    for (int i = 0; i < randomLength; ++i)
        name << juce::String::charToString ((juce::juce_wchar) characters[random.nextInt (36)]);

    return name + nameSuffix;
}

// A descriptor whose protected DACL lets only the process's user in, so no
// handle opened by anyone else can read the file before its final DACL is set.
class PrivateDescriptor
{
public:
    PrivateDescriptor()
    {
        if (const auto sid = currentUserSid(); sid.isNotEmpty())
            ::ConvertStringSecurityDescriptorToSecurityDescriptorW (("D:P(A;;FA;;;" + sid + ")").toWideCharPointer(), SDDL_REVISION_1, &descriptor, nullptr);
    }

    ~PrivateDescriptor() { ::LocalFree (descriptor); }

    PrivateDescriptor (const PrivateDescriptor&) = delete;
    PrivateDescriptor& operator= (const PrivateDescriptor&) = delete;

    SECURITY_ATTRIBUTES* attributes()
    {
        security = { sizeof (security), descriptor, FALSE };
        return descriptor != nullptr ? &security : nullptr;
    }

private:
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES security {};
};

bool isRefusalByFolder (DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_NOT_SUPPORTED;
}

// Writes all of data at the handle's position, counting in written the bytes
// that went out; 0, or the error that stopped it.
DWORD writeAll (HANDLE handle, const void* data, size_t size, size_t& written)
{
    auto* bytes = static_cast<const char*> (data);
    written = 0;

    while (written < size)
    {
        DWORD count = 0;
        const auto wanted = (DWORD) std::min (size - written, (size_t) 0x40000000);

        if (! ::WriteFile (handle, bytes + written, wanted, &count, nullptr))
            return ::GetLastError();

        if (count == 0)
            return ERROR_WRITE_FAULT;

        written += count;
    }

    return 0;
}

// Gives the open file the DACL of descriptor, or, for none, only what its
// folder's inheritable entries give a new file.
DWORD applyDacl (HANDLE handle, const juce::MemoryBlock& descriptor)
{
    if (descriptor.isEmpty())
    {
        ACL empty {};

        if (! ::InitializeAcl (&empty, sizeof (empty), ACL_REVISION))
            return ::GetLastError();

        return ::SetSecurityInfo (handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, &empty, nullptr);
    }

    auto* sd = const_cast<void*> (descriptor.getData());
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;

    if (! ::GetSecurityDescriptorDacl (sd, &present, &dacl, &defaulted) || ! ::GetSecurityDescriptorControl (sd, &control, &revision))
        return ::GetLastError();

    const auto protection = (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    return ::SetSecurityInfo (handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr, nullptr, present ? dacl : nullptr, nullptr);
}

DWORD applyAttributes (HANDLE handle, unsigned attributes)
{
    FILE_BASIC_INFO info {};
    // Zero times leave them as they are; zero attributes would too.
    info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle (handle, FileBasicInfo, &info, sizeof (info)) ? 0 : ::GetLastError();
}

bool isFolder (const std::wstring& path)
{
    const auto attributes = ::GetFileAttributesW (path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

ReplacementFile::ReplacementFile (const juce::File& folder)
{
    PrivateDescriptor privateDescriptor;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto candidate = folder.getChildFile (randomName());
        const auto opened = ::CreateFileW (toWidePath (candidate).c_str(),
                                           GENERIC_READ | GENERIC_WRITE | WRITE_DAC | DELETE,
                                           0,
                                           privateDescriptor.attributes(),
                                           CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL,
                                           nullptr);
        if (opened != INVALID_HANDLE_VALUE)
        {
            handle = reinterpret_cast<std::intptr_t> (opened);
            file = candidate;
            return;
        }

        const auto error = ::GetLastError();

        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            continue;

        refusedByFolder = isRefusalByFolder (error);
        status = windowsFailure (error);
        return;
    }

    status = windowsFailure (ERROR_FILE_EXISTS);
}

ReplacementFile::~ReplacementFile()
{
    if (handle != -1)
        ::CloseHandle (asHandle (handle));

    if (file != juce::File() && ! moved)
        ::DeleteFileW (toWidePath (file).c_str());
}

juce::Result ReplacementFile::write (const void* data, size_t size)
{
    if (handle == -1)
        return status.failed() ? status : windowsFailure (ERROR_INVALID_HANDLE);

    size_t written = 0;
    const auto error = writeAll (asHandle (handle), data, size, written);
    return error == 0 ? juce::Result::ok() : windowsFailure (error);
}

bool ReplacementFile::takeOwner (const FileOwner&)
{
    // The owner comes with the replaced file's descriptor when it is replaced.
    return handle != -1;
}

juce::Result ReplacementFile::finish (const FileMode& mode, bool sync)
{
    if (handle == -1)
        return status.failed() ? status : windowsFailure (ERROR_INVALID_HANDLE);

    const auto opened = asHandle (handle);
    auto error = applyDacl (opened, mode.acl);

    if (error == 0)
        error = applyAttributes (opened, mode.permissionBits);

    if (error == 0 && sync && ! ::FlushFileBuffers (opened))
        error = ::GetLastError();

    if (! ::CloseHandle (opened) && error == 0)
        error = ::GetLastError();

    handle = -1;
    return error == 0 ? juce::Result::ok() : windowsFailure (error);
}

juce::Result ReplacementFile::moveToNewName (const juce::File& target, bool& taken)
{
    taken = false;
    if (file == juce::File() || handle != -1)
        return windowsFailure (ERROR_INVALID_HANDLE);

    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is there.
    if (::MoveFileExW (toWidePath (file).c_str(), toWidePath (target).c_str(), MOVEFILE_WRITE_THROUGH) == 0)
    {
        const auto error = ::GetLastError();
        taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
        return windowsFailure (error);
    }
    moved = true;
    return juce::Result::ok();
}

juce::Result ReplacementFile::moveOver (const juce::File& target)
{
    if (file == juce::File() || handle != -1)
        return windowsFailure (ERROR_INVALID_HANDLE);

    const auto from = toWidePath (file), to = toWidePath (target);

    // An existing file is replaced in one step that keeps its descriptor,
    // attributes and creation time; a new name is taken by a move that
    // reaches the device before it returns.
    const bool replaced = ::GetFileAttributesW (to.c_str()) != INVALID_FILE_ATTRIBUTES
                              ? ::ReplaceFileW (to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                              : ::MoveFileExW (from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (! replaced)
        return windowsFailure (::GetLastError());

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
juce::Result inPlaceFailure (const juce::File& file, DWORD error, bool unchanged)
{
    return juce::Result::fail ("Could not save " + file.getFullPathName() + " in place: " + windowsErrorText (error)
                               + (unchanged ? ". The file is unchanged." : ". The file may be incomplete."));
}

bool seekTo (HANDLE handle, juce::int64 position)
{
    LARGE_INTEGER distance {};
    distance.QuadPart = position;
    return ::SetFilePointerEx (handle, distance, nullptr, FILE_BEGIN) != 0;
}

bool truncateTo (HANDLE handle, juce::int64 size)
{
    return seekTo (handle, size) && ::SetEndOfFile (handle);
}

// The old bytes a write of size bytes from the start covers.
DWORD readCovered (HANDLE handle, juce::int64 oldSize, size_t size, juce::MemoryBlock& old)
{
    old.setSize (std::min ((size_t) oldSize, size));
    auto* bytes = static_cast<char*> (old.getData());

    for (size_t done = 0; done < old.getSize();)
    {
        DWORD count = 0;

        if (! ::ReadFile (handle, bytes + done, (DWORD) std::min (old.getSize() - done, (size_t) 0x40000000), &count, nullptr))
            return ::GetLastError();

        if (count == 0)
            return ERROR_HANDLE_EOF;

        done += count;
    }

    return 0;
}

// Puts back the old bytes over the first written bytes and the old length,
// on the storage device: true when the file is as it was.
bool restore (HANDLE handle, const juce::MemoryBlock& old, size_t written, juce::int64 oldSize)
{
    size_t rewritten = 0;
    return seekTo (handle, 0) && writeAll (handle, old.getData(), std::min (written, old.getSize()), rewritten) == 0
           && truncateTo (handle, oldSize) && ::FlushFileBuffers (handle);
}

// 0 when the volume has room for size new bytes and for the covered old
// bytes put back after a failure, else ERROR_DISK_FULL: a copy-on-write
// volume takes new clusters for every byte written, the old ones put back
// included. A volume that cannot say is let try.
DWORD checkRoom (const juce::File& file, size_t size, size_t covered)
{
    ULARGE_INTEGER available {};
    if (! ::GetDiskFreeSpaceExW (toWidePath (file.getParentDirectory()).c_str(), &available, nullptr, nullptr))
        return 0;
    return (juce::uint64) size + (juce::uint64) covered > (juce::uint64) available.QuadPart ? ERROR_DISK_FULL : 0;
}

juce::Result writeOver (HANDLE handle, const juce::File& file, const void* data, size_t size)
{
    LARGE_INTEGER length {};

    if (::GetFileType (handle) != FILE_TYPE_DISK)
        return inPlaceFailure (file, ERROR_INVALID_FUNCTION, true);

    if (! ::GetFileSizeEx (handle, &length))
        return inPlaceFailure (file, ::GetLastError(), true);

    const auto oldSize = (juce::int64) length.QuadPart;
    juce::MemoryBlock old;

    if (const auto error = readCovered (handle, oldSize, size, old); error != 0)
        return inPlaceFailure (file, error, true);
    if (const auto error = checkRoom (file, size, old.getSize()); error != 0)
        return inPlaceFailure (file, error, true);

    // Claiming the space first turns a full disk into a failure that has
    // changed nothing. A system that cannot claim it ahead (Wine) is let try,
    // the room having been checked.
    if ((juce::int64) size > oldSize)
    {
        FILE_ALLOCATION_INFO allocation {};
        allocation.AllocationSize.QuadPart = (LONGLONG) size;

        if (! ::SetFileInformationByHandle (handle, FileAllocationInfo, &allocation, sizeof (allocation)))
        {
            const auto error = ::GetLastError();
            if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
                return inPlaceFailure (file, error, truncateTo (handle, oldSize));
        }
    }

    size_t written = 0;
    auto error = seekTo (handle, 0) ? writeAll (handle, data, size, written) : ::GetLastError();

    if (error == 0 && ! truncateTo (handle, (juce::int64) size))
        error = ::GetLastError();

    if (error != 0)
        return inPlaceFailure (file, error, restore (handle, old, written, oldSize));

    // After a failed flush nothing says which bytes reached the device.
    if (! ::FlushFileBuffers (handle))
        return inPlaceFailure (file, ::GetLastError(), false);

    return juce::Result::ok();
}
} // namespace

juce::Result writeFileInPlace (const juce::File& file, const void* data, size_t size)
{
    const ScopedHandle handle (::CreateFileW (toWidePath (file).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));

    if (! handle.isValid())
        return inPlaceFailure (file, ::GetLastError(), true);

    return writeOver (handle.get(), file, data, size);
}

juce::Result makeFolders (const juce::File& folder)
{
    // The \\?\ form throughout: past MAX_PATH the plain one finds no folder
    // and makes none.
    const auto path = toWidePath (folder);
    if (isFolder (path))
        return juce::Result::ok();
    if (const auto parent = folder.getParentDirectory(); parent != folder)
        if (const auto made = makeFolders (parent); made.failed())
            return made;
    if (::CreateDirectoryW (path.c_str(), nullptr))
        return juce::Result::ok();
    const auto error = ::GetLastError();
    return isFolder (path) ? juce::Result::ok() : windowsFailure (error);
}
