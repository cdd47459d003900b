#include "tools/rename/IRRenameDialog.h"
#include "app/ground/AppPreferences.h"
#include "ir/core/FileData.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/PanelRigParts.h"
#include "tests/ir/core/SyxTestImages.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "widgets/ZEBLabelComponent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
juce::String irNameOf (const juce::File& file)
{
    juce::MemoryBlock data;
    juce::String name;
    file.loadFileAsData (data);
    IRRenameDialog::readIRName (file.getFileExtension(), data, name);
    return name;
}

// A folder of the test's own IR files and the rename panel shown on screen.
struct RenameRig
{
    /** A fixed folder name keeps the path the panel shows the same from run to run. */
    explicit RenameRig (const juce::String& fixedFolder = {})
    {
        if (fixedFolder.isNotEmpty())
            folderFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fixedFolder);
        folderFile.deleteRecursively();
        folderFile.createDirectory();
    }
    ~RenameRig() { folderFile.deleteRecursively(); }

    juce::File syx (const juce::String& fileName, const juce::String& irName) const
    {
        const auto file = folderFile.getChildFile (fileName);
        const auto image = syxtest::cabImage (irName, syxtest::decayingTone (2000), 7);
        file.replaceWithData (image.getData(), image.getSize());
        return file;
    }

    juce::File ir (const juce::String& fileName, const juce::String& irName) const
    {
        const auto file = folderFile.getChildFile (fileName);
        const auto samples = syxtest::decayingTone (2000);
        EXPECT_TRUE (writeIrFile (file.getFullPathName(), irName, samples.data(), false));
        return file;
    }

    ZEBLabelComponent* nameLabel() { return findChildComponent<ZEBLabelComponent> (panel, "irNameLabel"); }
    /** The file the panel shows it has loaded, by its path in the file box. */
    juce::File shownFile() { return juce::File (findChildComponent<juce::TextEditor> (panel, "fileTextBox")->getText()); }

    /** Types into the name's editor as a user would, then leaves it. */
    juce::String type (const juce::String& text)
    {
        auto& label = *nameLabel();
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        if (editor == nullptr)
            return {};
        editor->selectAll();
        editor->insertTextAtCaret (text);
        const auto typed = editor->getText();
        label.hideEditor (false);
        return typed;
    }

    /** Clicks a button and lets the click arrive: it comes as a message. */
    void click (const juce::String& name)
    {
        findChildButton (panel, name)->triggerClick();
        runMessagesUntil ([]
                          { return false; },
                          100);
    }

    juce::TemporaryFile folder { "rename" };
    juce::File folderFile = folder.getFile();
    ProgramSkin skin;
    AppPreferences preferences;
    KeptCommands commands;
    IRRenameDialog panel { { preferences, skin.skin, commands } };
    ShownToolPanel shown { panel, "IR Rename" };
    BoxAnswerer boxes;
};
} // namespace

TEST (IRRenameDialog, LimitsTheTypedNameByTheFileKind)
{
    RenameRig rig;
    const auto longName = juce::String::repeatedString ("abcdefghij", 7);
    ASSERT_TRUE (rig.panel.loadAndShow (rig.syx ("a.syx", "Old")));
    EXPECT_EQ (rig.type (longName), longName.substring (0, 31));
    // Pasted text takes the stored-name rule, as the batch tools store the same text.
    EXPECT_EQ (rig.type (juce::CharPointer_UTF8 ("Caf\xc3\xa9\tX")), "Cafe_X");
    EXPECT_EQ (rig.type (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) + longName), "e" + longName.substring (0, 30)) << "the stored form counts to the limit";

    ASSERT_TRUE (rig.panel.loadAndShow (rig.ir ("b.ir", "Old")));
    EXPECT_EQ (rig.type (longName), longName.substring (0, 64));
}

TEST (IRRenameDialog, RenamesTheIRInsideAnIrFileAndNothingElse)
{
    RenameRig rig;
    const auto file = rig.ir ("room.ir", "Old Name");
    juce::MemoryBlock before;
    file.loadFileAsData (before);

    ASSERT_TRUE (rig.panel.loadAndShow (file));
    rig.type ("Room");
    rig.click ("OkayButton");

    juce::MemoryBlock after;
    file.loadFileAsData (after);
    ASSERT_EQ (after.getSize(), before.getSize());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) after.getData(), 64), "Room" + juce::String::repeatedString (" ", 60));
    EXPECT_EQ (std::memcmp (after.begin() + 64, before.begin() + 64, before.getSize() - 64), 0);
    EXPECT_FALSE (findChildButton (rig.panel, "OkayButton")->isEnabled());
}

