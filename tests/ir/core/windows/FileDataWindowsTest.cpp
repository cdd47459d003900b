#include "ir/core/FileData.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/WineHost.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

// Windows' own rules for a file written over another: the attributes and the
// security descriptor of the file replaced, the read-only attribute, folders
// where no file may be made, and paths longer than MAX_PATH.

namespace
{
// The path in the \\?\ form, which no length limits.
std::wstring longForm (const juce::File& file)
{
    return L"\\\\?\\" + std::wstring (file.getFullPathName().toWideCharPointer());
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    const auto handle = ::CreateFileW (longForm (file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return data;
    char chunk[4096];
    DWORD count = 0;
    while (::ReadFile (handle, chunk, sizeof (chunk), &count, nullptr) && count > 0)
        data.append (chunk, count);
    ::CloseHandle (handle);
    return data;
}

juce::Result write (const juce::File& file, const juce::MemoryBlock& content)
{
    return replaceFileContents (file, content.getData(), content.getSize());
}

// The file's DACL in the descriptors' text form.
juce::String daclOf (const juce::File& file)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW (longForm (file).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    wchar_t* text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW (descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    const juce::String dacl (text);
    ::LocalFree (text);
    ::LocalFree (descriptor);
    return dacl;
}

bool setDacl (const juce::File& file, const wchar_t* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (! ::ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    const bool set = ::SetFileSecurityW (longForm (file).c_str(), DACL_SECURITY_INFORMATION, descriptor) != 0;
    ::LocalFree (descriptor);
    return set;
}

DWORD attributesOf (const juce::File& file)
{
    return ::GetFileAttributesW (longForm (file).c_str());
}

// The names in the folder, hidden ones too, in order.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    WIN32_FIND_DATAW found {};
    const auto search = ::FindFirstFileW ((longForm (folder) + L"\\*").c_str(), &found);
    for (auto more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW (search, &found))
        if (const juce::String name (found.cFileName); name != "." && name != "..")
            names.add (name);
    ::FindClose (search);
    names.sort (false);
    return names;
}
} // namespace

// A file written over keeps what the system shows of it: its hidden and
// archive attributes and its DACL as Windows reports it (under Wine, the one
// the file's Unix mode gives, which the system's own replace does not carry
// over there).
TEST (ReplaceFileContentsWindows, KeepsTheAttributesAndDaclOfTheFileReplaced)
{
    const struct
    {
        const char* what;
        DWORD attributes;
        const wchar_t* dacl; // null: the one the folder gives
    } cases[] = {
        { "hidden", FILE_ATTRIBUTE_HIDDEN, nullptr },
        { "archived, written by everyone", FILE_ATTRIBUTE_ARCHIVE, L"D:(A;;FA;;;WD)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto target = temp.file ("kept.cls");
        ASSERT_TRUE (write (target, patterned (300, 1)).wasOk());
        if (c.dacl != nullptr)
        {
            ASSERT_TRUE (setDacl (target, c.dacl));
        }
        ASSERT_TRUE (::SetFileAttributesW (longForm (target).c_str(), c.attributes));
        const auto attributes = attributesOf (target);
        ASSERT_EQ (attributes & c.attributes, c.attributes);
        const auto dacl = daclOf (target);
        ASSERT_TRUE (dacl.isNotEmpty());

        const auto content = patterned (5000, 2);
        const auto result = write (target, content);

        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (load (target), content);
        EXPECT_EQ (attributesOf (target), attributes);
        EXPECT_EQ (daclOf (target), dacl) << daclOf (target) << " for " << dacl;
        EXPECT_EQ (namesIn (temp.getFolder()), juce::StringArray ("kept.cls"));
    }
}

// An entry for one group beside the owner's, which no Unix mode holds.
TEST (ReplaceFileContentsWindows, KeepsAnAclEntryForAGroup)
{
    TestFolder temp;
    const auto target = temp.file ("kept.cls");
    ASSERT_TRUE (write (target, patterned (300, 1)).wasOk());
    const wchar_t* dacl = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)";
    ASSERT_TRUE (setDacl (target, dacl));
    if (daclOf (target) != juce::String (dacl))
        GTEST_SKIP() << "Wine keeps no DACL of a file's own: it shows one made from the file's Unix mode ("
                     << daclOf (target) << " for " << juce::String (dacl) << ")";

    ASSERT_TRUE (write (target, patterned (5000, 2)).wasOk());
    EXPECT_EQ (daclOf (target), juce::String (dacl));
}

// The read-only attribute was set on purpose: the file is refused, named, and
// left as it was, hidden or not.
TEST (ReplaceFileContentsWindows, RefusesAReadOnlyFileAndSaysWhy)
{
    for (const DWORD attributes : { DWORD (FILE_ATTRIBUTE_READONLY), DWORD (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN) })
    {
        TestFolder temp;
        const auto target = temp.file ("kept.cls");
        const auto old = patterned (300, 1);
        ASSERT_TRUE (write (target, old).wasOk());
        ASSERT_TRUE (::SetFileAttributesW (longForm (target).c_str(), attributes));

        const auto result = write (target, patterned (5000, 2));

        EXPECT_EQ (result.getErrorMessage(), readOnlyFileText (target)) << attributes;
        EXPECT_TRUE (isReadOnlyFile (target)) << attributes;
        EXPECT_EQ (load (target), old) << attributes;
        EXPECT_EQ (attributesOf (target) & attributes, attributes);
        ::SetFileAttributesW (longForm (target).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

namespace
{
// A folder where no entry can be made or removed while it lives, though its
// files may be written: Linux's immutable flag on the folder Wine shows,
// which root alone may set. The reason it could not be made, or empty.
class LockedFolder
{
public:
    explicit LockedFolder (const juce::File& folderToLock)
        : unixPath (wineHost::unixPathOf (folderToLock.getFullPathName().toWideCharPointer()))
    {
        if (! wineHost::isThere())
            whyNot = "the folder is locked with a program of the machine that runs Wine, and this is Windows";
        else if (unixPath.empty() || ! wineHost::run ({ "chattr", "+i", unixPath }, true))
            whyNot = "making a folder where no file can be made under Wine takes chattr +i, which needs root and a file system that has the flag";
    }

    ~LockedFolder()
    {
        if (whyNot.empty())
            wineHost::run ({ "chattr", "-i", unixPath }, true);
    }

    LockedFolder (const LockedFolder&) = delete;
    LockedFolder& operator= (const LockedFolder&) = delete;

    std::string whyNot;

private:
    std::string unixPath;
};
} // namespace

// Where no file can be made beside it, a file is written in place: same file,
// new content, its attributes kept; a new file there is refused with the
// system's reason.
TEST (ReplaceFileContentsWindows, WritesInPlaceWhereNoFileCanBeMadeBesideIt)
{
    TestFolder temp;
    const auto folder = temp.file ("locked");
    const auto target = folder.getChildFile ("kept.cls");
    ASSERT_TRUE (write (target, patterned (300, 1)).wasOk());
    ASSERT_TRUE (::SetFileAttributesW (longForm (target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    const auto identity = [&]
    {
        BY_HANDLE_FILE_INFORMATION info {};
        const auto handle = ::CreateFileW (longForm (target).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ::GetFileInformationByHandle (handle, &info);
        ::CloseHandle (handle);
        return (juce::uint64 (info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    };
    const auto before = identity();

    const LockedFolder locked (folder);
    if (! locked.whyNot.empty())
        GTEST_SKIP() << locked.whyNot;

    for (const size_t size : { size_t (5000), size_t (100) })
    {
        const auto content = patterned (size, int (size));
        const auto result = write (target, content);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (load (target), content) << size;
    }
    EXPECT_EQ (identity(), before);
    EXPECT_EQ (attributesOf (target) & FILE_ATTRIBUTE_HIDDEN, DWORD (FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("kept.cls"));

    const auto fresh = folder.getChildFile ("new.cls");
    const auto refused = write (fresh, patterned (10, 3));
    EXPECT_TRUE (refused.getErrorMessage().startsWith ("Could not write " + fresh.getFullPathName() + ": ")) << refused.getErrorMessage();
    EXPECT_EQ (namesIn (folder), juce::StringArray ("kept.cls"));
}

// Paths longer than MAX_PATH (260), new and replaced.
TEST (ReplaceFileContentsWindows, WritesPathsLongerThanMaxPath)
{
    TestFolder temp;
    auto folder = temp.getFolder();
    for (int level = 0; level < 3; ++level)
    {
        folder = folder.getChildFile (juce::String::repeatedString ("f", 100));
        ASSERT_TRUE (::CreateDirectoryW (longForm (folder).c_str(), nullptr));
    }
    const auto target = folder.getChildFile ("kept.cls");
    ASSERT_GT (target.getFullPathName().length(), MAX_PATH);

    for (const int seed : { 1, 2 })
    {
        const auto content = patterned (size_t (1000 * seed), seed);
        const auto result = write (target, content);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (load (target), content) << seed;
    }
    EXPECT_EQ (namesIn (folder), juce::StringArray ("kept.cls"));

    // Folders past MAX_PATH that are not there yet are made for a new file.
    // (Wine takes plain paths of any length, so there this shows only that
    // they are made; Windows makes them only through the \\?\ form.)
    const auto made = folder.getChildFile (juce::String::repeatedString ("g", 100)).getChildFile (juce::String::repeatedString ("h", 100)).getChildFile ("made.cls");
    const auto content = patterned (500, 3);
    const auto result = write (made, content);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (load (made), content);
    EXPECT_EQ (namesIn (made.getParentDirectory()), juce::StringArray ("made.cls"));
}
