// The tools that rewrite IRs in place, over files the user may not write:
// the system's own mark decides (the permission bits, or Windows' read-only
// attribute), so this holds when the tests run as root too.
#include "ReadOnlyFiles.h"

#include "ir/core/FileData.h"

using namespace readonlyfiles;

// A read-only file is left byte for byte and named as read-only, and the run
// goes on to the files after it.
TEST (BatchReadOnlyFiles, AreLeftAndNamedAndTheRunGoesOn)
{
    for (const auto& tool : tools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        const auto first = folder.writeBytes ("source/a.ir", irImage ("old"));
        const auto locked = folder.writeBytes ("source/b.ir", irImage ("old"));
        const auto last = folder.writeBytes ("source/c.ir", irImage ("old"));
        ASSERT_TRUE (locked.setReadOnly (true));
        const auto lockedBefore = loadBytes (locked);

        RecordingReport report;
        runInPlace (tool, folder, report);

        EXPECT_NE (loadBytes (first), irImage ("old"));
        EXPECT_EQ (loadBytes (locked), lockedBefore);
        EXPECT_TRUE (isReadOnlyFile (locked)) << "it is still read-only";
        EXPECT_NE (loadBytes (last), irImage ("old"));
        EXPECT_FALSE (report.outcome.stoppedEarly());
        EXPECT_EQ (report.failures, juce::StringArray (readOnlyFileText (locked)));
        EXPECT_TRUE (readOnlyFileText (locked).contains ("is read-only"));
        EXPECT_EQ (report.endedCount, 2);
        locked.setReadOnly (false);
    }
}