TEST (IRRenameDialog, RenamesTheFileAloneOrAfterTheIRName)
{
    {
        RenameRig rig;
        ASSERT_TRUE (rig.panel.loadAndShow (rig.syx ("old.syx", "Kept")));
        rig.nameLabel()->setText ("Fresh", juce::dontSendNotification);
        rig.click ("renameFileToggle");
        rig.click ("OkayButton");
        const auto moved = rig.folderFile.getChildFile ("Fresh.syx");
        EXPECT_EQ (rig.shownFile(), moved);
        EXPECT_FALSE (rig.folderFile.getChildFile ("old.syx").exists());
        EXPECT_EQ (irNameOf (moved), "Kept");
    }
    RenameRig rig ("tavrin-rename-reference");
    ASSERT_TRUE (rig.panel.loadAndShow (rig.syx ("old.syx", "Old")));
    rig.type ("Both");
    rig.click ("renameFileToggle");
    rig.click ("OkayButton");
    const auto moved = rig.folderFile.getChildFile ("Both.syx");
    EXPECT_EQ (irNameOf (moved), "Both");
    EXPECT_TRUE (ReferenceImage::matches (rig.shown.snapshot(), "ir-rename"));

    // A second OK acts on the file under its new name.
    rig.type ("Again");
    rig.click ("OkayButton");
    EXPECT_EQ (irNameOf (rig.folderFile.getChildFile ("Again.syx")), "Again");
}

