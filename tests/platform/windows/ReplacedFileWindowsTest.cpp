#include "platform/ReplacedFile.h"

#include <gtest/gtest.h>
#include <windows.h>

// A file marked read-only was made so on purpose and is not written; on a
// folder the same attribute only marks it as customised, and its entries may
// still be changed.
TEST (ReplacedFileWindows, TheReadOnlyAttributeRefusesFilesNotFolders)
{
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("kept.cls");
    ASSERT_TRUE (file.replaceWithText ("session"));

    EXPECT_TRUE (mayWrite (file));
    ASSERT_TRUE (::SetFileAttributesW (file.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE (mayWrite (file));
    ASSERT_TRUE (::SetFileAttributesW (folder.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE (mayWrite (folder));

    ::SetFileAttributesW (file.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW (folder.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_DIRECTORY);
    folder.deleteRecursively();
}
