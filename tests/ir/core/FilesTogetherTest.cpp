#include "ir/core/FilesTogether.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace
{
juce::MemoryBlock bytes (size_t size, char fill)
{
    juce::MemoryBlock block (size);
    block.fillWith ((juce::uint8) fill);
    return block;
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

constexpr auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto lockedFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
} // namespace

// A pair is written whole or not at all: a target found unwritable stops the
// save before either file changes, and a write that fails part-way gives the
// file written before it back what it held, or removes it when it was new.
// The permission bits decide, so this holds when the tests run as root.
TEST (WriteFilesTogether, WritesBothOrLeavesBothAsTheyWere)
{
    const auto oldSyx = bytes (100, 's'), oldIr = bytes (200, 'i');
    const auto newSyx = bytes (3000, 'S'), newIr = bytes (9000, 'I');

    struct Case
    {
        const char* what;
        bool syxExists, irExists;
        bool syxReadOnly, irReadOnly, folderLocked;
        std::optional<rlim_t> sizeLimit;
        const char* failedFile; // named by the failure; null when both are written
        const char* reason;
    };
    const Case cases[] = {
        { "both new", false, false, false, false, false, std::nullopt, nullptr, "" },
        { "both replaced", true, true, false, false, false, std::nullopt, nullptr, "" },
        { "a read-only .ir beside no .syx", false, true, false, true, false, std::nullopt, "mix.ir", "is read-only" },
        { "a read-only .syx", true, false, true, false, false, std::nullopt, "mix.syx", "is read-only" },
        { "a new .ir in a read-only folder", true, false, false, false, true, std::nullopt, "mix.ir", "its folder is read-only" },
        { "the .ir failing part-way after a new .syx", false, true, false, false, false, 5000, "mix.ir", "" },
        { "the .ir failing part-way after a replaced .syx", true, false, false, false, false, 5000, "mix.ir", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto syx = temp.file ("mix.syx"), ir = temp.file ("mix.ir");
        if (c.syxExists)
            ASSERT_TRUE (syx.replaceWithData (oldSyx.getData(), oldSyx.getSize()));
        if (c.irExists)
            ASSERT_TRUE (ir.replaceWithData (oldIr.getData(), oldIr.getSize()));
        if (c.syxReadOnly)
            fs::permissions (syx.getFullPathName().toStdString(), readOnly);
        if (c.irReadOnly)
            fs::permissions (ir.getFullPathName().toStdString(), readOnly);
        if (c.folderLocked)
            fs::permissions (temp.getFolder().getFullPathName().toStdString(), lockedFolder);

        auto result = juce::Result::ok();
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace (*c.sizeLimit);
            result = writeFilesTogether ({ { syx, newSyx }, { ir, newIr } });
        }
        fs::permissions (temp.getFolder().getFullPathName().toStdString(), fs::perms::owner_all);

        if (c.failedFile == nullptr)
        {
            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (load (syx), newSyx);
            EXPECT_EQ (load (ir), newIr);
            continue;
        }
        ASSERT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (temp.file (c.failedFile).getFullPathName())) << result.getErrorMessage();
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << result.getErrorMessage();
        EXPECT_EQ (syx.exists(), c.syxExists);
        EXPECT_EQ (ir.exists(), c.irExists);
        if (c.syxExists)
            EXPECT_EQ (load (syx), oldSyx);
        if (c.irExists)
            EXPECT_EQ (load (ir), oldIr);
        EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), (int) c.syxExists + (int) c.irExists);
    }
}

// When a later file fails, a file written before it that cannot be given back
// what it held is named too, with what it holds now; and a file that was new
// is removed where it was made: a link that named it stays as it was.
TEST (WriteFilesTogether, NamesEveryFileThatChangedAndUndoesANewFileWhereItWasMade)
{
    const auto newSyx = bytes (3000, 'S'), newIr = bytes (9000, 'I');
    {
        SCOPED_TRACE ("a .syx that cannot be put back");
        TestFolder temp;
        const auto syx = temp.file ("mix.syx"), ir = temp.file ("mix.ir");
        // Longer than the limit, as the new .syx is not: only putting it back fails.
        ASSERT_TRUE (syx.replaceWithData (bytes (6000, 's').getData(), 6000));
        auto result = juce::Result::ok();
        {
            const FileSizeLimit limit (5000);
            result = writeFilesTogether ({ { syx, newSyx }, { ir, newIr } });
        }
        ASSERT_TRUE (result.failed());
        const auto lines = juce::StringArray::fromLines (result.getErrorMessage());
        ASSERT_EQ (lines.size(), 2) << result.getErrorMessage();
        EXPECT_TRUE (lines[0].startsWith ("Could not write " + ir.getFullPathName() + ": ")) << lines[0];
        EXPECT_TRUE (lines[1].startsWith (syx.getFullPathName() + " was written and could not be put back as it was, so it holds the new content: ")) << lines[1];
        EXPECT_EQ (load (syx), newSyx);
        EXPECT_FALSE (ir.exists());
    }
    {
        SCOPED_TRACE ("a new .syx made through a link");
        TestFolder temp;
        temp.file ("library").createDirectory();
        const auto syx = temp.file ("mix.syx"), ir = temp.file ("mix.ir");
        fs::create_symlink ("library/mix.syx", syx.getFullPathName().toStdString());
        ASSERT_TRUE (ir.replaceWithData (bytes (200, 'i').getData(), 200));
        auto result = juce::Result::ok();
        {
            const FileSizeLimit limit (5000);
            result = writeFilesTogether ({ { syx, newSyx }, { ir, newIr } });
        }
        ASSERT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (ir.getFullPathName())) << result.getErrorMessage();
        EXPECT_TRUE (fs::is_symlink (fs::symlink_status (syx.getFullPathName().toStdString()))) << "the link stays";
        EXPECT_FALSE (temp.file ("library/mix.syx").exists()) << "the file made through it goes";
        EXPECT_EQ (load (ir), bytes (200, 'i'));
    }
}