TEST (IRRenameDialog, RefusesAFileNameOutsideTheFolderOrTakenAndChangesNothing)
{
    // Each refusal says what is wrong with the name.
    const auto refused = [] (const char* why)
    { return juce::String (IRRenameDialog::renameFileErrorText) + "\n\n" + why; };
    const struct
    {
        const char* name;
        juce::String message;
    } cases[] = {
        { "../x", refused ("A file name cannot hold \"/\".") },
        { "x/y", refused ("A file name cannot hold \"/\".") },
        { "/etc/y", refused ("A file name cannot hold \"/\".") },
        { "a:b*", refused ("A file name cannot hold \":\" or \"*\".") },
        { "..", refused ("\"..\" names a folder, not a file.") },
        { "taken", IRRenameDialog::targetExistsText },
    };
    // With the IR name edited too, the refused file rename stops OK before
    // the name is written: the file keeps its old IR name.
    for (const bool nameEdited : { false, true })
        for (auto& c : cases)
        {
            RenameRig rig;
            const auto file = rig.syx ("mine.syx", "Mine");
            const auto taken = rig.syx ("taken.syx", "Taken");
            ASSERT_TRUE (rig.panel.loadAndShow (file));
            if (nameEdited)
                EXPECT_EQ (rig.type (c.name), c.name);
            else
                rig.nameLabel()->setText (c.name, juce::dontSendNotification);
            rig.click ("renameFileToggle");
            rig.click ("OkayButton");

            EXPECT_TRUE (rig.boxes.waitForText (c.message)) << c.name;
            EXPECT_EQ (rig.shownFile(), file) << c.name;
            EXPECT_EQ (irNameOf (file), "Mine") << c.name << ", name edited " << nameEdited;
            EXPECT_EQ (irNameOf (taken), "Taken");
            EXPECT_EQ (rig.folderFile.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << c.name;
            BoxAnswerer::closeAll();
        }
}

// Upper- and mixed-case extensions are the same kinds of file as lower-case
// ones; a renamed file keeps its extension as it was written.
TEST (IRRenameDialog, TakesExtensionsInAnyCase)
{
    RenameRig rig;
    const juce::File files[] = { rig.syx ("CAB.SYX", "Cab"), rig.ir ("Z.IR", "Zed"), rig.syx ("m.Syx", "Em") };
    for (const auto& file : files)
    {
        rig.panel.filesDropped (juce::StringArray (file.getFullPathName()), 150, 60);
        ASSERT_EQ (rig.shownFile(), file) << file.getFileName();
        rig.type ("New " + file.getFileExtension().substring (1));
        if (! findChildButton (rig.panel, "renameFileToggle")->getToggleState())
            rig.click ("renameFileToggle");
        rig.click ("OkayButton");

        const auto moved = rig.folderFile.getChildFile ("New " + file.getFileExtension().substring (1) + file.getFileExtension());
        EXPECT_EQ (rig.shownFile(), moved) << file.getFileName();
        EXPECT_EQ (irNameOf (moved), "New " + file.getFileExtension().substring (1)) << file.getFileName();
    }
}

// .ir is also the extension of infrared-remote files: one that is no whole
// .ir image is neither loaded nor, when it took the image's place meanwhile,
// written at OK.
TEST (IRRenameDialog, RefusesAnIrFileThatIsNoIRImage)
{
    RenameRig rig;
    const auto remoteText = juce::String ("Filetype: IR signals file\nVersion: 1\nname: Power\ntype: parsed\nprotocol: NEC\n");
    juce::MemoryBlock noSignature (irFileBytes, true);
    std::memset (noSignature.getData(), 'A', 200);
    const struct
    {
        const char* name;
        juce::MemoryBlock content;
    } notImages[] = {
        { "remote.ir", juce::MemoryBlock (remoteText.toRawUTF8(), remoteText.getNumBytesAsUTF8()) },
        { "unsigned.ir", noSignature },
    };
    for (const auto& c : notImages)
    {
        const auto file = rig.folderFile.getChildFile (c.name);
        file.replaceWithData (c.content.getData(), c.content.getSize());
        EXPECT_FALSE (rig.panel.loadAndShow (file)) << c.name;
        EXPECT_TRUE (rig.boxes.waitForText (IRRenameDialog::invalidFileText)) << c.name;
        BoxAnswerer::closeAll();
    }

    const auto file = rig.ir ("room.ir", "Room");
    ASSERT_TRUE (rig.panel.loadAndShow (file));
    const auto remoteTwice = (remoteText + remoteText).toStdString();
    ASSERT_TRUE (file.replaceWithData (remoteTwice.data(), remoteTwice.size()));
    rig.type ("Renamed");
    rig.click ("OkayButton");
    EXPECT_TRUE (rig.boxes.waitForText (juce::String (IRRenameDialog::renameIRErrorText) + "\n\n" + IRRenameDialog::unreadableAtOkText + "\n\n" + IRRenameDialog::leftAsItWasText));
    EXPECT_EQ (file.loadFileAsString().toStdString(), remoteTwice);
}

TEST (IRRenameDialog, TakesTheFirstFileDroppedOnTheFileBoxOnly)
{
    RenameRig rig;
    const auto first = rig.syx ("first.syx", "First");
    const auto second = rig.syx ("second.syx", "Second");
    const auto wav = rig.folderFile.getChildFile ("x.wav");
    wav.create();
    const juce::StringArray both (first.getFullPathName(), second.getFullPathName());

    rig.panel.filesDropped (both, 2, 2);
    EXPECT_EQ (rig.shownFile(), juce::File());

    rig.panel.filesDropped (both, 150, 60);
    EXPECT_EQ (rig.shownFile(), first);
    EXPECT_EQ (rig.nameLabel()->getText(), "First");

    rig.panel.filesDropped (juce::StringArray (wav.getFullPathName()), 150, 60);
    EXPECT_TRUE (rig.boxes.waitForText ("Invalid file type detected - .wav\n\nTavrin can only rename .syx and .ir files."));

    const auto broken = rig.folderFile.getChildFile ("broken.syx");
    broken.replaceWithText ("not an image");
    EXPECT_FALSE (rig.panel.loadAndShow (broken));
    EXPECT_TRUE (rig.boxes.waitForText (IRRenameDialog::invalidFileText));
    EXPECT_EQ (rig.shownFile(), first);
}

// Only regular files are read: a FIFO or a link to an endless device under an
// IR's name is a file that cannot be read, and the file before stays loaded.
TEST (IRRenameDialog, RefusesAFileThatIsNotARegularOne)
{
    RenameRig rig;
    const auto first = rig.syx ("first.syx", "First");
    ASSERT_TRUE (rig.panel.loadAndShow (first));

    const auto fifo = rig.folderFile.getChildFile ("pipe.syx");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto endless = rig.folderFile.getChildFile ("zero.ir");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endless, false));
    for (const auto& file : { fifo, endless })
    {
        EXPECT_FALSE (rig.panel.loadAndShow (file)) << file.getFileName();
        EXPECT_EQ (rig.shownFile(), first) << file.getFileName();
    }
    EXPECT_TRUE (runMessagesUntil ([&rig]
                                   { return rig.boxes.countText (IRRenameDialog::invalidFileText) == 2; },
                                   5000));
}

