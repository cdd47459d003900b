// The tools that rewrite IRs in place, over files the user may not write and
// folders they may not write to. The permission bits decide, so this holds
// when the tests run as root too.
#include "BatchTestSupport.h"

#include "ir/core/FileData.h"
#include "ir/core/IrFile.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IRPhaseInvertThread.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

juce::MemoryBlock irImage (const char* name)
{
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    return makeIrFileImage (name, samples.data(), false);
}

void setMode (const juce::File& file, fs::perms mode)
{
    fs::permissions (file.getFullPathName().toStdString(), mode);
}

struct Tool
{
    const char* name;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
};

const Tool tools[] = {
    { "copy file name", makeBatchWorker<CopyFilenameToIRNameThread> },
    { "phase invert in place", makeBatchWorker<IRPhaseInvertThread> },
};
} // namespace

// A read-only file is left byte for byte and named as read-only, and the run
// goes on to the files after it. A writable file in a read-only folder is
// rewritten in place and keeps its bits.
TEST (BatchReadOnlyFiles, AreLeftAndNamedAndFilesInReadOnlyFoldersAreRewritten)
{
    using P = fs::perms;
    const auto readOnly = P::owner_read | P::group_read | P::others_read;
    const auto writable = P::owner_read | P::owner_write | P::group_read;
    const auto lockedFolder = P::owner_read | P::owner_exec;

    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        const auto first = folder.writeBytes ("source/a.ir", irImage ("old"));
        const auto locked = folder.writeBytes ("source/b.ir", irImage ("old"));
        setMode (locked, readOnly);
        const auto inLockedFolder = folder.file ("source/c/d.ir");
        inLockedFolder.getParentDirectory().createDirectory();
        folder.writeBytes ("source/c/d.ir", irImage ("old"));
        setMode (inLockedFolder, writable);
        setMode (inLockedFolder.getParentDirectory(), lockedFolder);
        const auto lockedBefore = loadBytes (locked), inFolderBefore = loadBytes (inLockedFolder);

        auto job = makeJob (folder, "*.ir");
        job.destFolder = job.sourceFolder;
        RecordingReport report;
        auto worker = tool.make (job, report);
        runToEnd (*worker);
        setMode (inLockedFolder.getParentDirectory(), P::owner_all);

        EXPECT_NE (loadBytes (first), irImage ("old"));
        EXPECT_EQ (loadBytes (locked), lockedBefore);
        EXPECT_EQ (fs::status (locked.getFullPathName().toStdString()).permissions(), readOnly);
        EXPECT_FALSE (report.outcome.stoppedEarly());
        EXPECT_EQ (report.failures, juce::StringArray (readOnlyFileText (locked)));
        EXPECT_TRUE (readOnlyFileText (locked).contains ("is read-only"));
        EXPECT_NE (loadBytes (inLockedFolder), inFolderBefore);
        EXPECT_EQ (fs::status (inLockedFolder.getFullPathName().toStdString()).permissions(), writable);
        EXPECT_EQ (report.endedCount, 2);
    }
}
