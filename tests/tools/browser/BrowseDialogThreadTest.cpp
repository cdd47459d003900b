#include "tests/ir/core/SyxTestImages.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/tools/browser/FolderScan.h"

#include "ir/core/BlockScrambler.h"
#include "ir/core/IrFile.h"
#include "tools/browser/BrowseDialogThread.h"

#include <gtest/gtest.h>

using namespace syxtest;

namespace
{
juce::MemoryBlock irFileImage (const juce::String& name)
{
    const std::vector<float> samples (8192, 0.25f);
    return makeIrFileImage (name, samples.data(), false);
}
} // namespace

// What a folder of every kind of file lists: usable IRs in name order, digits
// by value, extensions in any case; nothing whose content or extension says it
// cannot load; and a link loop and a link back into the tree neither block
// nor repeat. A FIFO has its own case, in the POSIX build.
TEST (BrowseDialogThread, ListsLoadableIRsInNaturalOrderAndSkipsTheRest)
{
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    TestFolder folder;
    const auto plain = cabImage ("Plain", decayingTone (300), 7);
    auto scrambled = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (scrambled.bytes);

    folder.writeBytes ("a10.wav", {});
    folder.writeBytes ("a9.wav", {});
    folder.writeBytes ("A2.wav", {});
    folder.writeBytes ("IR.WAV", {});
    folder.writeBytes ("x.Syx", plain);
    folder.writeBytes ("sub/plain.syx", plain);
    folder.writeBytes ("sub/hires.syx", cabImage (scrambled, 7));
    folder.writeBytes ("sub/text.syx", juce::MemoryBlock ("not an image", 12));
    folder.writeBytes ("sub/deeper/good.ir", irFileImage ("Good"));
    folder.writeBytes ("sub/deeper/Z.IR", irFileImage ("Upper"));
    folder.writeBytes ("sub/deeper/short.ir", juce::MemoryBlock (irFileImage ("Short").getData(), 100));
    folder.writeBytes ("sub/notes.txt", juce::MemoryBlock ("x", 1));
    ASSERT_TRUE (folder.getFolder().createSymbolicLink (folder.file ("sub/loop"), false));
    ASSERT_TRUE (folder.file ("sub").createSymbolicLink (folder.file ("again"), false));

    BrowseDialogThread thread;
    EXPECT_EQ (scan (thread, folder.getFolder().getFullPathName()), juce::StringArray ({ "A2.wav", "a9.wav", "a10.wav", "good.ir", "IR.WAV", "plain.syx", "x.Syx", "Z.IR" }));
}

// Entries carry what the panel and the slots use: the path as the tooltip,
// no number, and ids that count the accepted files in the order found.
TEST (BrowseDialogThread, EntriesCarryThePathAndAnIdPerAcceptedFile)
{
    TestFolder folder;
    for (const auto* name : { "b.wav", "c.wav", "a.wav" })
        folder.writeBytes (name, {});

    BrowseDialogThread thread;
    thread.setFolder (folder.getFolder().getFullPathName());
    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (60000));
    BrowseDialogThread::Entries entries;
    thread.takeResults (entries);

    ASSERT_EQ (entries.size(), 3u);
    juce::Array<int> ids;
    for (auto& entry : entries)
    {
        EXPECT_EQ (entry->tooltip, folder.file (entry->name).getFullPathName());
        EXPECT_TRUE (entry->number.isEmpty());
        ids.addUsingDefaultSort (entry->id);
    }
    EXPECT_EQ (ids, juce::Array<int> ({ 0, 1, 2 }));

    BrowseDialogThread::Entries again;
    thread.takeResults (again);
    EXPECT_TRUE (again.empty()) << "the results are handed over once";
}

TEST (BrowseDialogThread, EmptyOrMissingFoldersListNothing)
{
    TestFolder folder;
    BrowseDialogThread thread;
    for (const auto& path : { folder.getFolder().getFullPathName(), folder.file ("missing").getFullPathName(), juce::String() })
        EXPECT_TRUE (scan (thread, path).isEmpty()) << path;
}

// A cancel keeps what was found and ends the walk; a new scan of the same
// object starts afresh.
TEST (BrowseDialogThread, CancelDeliversWhatWasFoundAndTheNextScanRunsAgain)
{
    TestFolder folder;
    const auto image = cabImage ("Plain", decayingTone (300), 7);
    constexpr int fileCount = 600;
    for (int i = 0; i < fileCount; ++i)
        folder.writeBytes ("ir" + juce::String (i) + ".syx", image);

    BrowseDialogThread thread;
    thread.setFolder (folder.getFolder().getFullPathName());
    thread.startThread();
    while (thread.getCurrentFileName().isEmpty() && thread.isThreadRunning())
        juce::Thread::sleep (1);
    thread.cancel();
    ASSERT_TRUE (thread.waitForThreadToExit (60000));
    BrowseDialogThread::Entries entries;
    thread.takeResults (entries);
    EXPECT_LT ((int) entries.size(), fileCount);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT (compareItemNamesNatural (*entries[i - 1], *entries[i]), 0);

    EXPECT_EQ (scan (thread, folder.getFolder().getFullPathName()).size(), fileCount);
}
