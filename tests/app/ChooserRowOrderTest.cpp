// The rows of every chooser in the order the browser lists names, picked by
// keys and clicks as before: in the framework's choosers and the slots' own.

#include "app/shell/ChooserRowOrder.h"
#include "app/boxes/MultiFileChooser.h"
#include "app/look/TavrinLookAndFeel.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
// As the browser lists them: digits first, the accented name beside its base
// letters, a folder among the files, Greek and Cyrillic after Z.
const juce::StringArray sortedNames = juce::StringArray::fromLines (juce::String::fromUTF8 ("1x10 Tweed.wav\nAmps\n\xc3\x96hm 4x12.wav\nOHM upper.wav\nZed.wav\n\xce\xa9mega.wav\n\xd0\x91\xd0\xb0\xd1\x81.wav"));

/** A folder of IRs whose names the framework sorts otherwise, one of them a
    folder, in the program's look with its choosers' row order. */
class ChooserRowOrderTest : public ::testing::Test
{
protected:
    // The skin is loaded before the look reads it, and the look becomes the default before any
    // chooser is made, so the choosers are drawn with it.
    ChooserRowOrderTest()
    {
        EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk());
        look.reloadSkin();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        EXPECT_TRUE (root.getFile().createDirectory().wasOk());
        // "Amps" becomes a folder and the other six names become small files.
        for (const auto& name : sortedNames)
            EXPECT_TRUE (name == "Amps" ? get (name).createDirectory().wasOk() : get (name).replaceWithText ("x"));
        // Gives the folder one row to show when it is opened. It is written before the dates are
        // set, because adding a file changes the folder's own date.
        EXPECT_TRUE (get ("Amps/Plexi.wav").replaceWithText ("x"));
        // The rows show each file's date: one date keeps the picture of them.
        for (const auto& name : sortedNames)
            get (name).setLastModificationTime (juce::Time (2026, 11, 1, 12, 0));
    }

    ~ChooserRowOrderTest() override
    {
        // A test that stopped early can leave its chooser open. It is closed here, and the loop
        // runs briefly so that it can go while the look still exists.
        if (auto* window = shownChooser())
            window->exitModalState (0);
        runMessagesUntil ([]
                          { return false; },
                          50);
        // The framework keeps only a pointer to the default look, so it is cleared before the
        // member is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        root.getFile().deleteRecursively();
    }

    juce::File get (const juce::String& relative) const { return root.getFile().getChildFile (relative); }

    static juce::FileChooserDialogBox* shownChooser()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    /** The list a user sees in the shown chooser, once its folder is read. */
    static juce::ListBox* shownList()
    {
        auto* window = shownChooser();
        if (window == nullptr)
            return nullptr;
        auto* framework = findChildComponent<juce::FileListComponent> (*window);
        // The framework reads a folder on a background thread, so the rows are incomplete until
        // loading ends.
        if (framework == nullptr || ! runMessagesUntil ([framework]
                                                        { return ! framework->directoryContentsList.isStillLoading(); },
                                                        3000))
            return nullptr;
        // Gives the messages that follow the end of loading time to reach the lists.
        runMessagesUntil ([]
                          { return false; },
                          50);
        // A visible list box inside the framework's list covers it and is what the user works
        // with. Without one, the framework's list is returned, being a list box itself.
        for (auto* child : framework->getChildren())
            if (auto* cover = dynamic_cast<juce::ListBox*> (child); cover != nullptr && cover->isVisible())
                return cover;
        return framework;
    }

    static juce::String rowsOf (juce::ListBox& list)
    {
        // Rows are read from the model rather than the screen, so those scrolled out of view are
        // included.
        juce::StringArray names;
        for (int row = 0; row < list.getModel()->getNumRows(); ++row)
            names.add (list.getModel()->getNameForRow (row));
        return names.joinIntoString (" | ");
    }

    static juce::String fileBoxText()
    {
        auto* box = findChildComponent<juce::TextEditor> (*shownChooser());
        return box != nullptr ? box->getText() : juce::String();
    }

    /** The component a click on the row lands on. */
    static juce::Component* rowOf (juce::ListBox& list, int row)
    {
        // The row's position is taken relative to the list, and the innermost component at its
        // centre is returned. The result is null when that point lies outside the list, so callers
        // check it.
        return list.getComponentAt (list.getRowPosition (row, true).getCentre());
    }

    static void press (juce::ListBox& list, const juce::KeyPress& key)
    {
        // Focus is taken first, as it would be for a user; the key then goes directly to the list.
        list.grabKeyboardFocus();
        list.keyPressed (key);
    }

    // The look is built on the skin, so the skin is declared first and destroyed after it.
    SkinManager skin;
    TavrinLookAndFeel look { skin };
    ChooserRowOrder rowOrder;
    juce::TemporaryFile root { "row-order" };
};

// Opens a chooser and keeps its outcome. The callback holds this object's address, so the object
// must stay in place until the chooser is finished.
struct Launched
{
    juce::FileChooser chooser;
    bool finished = false;
    juce::File result;

    Launched (const juce::File& folder, int flags)
        : chooser ("Choose", folder, "*", false)
    {
        chooser.launchAsync (flags, [this] (const juce::FileChooser& done)
                             {
                                 // Set on cancel as well, when the result is an empty file, so
                                 // tests that choose something check the result too.
                                 finished = true;
                                 result = done.getResult(); });
    }
};