// OK reads the file again: samples another program wrote meanwhile are kept
// under the new name.
TEST (IRRenameDialog, OkKeepsWhatChangedTheFileSinceItWasChosen)
{
    RenameRig rig;
    const auto file = rig.syx ("cab.syx", "Cab");
    ASSERT_TRUE (rig.panel.loadAndShow (file));
    const auto newer = syxtest::cabImage ("Cab", syxtest::decayingTone (2000, 220.0), 7);
    ASSERT_TRUE (file.replaceWithData (newer.getData(), newer.getSize()));

    rig.type ("Renamed");
    rig.click ("OkayButton");

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    IRDataBlock expected, written;
    ASSERT_TRUE (decodeCabIRSyx (newer, expected));
    ASSERT_TRUE (decodeCabIRSyx (after, written));
    constexpr size_t sampleStart = 32; // after the name and the flag word
    EXPECT_EQ (std::memcmp (written.bytes + sampleStart, expected.bytes + sampleStart, sizeof (written.bytes) - sampleStart), 0) << "the newer samples";
    EXPECT_EQ (irNameOf (file), "Renamed");
}

// When the name cannot be written the box says so, and says that the file
// was left as it was and, with "Rename file" on, not renamed either.
TEST (IRRenameDialog, AFailedNameWriteSaysWhyAndLeavesTheFileAndItsName)
{
    const struct
    {
        const char* change;
        std::function<void (const juce::File&)> make;
    } cases[] = {
        { "overwritten by another program", [] (const juce::File& f)
          { f.replaceWithText ("no longer an IR"); } },
        { "deleted", [] (const juce::File& f)
          { f.deleteFile(); } },
    };
    for (const bool renameFile : { false, true })
        for (const auto& c : cases)
        {
            RenameRig rig;
            const auto file = rig.syx ("cab.syx", "Cab");
            ASSERT_TRUE (rig.panel.loadAndShow (file));
            c.make (file);
            const auto before = file.existsAsFile() ? file.loadFileAsString() : juce::String();

            rig.type ("New Name");
            if (renameFile)
                rig.click ("renameFileToggle");
            rig.click ("OkayButton");

            const auto expected = juce::String (IRRenameDialog::renameIRErrorText) + "\n\n" + IRRenameDialog::unreadableAtOkText + "\n\n"
                                  + (renameFile ? IRRenameDialog::leftAndNotRenamedText : IRRenameDialog::leftAsItWasText);
            EXPECT_TRUE (rig.boxes.waitForText (expected)) << c.change << ", rename file " << renameFile;
            EXPECT_EQ (file.existsAsFile() ? file.loadFileAsString() : juce::String(), before) << c.change;
            EXPECT_FALSE (rig.folderFile.getChildFile ("New Name.syx").exists()) << c.change;
            EXPECT_EQ (rig.shownFile(), file) << c.change;
            EXPECT_TRUE (findChildButton (rig.panel, "OkayButton")->isEnabled()) << "OK stays for another try";
            BoxAnswerer::closeAll();
        }
}

// A read-only file keeps its name and bytes; the box names it as read-only.
// Its bits decide, so this holds when the tests run as root too.
TEST (IRRenameDialog, ARenameOfAReadOnlyFileNamesItAndChangesNothing)
{
    RenameRig rig;
    const auto file = rig.ir ("cab.ir", "Cab");
    ASSERT_TRUE (rig.panel.loadAndShow (file));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    juce::MemoryBlock before;
    file.loadFileAsData (before);

    rig.type ("New Name");
    rig.click ("OkayButton");

    // Said once: that it is read-only, then that it was left as it was.
    const auto expected = juce::String (IRRenameDialog::renameIRErrorText) + "\n\n" + file.getFullPathName() + " is read-only.\n\n"
                          + IRRenameDialog::leftAsItWasText;
    EXPECT_TRUE (rig.boxes.waitForText (expected));
    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (after, before);
    struct stat info
    {
    };
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0444u);
    BoxAnswerer::closeAll();
}
