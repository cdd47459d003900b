#include "platform/FileMove.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
struct MoveCase
{
    const char* what;
    // What stands under the new name before the move: nothing, a file or a
    // link to a file that does not exist.
    enum Taken
    {
        free,
        byFile,
        byDanglingLink
    } taken;
    bool sourceExists;
    bool moves;
};

class FileMove : public ::testing::TestWithParam<MoveCase>
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("move");
};
} // namespace

// A move under a name that is already taken is refused and changes neither
// file; the free name is what a plain move gets.
TEST_P (FileMove, NeverTakesThePlaceOfAnotherEntry)
{
    const auto& row = GetParam();
    const auto from = folder.getChildFile ("Cab A.syx");
    const auto to = folder.getChildFile ("Cab B.syx");
    if (row.sourceExists)
    {
        ASSERT_TRUE (from.replaceWithText ("moved"));
    }
    if (row.taken == MoveCase::byFile)
    {
        ASSERT_TRUE (to.replaceWithText ("kept"));
    }
    if (row.taken == MoveCase::byDanglingLink)
    {
        ASSERT_EQ (::symlink ("nowhere.syx", to.getFullPathName().toRawUTF8()), 0);
    }

    const auto result = moveFileWithoutReplacing (from, to);

    EXPECT_EQ (result.wasOk(), row.moves) << result.getErrorMessage();
    if (row.moves)
    {
        EXPECT_FALSE (from.exists());
        EXPECT_EQ (to.loadFileAsString(), "moved");
        return;
    }
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    EXPECT_EQ (from.exists(), row.sourceExists);
    if (row.sourceExists)
    {
        EXPECT_EQ (from.loadFileAsString(), "moved");
    }
    if (row.taken == MoveCase::byFile)
    {
        EXPECT_EQ (to.loadFileAsString(), "kept");
    }
    if (row.taken == MoveCase::byDanglingLink)
    {
        EXPECT_TRUE (to.isSymbolicLink());
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, FileMove, ::testing::Values (MoveCase { "free", MoveCase::free, true, true }, MoveCase { "takenByFile", MoveCase::byFile, true, false }, MoveCase { "takenByDanglingLink", MoveCase::byDanglingLink, true, false }, MoveCase { "noSource", MoveCase::free, false, false }), [] (const auto& info)
                          { return std::string (info.param.what); });
