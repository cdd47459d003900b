// The program's own chooser on a folder of its own: the rows in the order the
// browser lists names, the row highlighted always the file it gives, clicks
// that never pair across a change of listing, its keys, and the question
// before a save replaces a file.

#include "app/boxes/ChooserWindow.h"
#include "app/look/TavrinLookAndFeel.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// As the browser lists them, after the folder: digits first, the accented
// name beside its base letters, Greek, Cyrillic and Japanese after Z.
const juce::StringArray sortedFiles = juce::StringArray::fromLines (juce::String::fromUTF8 ("1x10 Tweed.wav\n\xc3\x96hm 4x12.wav\nOHM upper.wav\nZed.wav\n\xce\xa9mega.wav\n\xd0\x91\xd0\xb0\xd1\x81.wav\n\xe3\x82\xad\xe3\x83\xa3\xe3\x83\x96.wav"));

class ChooserWindowTest : public ::testing::Test
{
protected:
    ChooserWindowTest()
    {
        EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk());
        look.reloadSkin();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        EXPECT_TRUE (get ("Amps").createDirectory().wasOk());
        for (const auto& name : sortedFiles)
            EXPECT_TRUE (get (name).replaceWithText ("x"));
        EXPECT_TRUE (get ("Amps/Plexi.wav").replaceWithText ("x"));
        EXPECT_TRUE (get ("notes.txt").replaceWithText ("not an IR"));
    }

    ~ChooserWindowTest() override
    {
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        root.getFile().deleteRecursively();
    }

    juce::File get (const juce::String& relative) const { return root.getFile().getChildFile (relative); }

    /** Opens the chooser and waits for its folder to be listed. */
    void open (ChooserRequest::Kind kind, const juce::File& start, std::function<juce::Array<juce::File> (const juce::File&)> written = {})
    {
        window = std::make_unique<ChooserWindow> (ChooserRequest { kind, "Choose", start, "*.wav", std::move (written) },
                                                  [this] (const juce::Array<juce::File>& files)
                                                  { chosen = files; });
        ASSERT_TRUE (listed());
    }

    bool listed()
    {
        return runMessagesUntil ([this]
                                 { return window->isListed(); },
                                 3000);
    }

    juce::StringArray rows()
    {
        juce::StringArray names;
        auto& list = window->getList();
        for (int i = 0; i < list.getNumCells(); ++i)
            if (auto* cell = list.getCell (i); cell != nullptr && cell->hasText())
            {
                juce::String number, name;
                cell->getTexts (number, name);
                names.add (name);
            }
        return names;
    }

    /** A click on the row as the user's, and the turns of the message loop that carry its events. */
    bool click (int position, juce::ModifierKeys held = {})
    {
        auto* cell = window->getList().getCell (position);
        auto* peer = cell->getPeer();
        if (peer == nullptr)
            return false;
        const auto at = peer->getComponent().getLocalPoint (cell, cell->getLocalBounds().getCentre()).toFloat();
        using Source = juce::MouseInputSource;
        // Press and release each on a turn of the loop of its own, as the
        // user's reach the list, whose cells hand on only their last event.
        for (const auto buttons : { held.withFlags (juce::ModifierKeys::leftButtonModifier), held })
        {
            juce::ModifierKeys::currentModifiers = buttons;
            peer->handleMouseEvent (Source::InputSourceType::mouse, at, buttons, Source::defaultPressure, Source::defaultOrientation, juce::Time::currentTimeMillis());
            runMessagesUntil ([]
                              { return false; },
                              20);
        }
        return true;
    }

    void press (juce::Component& target, const juce::KeyPress& key)
    {
        target.grabKeyboardFocus();
        target.keyPressed (key);
        if (! key.isKeyCode (juce::KeyPress::returnKey))
            for (auto* parent = target.getParentComponent(); parent != nullptr && ! parent->keyPressed (key);)
                parent = parent->getParentComponent();
        runMessagesUntil ([]
                          { return false; },
                          50);
    }

    bool hasChosen()
    {
        return runMessagesUntil ([this]
                                 { return chosen.has_value(); },
                                 3000);
    }

    static void pauseForDoubleClickTime()
    {
        runMessagesUntil ([]
                          { return false; },
                          juce::MouseEvent::getDoubleClickTimeout() + 100);
    }

    SkinManager skin;
    TavrinLookAndFeel look { skin };
    juce::TemporaryFile root { "chooser" };
    std::unique_ptr<ChooserWindow> window;
    std::optional<juce::Array<juce::File>> chosen;
};
} // namespace

