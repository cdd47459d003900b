#include "platform/FileMove.h"
#include "tests/platform/windows/TemporaryFolder.h"

#include <gtest/gtest.h>

// A name already taken, in any case, is refused and changes neither file; a
// free one is what a plain move gets.
TEST (FileMoveWindows, NeverTakesThePlaceOfAnotherFile)
{
    const struct
    {
        const char* taken; // null: the name is free
        bool moves;
    } cases[] = { { nullptr, true }, { "Cab B.syx", false }, { "CAB b.SYX", false } };
    for (const auto& c : cases)
    {
        Folder temp;
        const auto from = temp.folder.getChildFile ("Cab A.syx");
        const auto to = temp.folder.getChildFile ("Cab B.syx");
        ASSERT_TRUE (from.replaceWithText ("moved"));
        if (c.taken != nullptr)
        {
            ASSERT_TRUE (temp.folder.getChildFile (c.taken).replaceWithText ("kept"));
        }

        const auto result = moveFileWithoutReplacing (from, to);

        EXPECT_EQ (result.wasOk(), c.moves) << result.getErrorMessage();
        EXPECT_EQ (to.loadFileAsString(), c.moves ? "moved" : "kept");
        EXPECT_EQ (from.exists(), ! c.moves);
        if (! c.moves)
        {
            EXPECT_EQ (result.getErrorMessage(), to.getFullPathName() + " already exists");
        }
    }
}

// Names Windows gives to devices, or cannot hold, are refused with the reason
// before anything moves.
TEST (FileMoveWindows, RefusesNamesWindowsCannotHold)
{
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        { "CON.syx", "\"CON.syx\" is the name of a device on Windows." },
        { "com1", "\"com1\" is the name of a device on Windows." },
        { "Lpt9.cab.wav", "\"Lpt9.cab.wav\" is the name of a device on Windows." },
        { "nul .syx", "\"nul .syx\" is the name of a device on Windows." },
        { "Cab?.syx", "A file name cannot hold the character \"?\"." },
        { "Cab|B.syx", "A file name cannot hold the character \"|\"." },
        { "Cab.", "A file name cannot end with a dot or a space." },
        { "Cab ", "A file name cannot end with a dot or a space." },
    };
    Folder temp;
    const auto from = temp.folder.getChildFile ("Cab A.syx");
    ASSERT_TRUE (from.replaceWithText ("moved"));
    for (const auto& c : cases)
    {
        const auto result = moveFileWithoutReplacing (from, temp.folder.getChildFile (c.name));
        EXPECT_EQ (result.getErrorMessage(), c.reason) << c.name;
        EXPECT_EQ (from.loadFileAsString(), "moved") << c.name;
    }
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // Names close to a device's are names like any other.
    EXPECT_TRUE (moveFileWithoutReplacing (from, temp.folder.getChildFile ("COM10.syx")).wasOk());
}
