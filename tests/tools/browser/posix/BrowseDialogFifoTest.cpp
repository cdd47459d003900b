#include "tests/ir/core/SyxTestImages.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/tools/browser/FolderScan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// A FIFO named as an IR would block a scan that opened it to read.
TEST (BrowseDialogThread, AFifoNamedAsAnIRNeitherBlocksTheScanNorIsListed)
{
    TestFolder folder;
    folder.writeBytes ("x.Syx", syxtest::cabImage ("Plain", syxtest::decayingTone (300), 7));
    ASSERT_EQ (::mkfifo (folder.file ("f.syx").getFullPathName().toRawUTF8(), 0600), 0);

    BrowseDialogThread thread;
    EXPECT_EQ (scan (thread, folder.getFolder().getFullPathName()), juce::StringArray ({ "x.Syx" }));
}
