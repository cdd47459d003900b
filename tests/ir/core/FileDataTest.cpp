#include "ir/core/FileData.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
juce::MemoryBlock patterned (size_t size, int seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
} // namespace

// Whether the target is new or replaced, the writer leaves either the whole
// new content or what was there before, and no temporary sibling.
TEST (ReplaceFileContents, LeavesTheWholeNewFileOrWhatWasThere)
{
    struct Case
    {
        const char* what;
        bool existing;
        std::optional<rlim_t> sizeLimit;
        bool written;
    };
    const Case cases[] = {
        { "a new file", false, std::nullopt, true },
        { "a replaced file", true, std::nullopt, true },
        { "a new file cut short", false, 1024, false },
        { "a replacement cut short", true, 1024, false },
    };

    const auto content = patterned (64 * 1024, 1);
    const auto old = patterned (300, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto target = temp.file ("out.syx");
        if (c.existing)
        {
            ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
        }

        juce::Result result = juce::Result::ok();
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace (*c.sizeLimit);
            result = replaceFileContents (target, content.getData(), content.getSize());
        }

        EXPECT_EQ (result.wasOk(), c.written) << result.getErrorMessage();
        if (c.written)
            EXPECT_EQ (load (target), content);
        else if (c.existing)
            EXPECT_EQ (load (target), old);
        else
            EXPECT_FALSE (target.exists());
        EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), c.written || c.existing ? 1 : 0);
    }
}