TEST_F (ChooserWindowTest, ListsTheFolderFirstThenItsIRsInTheBrowsersNameOrder)
{
    open (ChooserRequest::Kind::openFile, root.getFile());
    auto expected = sortedFiles;
    expected.insert (0, "Amps/");
    EXPECT_EQ (rows().joinIntoString (" | "), expected.joinIntoString (" | "));
    EXPECT_TRUE (window->getList().hasKeyboardFocus (true)) << "it opens with the focus in the list";
}

// A folder read in many batches, in the order the system gives its names,
// shows in name order all the same, whatever batch a name came in.
TEST_F (ChooserWindowTest, AFolderReadInManyBatchesShowsInNameOrder)
{
    constexpr int fileCount = 700;
    const auto many = get ("Many");
    ASSERT_TRUE (many.createDirectory().wasOk());
    for (int i = fileCount; i >= 1; --i)
        ASSERT_TRUE (many.getChildFile ("cab " + juce::String (i) + ".wav").create().wasOk());
    open (ChooserRequest::Kind::openFile, many);
    EXPECT_EQ (window->getList().getNumCells(), fileCount);
    const auto shown = rows();
    ASSERT_GE (shown.size(), 10);
    for (int row = 0; row < shown.size(); ++row)
        EXPECT_EQ (shown[row], "cab " + juce::String (row + 1) + ".wav");
}

// The display may hand a new window its focus before or after it has shown
// and listed its folder: either way the focus lands in the list, or in the
// name box when saving, and new rows leave it there.
TEST_F (ChooserWindowTest, TheFocusGoesToTheListOrTheNameBoxWhenTheDisplayHandsItOverLate)
{
    for (const auto saving : { false, true })
    {
        SCOPED_TRACE (saving ? "saving" : "opening");
        open (saving ? ChooserRequest::Kind::saveFile : ChooserRequest::Kind::openFile, saving ? get ("mix.syx") : root.getFile());
        juce::Component& expected = saving ? (juce::Component&) window->getNameBox() : window->getList();
        juce::Component::unfocusAllComponents();
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleFocusGain();
        EXPECT_TRUE (expected.hasKeyboardFocus (false));
        // Ctrl+H, to the chooser as a whole, shows every row anew.
        window->getList().getParentComponent()->keyPressed (juce::KeyPress ('h', juce::ModifierKeys::ctrlModifier, 0));
        EXPECT_TRUE (expected.hasKeyboardFocus (false)) << "the rows shown anew";
        window.reset();
    }
}