constexpr int openFiles = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
} // namespace

TEST_F (ChooserRowOrderTest, RowsSortAccentedNamesWithTheirBaseLettersAndOtherScriptsAfterZ)
{
    for (const auto flags : { openFiles, (int) (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles) })
    {
        Launched launched (get ({}), flags);
        auto* list = shownList();
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (rowsOf (*list), sortedNames.joinIntoString (" | "));
        // Closing is reported through the message loop. Waiting for it keeps the callback from
        // outliving this turn's object and clears the way for the next chooser.
        shownChooser()->exitModalState (0);
        runMessagesUntil ([&]
                          { return launched.finished; },
                          3000);
    }

    // The filter drops nothing here: six of the names end in .wav and the seventh is a folder, so
    // all seven rows are expected.
    MultiFileChooser slots ("Select file(s)...", get ({}), "*.wav");
    slots.launch ([] (const juce::Array<juce::File>&) {});
    auto* list = shownList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (rowsOf (*list), sortedNames.joinIntoString (" | "));
    // Compares the drawn rows as well as their names, which is why the fixture gives the files a
    // fixed date.
    EXPECT_TRUE (ReferenceImage::matches (list->createComponentSnapshot (list->getLocalBounds()), "chooser-row-order"));
}

TEST_F (ChooserRowOrderTest, KeysPickARowIntoTheFileBoxAndReturnChoosesIt)
{
    Launched launched (get ({}), openFiles);
    auto* list = shownList();
    ASSERT_NE (list, nullptr);
    // End goes to the last of the seven rows, index 6.
    press (*list, juce::KeyPress (juce::KeyPress::endKey));
    EXPECT_EQ (fileBoxText(), sortedNames[6]);
    // Home goes to row 0 and two downs lead past the folder in row 1 to row 2, the accented name.
    press (*list, juce::KeyPress (juce::KeyPress::homeKey));
    press (*list, juce::KeyPress (juce::KeyPress::downKey));
    press (*list, juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (fileBoxText(), sortedNames[2]);
    // The choice is reported later through the message loop, so the result is read only after the
    // wait.
    press (*list, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return launched.finished; },
                                   3000));
    EXPECT_EQ (launched.result, get (sortedNames[2]));
}

TEST_F (ChooserRowOrderTest, ClicksPickARowAndADoubleClickOpensAFolderOrChoosesAFile)
{
    Launched launched (get ({}), openFiles);
    auto* list = shownList();
    ASSERT_NE (list, nullptr);

    // Row 1 is the folder "Amps". The two clicks follow each other directly, so they count as a
    // double click.
    auto* amps = rowOf (*list, 1);
    ASSERT_NE (amps, nullptr);
    ASSERT_TRUE (clickThroughPeer (*amps));
    ASSERT_TRUE (clickThroughPeer (*amps));
    // Opening the folder changes the listing, so the list is looked up afresh on each try until
    // its single file is the only row.
    list = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       list = shownList();
                                       return list != nullptr && rowsOf (*list) == "Plexi.wav"; },
                                   3000));

    // Back up, past the double-click time, and onto a file.
    auto* up = findChildComponent<juce::DrawableButton> (*shownChooser(), "up");
    ASSERT_NE (up, nullptr);
    up->triggerClick();
    runMessagesUntil ([]
                      { return false; },
                      juce::MouseEvent::getDoubleClickTimeout() + 100);
    // Looked up again after going back up, and checked against the full order so that row 3 is
    // known to be the file meant below.
    list = shownList();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (rowsOf (*list), sortedNames.joinIntoString (" | "));
    auto* ohm = rowOf (*list, 3);
    ASSERT_NE (ohm, nullptr);
    ASSERT_TRUE (clickThroughPeer (*ohm));
    // One click only picks the row: its name is in the box and the chooser is still open.
    EXPECT_EQ (fileBoxText(), sortedNames[3]);
    EXPECT_FALSE (launched.finished);
    // The checks since the first click do not run the message loop themselves, so this click
    // follows soon enough to make a double click.
    ASSERT_TRUE (clickThroughPeer (*ohm));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return launched.finished; },
                                   3000));
    EXPECT_EQ (launched.result, get (sortedNames[3]));
}

TEST_F (ChooserRowOrderTest, TheSlotsChooserChoosesTwoRowsPickedWithShiftAndADown)
{
    MultiFileChooser slots ("Select file(s)...", get ({}), "*.wav");
    juce::Array<juce::File> chosen;
    bool finished = false;
    slots.launch ([&] (const juce::Array<juce::File>& files)
                  {
                      finished = true;
                      chosen = files; });
    auto* list = shownList();
    ASSERT_NE (list, nullptr);
    // Row 2 is the accented name here. Shift and down then extend the selection to row 3, and the
    // box lists both names with a comma between them.
    auto* ohm = rowOf (*list, 2);
    ASSERT_NE (ohm, nullptr);
    ASSERT_TRUE (clickThroughPeer (*ohm));
    press (*list, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (fileBoxText(), sortedNames[2] + ", " + sortedNames[3]);
    press (*list, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return finished; },
                                   3000));
    // The files are expected in row order, the clicked one first.
    EXPECT_EQ (chosen, juce::Array<juce::File> ({ get (sortedNames[2]), get (sortedNames[3]) }));
}
