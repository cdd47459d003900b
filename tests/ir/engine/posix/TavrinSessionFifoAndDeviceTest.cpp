// Special files under a session's name: one never ends, one never starts.
#include "../SessionFixture.h"

#include <sys/stat.h>

TEST_F (SessionDocumentFixture, ASpecialFileIsRefusedAtOnceAndChangesNothing)
{
    load ({ record ("a", 1) }, 0);
    // An edit after the load, so the refused loads have both a level and an unsaved state to
    // disturb.
    session->setSlotLevel (0, -9.0);

    const auto zero = folder.getChildFile ("zero.cls");
    // A read to the end of this device would never finish.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto pipe = folder.getChildFile ("pipe.cls");
    // Opening a pipe with no writer blocks, so the load must refuse it before a blocking open or
    // this test hangs.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto& file : { zero, pipe })
    {
        const auto result = session->loadDocument (file);
        EXPECT_EQ (result.getErrorMessage(), "Invalid session file.\n\nCould not read " + file.getFullPathName() + ": it is not a plain file (a device, a pipe or a socket).");
    }
    SlotParameters p;
    session->getSlotParameters (0, p);
    EXPECT_EQ (p.level, -9.0);
    EXPECT_EQ (nameOf (0), "a");
    EXPECT_TRUE (session->hasUnsavedChanges());
}