TEST_F (ChooserWindowTest, HiddenFilesShowOnCtrlHAndTheFilePickedStaysHighlighted)
{
    ASSERT_TRUE (get (".hidden.wav").replaceWithText ("x"));
    open (ChooserRequest::Kind::openFile, root.getFile());
    ASSERT_FALSE (rows().contains (".hidden.wav"));
    ASSERT_TRUE (click (4));
    ASSERT_EQ (window->getNameBox().getText(), "Zed.wav");

    press (window->getList(), juce::KeyPress ('h', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE (rows().contains (".hidden.wav"));
    EXPECT_EQ (window->getHighlightedNames(), juce::StringArray ("Zed.wav"));
    EXPECT_EQ (window->getNameBox().getText(), "Zed.wav");

    // Return gives the file highlighted, as the box names it.
    press (window->getList(), juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (hasChosen());
    EXPECT_EQ (*chosen, juce::Array<juce::File> { get ("Zed.wav") });
}

TEST_F (ChooserWindowTest, ADoubleClickOnTheHighlightedRowChoosesItsFile)
{
    open (ChooserRequest::Kind::openFile, root.getFile());
    ASSERT_TRUE (click (2));
    EXPECT_FALSE (chosen.has_value());
    ASSERT_TRUE (click (2));
    ASSERT_TRUE (hasChosen());
    EXPECT_EQ (*chosen, juce::Array<juce::File> { get (sortedFiles[1]) });
}

// Two clicks enter the folder; however many follow at once, they fall on a
// listing their series did not start on, and choose nothing.
TEST_F (ChooserWindowTest, QuickClicksThatEnterAFolderChooseNothingInIt)
{
    for (const int clicks : { 3, 4, 5 })
    {
        SCOPED_TRACE (clicks);
        chosen.reset();
        open (ChooserRequest::Kind::openFiles, root.getFile());
        for (int i = 0; i < clicks; ++i)
        {
            ASSERT_TRUE (click (0));
        }
        ASSERT_TRUE (listed());
        pauseForDoubleClickTime();
        EXPECT_FALSE (chosen.has_value());
        EXPECT_EQ (window->getFolder(), get ("Amps"));

        // A fresh double click there chooses.
        ASSERT_TRUE (click (0));
        ASSERT_TRUE (click (0));
        ASSERT_TRUE (hasChosen());
        EXPECT_EQ (*chosen, juce::Array<juce::File> { get ("Amps/Plexi.wav") });
    }
}

TEST_F (ChooserWindowTest, ReturnInTheNameBoxTakesATypedPathOrName)
{
    struct Case
    {
        const char* what;
        juce::String typed;
        std::optional<juce::File> chosenFile;
        juce::File folderAfter;
    };
    const Case cases[] = {
        { "a name in the folder", sortedFiles[6], get (sortedFiles[6]), root.getFile() },
        { "an absolute path", get ("Amps/Plexi.wav").getFullPathName(), get ("Amps/Plexi.wav"), root.getFile() },
        { "a folder, which it enters", "Amps", std::nullopt, get ("Amps") },
        { "a missing file", "none.wav", std::nullopt, root.getFile() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        chosen.reset();
        open (ChooserRequest::Kind::openFile, root.getFile());
        window->getNameBox().setText (c.typed);
        window->getNameBox().onReturnKey();
        runMessagesUntil ([]
                          { return false; },
                          100);
        if (c.chosenFile.has_value())
        {
            ASSERT_TRUE (chosen.has_value());
            EXPECT_EQ (*chosen, juce::Array<juce::File> { *c.chosenFile });
        }
        else
            EXPECT_FALSE (chosen.has_value());
        if (! chosen.has_value())
            EXPECT_EQ (window->getFolder(), c.folderAfter);
    }
}

TEST_F (ChooserWindowTest, TypingANameGoesToItWhateverItsAccents)
{
    open (ChooserRequest::Kind::openFile, root.getFile());
    for (const auto* typed : { "o", "oh" })
    {
        press (window->getList(), juce::KeyPress (typed[juce::String (typed).length() - 1], 0, typed[juce::String (typed).length() - 1]));
        EXPECT_EQ (window->getHighlightedNames(), juce::StringArray (sortedFiles[1])) << typed;
    }
    press (window->getList(), juce::KeyPress ('u', 0, 'u'));
    EXPECT_EQ (window->getHighlightedNames(), juce::StringArray (sortedFiles[1])) << "nothing starts with \"ohu\"";
}

TEST_F (ChooserWindowTest, EscapeCancelsFromTheListAndFromTheNameBox)
{
    for (const bool fromBox : { false, true })
    {
        chosen.reset();
        open (ChooserRequest::Kind::saveFile, get ("mix.syx"));
        juce::Component& focus = fromBox ? (juce::Component&) window->getNameBox() : window->getList();
        focus.grabKeyboardFocus();
        if (fromBox)
            window->getNameBox().onEscapeKey();
        else
            press (window->getList(), juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (hasChosen());
        EXPECT_TRUE (chosen->isEmpty());
    }
}

TEST_F (ChooserWindowTest, TheSlotsChooserGivesEveryRowPickedWithAShiftClick)
{
    open (ChooserRequest::Kind::openFiles, root.getFile());
    ASSERT_TRUE (click (1));
    ASSERT_TRUE (click (2, juce::ModifierKeys::shiftModifier));
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (window->getHighlightedNames(), juce::StringArray (sortedFiles[0], sortedFiles[1]));
    window->getChooseButton().triggerClick();
    ASSERT_TRUE (hasChosen());
    EXPECT_EQ (*chosen, (juce::Array<juce::File> { get (sortedFiles[0]), get (sortedFiles[1]) }));
}

// Saving opens in the name box with the proposed name; a name that would
// replace a file asks first, Cancel the default, and Cancel goes back.
TEST_F (ChooserWindowTest, SavingProposesTheNameAndAsksBeforeReplacingAnyFileItWrites)
{
    ASSERT_TRUE (get ("mix.ir").replaceWithText ("an older mix"));
    open (ChooserRequest::Kind::saveFile, get ("mix.syx"), [] (const juce::File& file)
          { return juce::Array<juce::File> { file, file.withFileExtension (".ir") }; });
    EXPECT_EQ (window->getNameBox().getText(), "mix.syx");
    EXPECT_TRUE (window->getNameBox().hasKeyboardFocus (false));

    auto answer = [this] (bool overwrite)
    {
        window->getNameBox().onReturnKey();
        auto* question = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (question, nullptr) << "no question";
        EXPECT_EQ (question->getName(), "File already exists") << "mix.ir is there";
        if (overwrite)
            findChildComponent<juce::TextButton> (*question, "Overwrite")->triggerClick();
        else
            static_cast<juce::Component*> (question)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runMessagesUntil ([]
                          { return false; },
                          100);
    };
    answer (false);
    EXPECT_FALSE (chosen.has_value()) << "Return on the question is Cancel";
    EXPECT_TRUE (window->isVisible());
    answer (true);
    ASSERT_TRUE (hasChosen());
    EXPECT_EQ (*chosen, juce::Array<juce::File> { get ("mix.syx") });
}
