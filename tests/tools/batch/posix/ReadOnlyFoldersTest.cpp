// The tools that rewrite IRs in place, over read-only files and folders as
// the permission bits make them, so this holds when the tests run as root
// too: the bits are kept as they were.
#include "../ReadOnlyFiles.h"

#include <filesystem>

using namespace readonlyfiles;

namespace
{
namespace fs = std::filesystem;

void setMode (const juce::File& file, fs::perms mode)
{
    fs::permissions (file.getFullPathName().toStdString(), mode);
}

fs::perms modeOf (const juce::File& file)
{
    return fs::status (file.getFullPathName().toStdString()).permissions();
}
} // namespace

// A 0444 file is left with its bits. A writable file in a read-only folder
// is rewritten in place and keeps its bits.
TEST (BatchReadOnlyFiles, KeepTheirBitsAndFilesInReadOnlyFoldersAreRewritten)
{
    using P = fs::perms;
    const auto readOnly = P::owner_read | P::group_read | P::others_read;
    const auto writable = P::owner_read | P::owner_write | P::group_read;
    const auto lockedFolder = P::owner_read | P::owner_exec;

    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        const auto locked = folder.writeBytes ("source/b.ir", irImage ("old"));
        setMode (locked, readOnly);
        const auto inLockedFolder = folder.file ("source/c/d.ir");
        inLockedFolder.getParentDirectory().createDirectory();
        folder.writeBytes ("source/c/d.ir", irImage ("old"));
        setMode (inLockedFolder, writable);
        setMode (inLockedFolder.getParentDirectory(), lockedFolder);
        const auto inFolderBefore = loadBytes (inLockedFolder);

        RecordingReport report;
        runInPlace (tool, folder, report);
        setMode (inLockedFolder.getParentDirectory(), P::owner_all);

        EXPECT_EQ (modeOf (locked), readOnly);
        EXPECT_NE (loadBytes (inLockedFolder), inFolderBefore);
        EXPECT_EQ (modeOf (inLockedFolder), writable);
        EXPECT_EQ (report.endedCount, 1);
    }
}
