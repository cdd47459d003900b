/*
 * Opens the real chooser dialog on a temporary folder and works it from inside, without a pointer.
 * Each test fills the folder, launches the chooser, takes the dialog as the current modal
 * component and digs the file list out of its children. The folder is scanned in the background,
 * so messages have to run until the list is complete before its rows are read or selected. One
 * test then compares the names listed, the other presses keys in the list and waits for the
 * callback.
 */
#include "app/boxes/MultiFileChooser.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Searches depth first and gives the first list found, or null. The display class is not itself a
// Component, so the dynamic_cast goes sideways to an object's other base.
juce::DirectoryContentsDisplayComponent* fileListOf (juce::Component& window)
{
    if (auto* list = dynamic_cast<juce::DirectoryContentsDisplayComponent*> (&window))
        return list;
    for (auto* child : window.getChildren())
        if (auto* list = fileListOf (*child))
            return list;
    return nullptr;
}
} // namespace

// A collection copied from another system has X.WAV beside x.wav: the slots'
// chooser lists both, and still nothing that is no IR.
TEST (MultiFileChooser, ListsIRsWhateverTheCaseOfTheirExtension)
{
    const juce::TemporaryFile root ("chooser");
    const auto folder = root.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // The patterns below are all lower case, so "HALL.WAV" and "Booth.Syx" match only if case is
    // ignored, while "notes.txt" matches neither.
    for (const auto* name : { "room.wav", "HALL.WAV", "Booth.Syx", "notes.txt" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

    MultiFileChooser chooser ("Select file(s)...", folder, "*.wav;*.syx");
    chooser.launch ([] (const juce::Array<juce::File>&) {});
    auto* window = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (window, nullptr);
    auto* list = fileListOf (*window);
    ASSERT_NE (list, nullptr);
    auto& contents = list->directoryContentsList;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return ! contents.isStillLoading(); },
                                   3000));

    juce::StringArray listed;
    for (int i = 0; i < contents.getNumFiles(); ++i)
        listed.add (contents.getFile (i).getFileName());
    // Sorting without regard to case fixes the order, whatever order the scan found the files in.
    listed.sort (true);
    EXPECT_EQ (listed, juce::StringArray ({ "Booth.Syx", "HALL.WAV", "room.wav" }));
    folder.deleteRecursively();
}

// Two files picked in the list and Return pressed there: both are chosen, as
// with Open.
TEST (MultiFileChooser, ReturnInTheListChoosesEveryFilePicked)
{
    const juce::TemporaryFile root ("chooser");
    const auto folder = root.getFile();
    ASSERT_TRUE (folder.createDirectory());
    for (const auto* name : { "hall.wav", "room.wav" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

    MultiFileChooser chooser ("Select file(s)...", folder, "*.wav");
    juce::Array<juce::File> chosen;
    // A flag of its own tells a callback that brought no files from one that never came.
    bool finished = false;
    chooser.launch ([&] (const juce::Array<juce::File>& files)
                    {
                        finished = true;
                        chosen = files; });
    auto* window = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (window, nullptr);
    auto* list = dynamic_cast<juce::FileListComponent*> (fileListOf (*window));
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return list->directoryContentsList.getNumFiles() == 2 && ! list->directoryContentsList.isStillLoading(); },
                                   3000));
    // The list box must count its rows again before row 0 can be selected.
    list->updateContent();
    list->selectRow (0);
    // Shift and Down stretch the selection from row 0 to row 1, so both files are picked.
    list->keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    ASSERT_EQ (list->getNumSelectedRows(), 2);
    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return finished; },
                                   3000));
    EXPECT_EQ (chosen, juce::Array<juce::File> ({ folder.getChildFile ("hall.wav"), folder.getChildFile ("room.wav") }));
    folder.deleteRecursively();
}
