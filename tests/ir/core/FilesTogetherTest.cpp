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
