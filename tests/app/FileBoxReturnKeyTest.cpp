// One Return on a path typed into a chooser's file box, in the framework's
// choosers for opening and saving and in the slots' own multi-file chooser.

#include "app/shell/FileBoxReturnKey.h"
#include "app/boxes/MultiFileChooser.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Walks the desktop's top-level windows and takes the first chooser that is showing. One that is
// hidden does not count, so null means that no chooser is up at this moment.
juce::FileChooserDialogBox* shownChooser()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)); box != nullptr && box->isShowing())
            return box;
    return nullptr;
}

// Searches depth first, the component itself before its children. A text editor counts only when
// its direct parent is the file browser, which passes over an editor nested deeper, such as one
// inside a combo box's label.
juce::TextEditor* fileBoxOf (juce::Component& window)
{
    if (auto* box = dynamic_cast<juce::TextEditor*> (&window); box != nullptr && dynamic_cast<juce::FileBrowserComponent*> (box->getParentComponent()) != nullptr)
        return box;
    for (auto* child : window.getChildren())
        if (auto* box = fileBoxOf (*child))
            return box;
    return nullptr;
}

// Types the text into the shown chooser's file box as a user does: the box
// takes the focus, then the text, then one Return.
::testing::AssertionResult typeIntoChooser (const juce::String& text)
{
    // Set inside the wait's condition, so it is non-null once that wait has succeeded.
    juce::FileChooserDialogBox* window = nullptr;
    if (! runMessagesUntil ([&]
                            { return (window = shownChooser()) != nullptr; },
                            3000))
        return ::testing::AssertionFailure() << "no chooser showed";
    auto* box = fileBoxOf (*window);
    if (box == nullptr)
        return ::testing::AssertionFailure() << "the chooser has no file box";
    window->toFront (true);
    box->grabKeyboardFocus();
    if (! runMessagesUntil ([box]
                            { return box->hasKeyboardFocus (false); },
                            3000))
        return ::testing::AssertionFailure() << "the file box did not take the focus";
    // The condition never holds, so this just runs messages for 100 ms and lets work posted by the
    // focus change finish before the text goes in.
    runMessagesUntil ([]
                      { return false; },
                      100);
    box->setText (text);
    // Calls the box's own handler directly, so the key does not depend on the window system
    // delivering it.
    box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    return ::testing::AssertionSuccess();
}

struct Folder
{
    Folder()
    {
        // The temporary file is only a path until now: creating the subfolder creates its missing
        // parent too, which makes the root a folder.
        root.getFile().getChildFile ("cabs").createDirectory();
        root.getFile().getChildFile ("cabs/room.wav").replaceWithText ("not looked into");
    }
    // Runs before the member's own destructor, which deletes a single file and could not remove a
    // folder with contents.
    ~Folder() { root.getFile().deleteRecursively(); }

    // An empty relative path gives the root folder itself, which is where the choosers start.
    juce::File get (const juce::String& relative) const { return root.getFile().getChildFile (relative); }

    juce::TemporaryFile root { "choosers" };
};
} // namespace

TEST (FileBoxReturnKey, OneReturnOnATypedFilePathChoosesItInTheFrameworksChoosers)
{
    const struct
    {
        const char* what;
        int flags;
        const char* typed; // relative to the test's folder
        bool chooses;
    } cases[] = {
        { "an existing file to open", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, "cabs/room.wav", true },
        { "a new file to save", juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, "cabs/mix.syx", true },
        { "a missing file to open", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, "cabs/none.wav", false },
        { "a folder", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, "cabs", false },
    };

    // Nothing calls this object again: it only has to stay alive while the choosers are used.
    FileBoxReturnKey returnKey;
    Folder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The last argument turns the native dialog off, so the chooser is a component on the
        // desktop that shownChooser can find.
        juce::FileChooser chooser ("Choose", folder.get ({}), "*", false);
        bool finished = false;
        juce::File result;
        chooser.launchAsync (c.flags, [&] (const juce::FileChooser& done)
                             {
                                 finished = true;
                                 result = done.getResult(); });
        ASSERT_TRUE (typeIntoChooser (folder.get (c.typed).getFullPathName()));
        // A case that chooses ends this wait as soon as the callback runs. The others use up all
        // 500 ms, since only time can show that nothing came.
        runMessagesUntil ([&]
                          { return finished; },
                          c.chooses ? 3000 : 500);
        EXPECT_EQ (finished, c.chooses);
        if (c.chooses)
        {
            // Compares paths only, so mix.syx need not exist after being chosen for saving.
            EXPECT_EQ (result, folder.get (c.typed));
        }
        // A chooser that rightly stayed open is dismissed here with 0, the result for cancelling,
        // so the next case does not find it still showing.
        if (auto* window = shownChooser())
            window->exitModalState (0);
        // The callback writes to this turn's locals, so it gets time to run before they go out of
        // scope.
        runMessagesUntil ([&]
                          { return finished; },
                          3000);
    }
}

TEST (FileBoxReturnKey, OneReturnOnATypedFilePathChoosesItInTheSlotsChooser)
{
    FileBoxReturnKey returnKey;
    Folder folder;
    MultiFileChooser chooser ("Select file(s)...", folder.get ({}), "*.wav");
    juce::Array<juce::File> chosen;
    bool finished = false;
    chooser.launch ([&] (const juce::Array<juce::File>& files)
                    {
                        finished = true;
                        chosen = files; });
    ASSERT_TRUE (typeIntoChooser (folder.get ("cabs/room.wav").getFullPathName()));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return finished; },
                                   3000));
    // Comparing whole arrays also checks that the typed file comes back once and alone.
    EXPECT_EQ (chosen, juce::Array<juce::File> { folder.get ("cabs/room.wav") });
}
