// The command target and the menu bar in the real main window, with the
// program's skin, under a home of the test's own.

#include "app/content/TavrinDialog.h"
#include "app/ground/CommandTables.h"
#include "app/shell/AudioSettingsContent.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "ir/core/IRBatchLoader.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
// Invokes the program's commands by numeric ID on an assembled program and checks how they are
// described, ticked and enabled, and which windows, settings and slots they change. A test calls
// open first, because content, program and target all go through the object it creates. Some tests
// write the preferences or the session directly, then read the effect back through info or
// menuItems, which query afresh on each call. Windows are awaited by running the message loop
// until they are found or a time limit passes, and a test closes what it opened before it ends,
// which TearDown checks.
constexpr const char* applicationName = "Quarvel Audio Systems - Tavrin 3";

/** A batch tool's panel whose worker runs until it is stopped. */
class WorkingPanel : public ToolPanel,
                     private juce::Thread
{
public:
    WorkingPanel() : juce::Thread ("TestWorker") { component.setSize (320, 200); }
    // The thread must have ended before the members go, since run belongs to this class and a
    // juce::Thread may not be destroyed while running. On a thread that was never started, this
    // returns at once.
    ~WorkingPanel() override { stopThread (1000); }

    juce::Component& getComponent() override { return component; }
    // Counts the calls, so a test can tell one reset per opening from none or several.
    void resetProgress() override { ++resets; }
    // Keeps the timeout it was handed before stopping, so a test can read both that the window
    // asked for a stop and how long it was ready to wait.
    void stopWorker (int timeoutMs) override
    {
        stopTimeoutMs = timeoutMs;
        stopThread (timeoutMs);
    }

    void startWork() { startThread(); }
    bool isWorking() const { return isThreadRunning(); }

    juce::Component component;
    int resets = 0;
    int stopTimeoutMs = 0;

private:
    // Has no end of its own: it leaves the loop only once stopThread has raised the exit flag. A
    // false isWorking after startWork therefore shows that something stopped the worker, not that
    // it ran out of work.
    void run() override
    {
        while (! threadShouldExit())
            wait (5);
    }
};

// Looks through the desktop's top-level windows for a dialog with exactly this title. A hidden
// window is passed over, so a null result means closed or merely hidden, which is what the closing
// checks wait for.
juce::DialogWindow* findDialog (const juce::String& title)
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i));
            window != nullptr && window->getName() == title && window->isShowing())
            return window;
    return nullptr;
}

// Runs the message loop for up to three seconds, then searches once more, so a dialog that never
// came gives null. Callers assert on the result before using it.
juce::DialogWindow* waitForDialog (const juce::String& title)
{
    runMessagesUntil ([&]
                      { return findDialog (title) != nullptr; },
                      3000);
    return findDialog (title);
}

// Leaving the modal state takes effect through the message loop, so this runs messages until
// nothing is modal. It waits for every modal window to go, not just this alert, so it is meant for
// an alert that stands alone.
void dismiss (juce::AlertWindow& alert)
{
    alert.exitModalState (0);
    runMessagesUntil ([]
                      { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                      3000);
}

// A copy of one menu entry, taken when the menu was read; it doesn't follow later changes of the
// tick or enabled state. The submenu text is empty for an entry that sits directly in the menu.
struct PopupItem
{
    juce::String text;
    int commandId;
    bool enabled;
    bool ticked;
    juce::String submenu;
};

// The items of a menu and its submenus, in order.
void collectItems (const juce::PopupMenu& menu, std::vector<PopupItem>& items, const juce::String& submenu = {})
{
    // An entry that opens a submenu isn't recorded itself; its children are, in its place,
    // carrying its text. With deeper nesting a child carries only the innermost submenu's text.
    // Separators are skipped, so positions in the result count real entries only.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, items, item.text);
        else if (! item.isSeparator)
            items.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked, submenu });
    }
}

// Asks the menu bar's model to build the menu anew on every call, so a test calls it again after a
// command to see moved ticks. The name is looked up from the same index, because the model wants
// the two to agree.
std::vector<PopupItem> menuItems (TavrinDialog& content, int index)
{
    std::vector<PopupItem> items;
    auto& model = *findChildComponent<juce::MenuBarComponent> (content)->getModel();
    collectItems (model.getMenuForIndex (index, model.getMenuBarNames()[index]), items);
    return items;
}

// The pointer leads into the caller's vector, so it is valid only until that vector is assigned
// again or destroyed. Null means that no entry carries the ID.
const PopupItem* findItem (const std::vector<PopupItem>& items, int commandId)
{
    for (auto& item : items)
        if (item.commandId == commandId)
            return &item;
    return nullptr;
}

struct CommandTargetTest : public ::testing::Test
{
    // Declared before the program so that it is built first and destroyed last: the program starts
    // and shuts down while the test's home still stands.
    ScopedTestHome home;
    std::unique_ptr<AssembledProgram> assembled;
    // Only observes the panel, whose ownership goes to whoever called the factory. It stays null
    // until the factory runs, which is how a test sees that a tool is made on first use.
    WorkingPanel* wav2SyxPanel = nullptr;

    void open (bool withTool)
    {
        ToolFactories tools;
        // With no factory installed every tool command stays disabled; with this one, only Wav2Syx
        // becomes available.
        if (withTool)
            tools.windowTools[ToolKind::wav2Syx] = [this] (const WindowToolParts&)
            {
                auto panel = std::make_unique<WorkingPanel>();
                // The address has to be taken here, before the unique_ptr is returned and the test
                // loses its hold on the panel.
                wav2SyxPanel = panel.get();
                return panel;
            };
        assembled = std::make_unique<AssembledProgram> (tools, applicationName);
        ASSERT_NE (assembled->program.getSkinManager().getSection ("MainSkin"), nullptr) << "the skin loaded";
    }

    TavrinDialog& content() { return assembled->content(); }
    TavrinProgram& program() { return assembled->program; }
    CommandPerformer& target() { return firstCommandTarget (program().getCommandManager()); }

    // Starts from a blank info each time, so flags and keys left by an earlier query can't leak
    // into the result.
    juce::ApplicationCommandInfo info (int commandId)
    {
        juce::ApplicationCommandInfo result (commandId);
        target().getCommandInfo (commandId, result);
        return result;
    }

    // A window left modal would hold every later test's panels still: the
    // main content reads the session only while no modal window is up.
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the program is still alive and a
        // window left open can still be counted.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "a window the test opened is still open";
    }
};
} // namespace

TEST_F (CommandTargetTest, DescribesEachCommandWithItsNameCategoryAndKey)
{
    open (false);
    // JUCE's command modifier is Ctrl on Windows and Linux and the Command key on macOS, so the
    // expected keys hold on each.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const struct
    {
        int id;
        const char* name;
        const char* category;
        juce::KeyPress key;
    } cases[] = {
        { 1000, "New Session", "File", juce::KeyPress ('N', ctrl, 0) },
        { 1003, "Save Session As...", "File", juce::KeyPress ('S', ctrl | juce::ModifierKeys::shiftModifier, 0) },
        { 1006, "IR Import", "", juce::KeyPress ('3', ctrl, 0) },
        { 1082, "Enable", "File", juce::KeyPress ('A', ctrl, 0) },
        { 1102, "View Release Notes...", "Help", {} },
        { 1035, "Remove IR", "", {} },
        { 1103, "Show Wait Cursor", "", {} },
        { 1017, "", "", {} },
    };
    for (const auto& c : cases)
    {
        const auto described = info (c.id);
        EXPECT_EQ (described.shortName, c.name) << c.id;
        EXPECT_EQ (described.categoryName, c.category) << c.id;
        // An empty key in the table means that the command must have no default key at all;
        // otherwise the whole array is compared, so a second key would fail too.
        if (c.key.isValid())
            EXPECT_EQ (described.defaultKeypresses, juce::Array<juce::KeyPress> (c.key)) << c.id;
        else
            EXPECT_TRUE (described.defaultKeypresses.isEmpty()) << c.id;
    }
    EXPECT_EQ (info (1101).description, "About");

    juce::Array<juce::CommandID> all;
    target().getAllCommands (all);
    const juce::Array<juce::CommandID> start { 1024, 1025, 1066, 1106, 1100, 1107, 1026, 1000, 1001, 1002, 1003, 1012, 1016, 1092, 1064, 1108, 1109, 1014, 1015, 1019, 1018, 1021, 1022, 1023, 1093, 1094, 1095, 1083, 1082, 1067, 1013, 1102, 1101, 1004 };
    // Compares the first 34 positions one by one; the other 41 of the 75 are covered only by the
    // total and the last ID below. Reading past the end of a juce::Array gives a default value, so
    // a list that is too short fails here without a stray read.
    for (int i = 0; i < start.size(); ++i)
        EXPECT_EQ (all[i], start[i]) << "position " << i;
    EXPECT_EQ (all.size(), 33 + 8 + 10 + 8 + 8 + 8);
    EXPECT_EQ (all.getLast(), 1091);
    // An ID can work without being listed: 1103 is described by name above, and invoking 1065
    // brings up a notice in another test.
    EXPECT_FALSE (all.contains (1073) || all.contains (1103) || all.contains (1065));
}

TEST_F (CommandTargetTest, TicksFollowTheSettingsAndUnbuiltCommandsStayDisabled)
{
    open (false);
    auto& preferences = program().getPreferences();
    const struct
    {
        OutputFormat outputFormat;
        ProcessingMode processingMode;
        int tickedFormat;
        int tickedMode;
    } cases[] = { { OutputFormat::standard, ProcessingMode::none, 1022, 1093 }, { OutputFormat::lumaspan, ProcessingMode::minimumPhase, 1023, 1094 }, { OutputFormat::standard, ProcessingMode::autoTrim, 1022, 1095 } };
    for (const auto& c : cases)
    {
        // Written straight into the preferences with no refresh, so the ticks must be worked out
        // when the command is queried. In the second case, lumaspan with minimum phase, 1023 and
        // 1094 must be ticked and 1022, 1093 and 1095 must not.
        preferences.outputFormat = c.outputFormat;
        preferences.defaultProcessingMode = c.processingMode;
        // Masks out the tick flag alone, so a disabled flag on the same command can't upset the
        // comparison. Checking the whole group shows that exactly one choice is ticked.
        for (int id : { 1022, 1023 })
            EXPECT_EQ (info (id).flags & juce::ApplicationCommandInfo::isTicked, id == c.tickedFormat ? juce::ApplicationCommandInfo::isTicked : 0) << id;
        for (int id : { 1093, 1094, 1095 })
            EXPECT_EQ (info (id).flags & juce::ApplicationCommandInfo::isTicked, id == c.tickedMode ? juce::ApplicationCommandInfo::isTicked : 0) << id;
    }

    const auto animationTicked = [this]
    { return (info (1082).flags & juce::ApplicationCommandInfo::isTicked) != 0; };
    EXPECT_TRUE (animationTicked()) << "150 ms at start";
    // Invoked twice, to show that the command toggles: the first call clears both the tick and the
    // preference, the second brings the tick back.
    target().invokeCommand (1082);
    EXPECT_FALSE (animationTicked());
    EXPECT_FALSE (preferences.enableAnimation);
    target().invokeCommand (1082);
    EXPECT_TRUE (animationTicked());

    // These include the tool commands, disabled here because open installed no factory; 1012
    // becomes enabled once its tool is installed.
    for (int id : { 1026, 1012, 1016, 1092, 1064, 1108, 1109, 1014, 1015, 1018, 1019 })
        EXPECT_TRUE (info (id).flags & juce::ApplicationCommandInfo::isDisabled) << id;
    for (int id : { 1000, 1004, 1011, 1013, 1021, 1022, 1024, 1067, 1101, 1102, 1106 })
        EXPECT_FALSE (info (id).flags & juce::ApplicationCommandInfo::isDisabled) << id;
}

TEST_F (CommandTargetTest, TheMenuBarShowsFiveMenusWhoseTicksMoveAfterACommand)
{
    open (false);
    auto* menuBar = findChildComponent<juce::MenuBarComponent> (content());
    ASSERT_NE (menuBar, nullptr);
    auto& model = *menuBar->getModel();
    EXPECT_EQ (model.getMenuBarNames(), juce::StringArray ({ "Connect", "Session", "Tools", "Settings", "Help" }));
    // Neither half of the pair is enough: index 0 without its name and the name Connect with index
    // -1 both give an empty menu, as does an index past the last of the five.
    for (auto [index, name] : { std::pair<int, const char*> { 5, "Extra" }, { 0, "" }, { -1, "Connect" } })
        EXPECT_EQ (model.getMenuForIndex (index, name).getNumItems(), 0) << index;

    EXPECT_EQ (menuBar->getBounds(), juce::Rectangle<int> (243, 0, 375, 27));
    EXPECT_TRUE (menuBar->isShowing());

    const auto connect = menuItems (content(), 0);
    // Asserted rather than expected, because the fixed positions below would read past the end of
    // a shorter vector. Separators aren't among the seven.
    ASSERT_EQ (connect.size(), 7u);
    EXPECT_EQ (connect[3].text, "Vortan III");
    EXPECT_EQ (connect[4].text, "Floorion");
    EXPECT_FALSE (connect[6].enabled) << "Disconnect with no unit";

    const auto tools = menuItems (content(), 2);
    juce::StringArray toolNames;
    for (auto& item : tools)
        toolNames.add (item.text);
    EXPECT_EQ (toolNames, juce::StringArray ({ "Wav2Syx...", "IR2Syx...", "IR Phase Invert...", "Ref IR Batch...", "RawSyx2IR...", "IR2RawData...", "IR Capture...", "IR Rename...", "Copy Filename to IR Name..." }));
    for (auto& item : tools)
        EXPECT_FALSE (item.enabled) << item.text;

    program().getPreferences().outputFormat = OutputFormat::lumaspan;
    // The preference was changed behind the menu's back, so the refresh comes before the menu is
    // read. The command further down needs no such call from the test.
    program().refreshMenus();
    auto settings = menuItems (content(), 3);
    ASSERT_NE (findItem (settings, 1023), nullptr);
    EXPECT_TRUE (findItem (settings, 1023)->ticked);
    EXPECT_EQ (findItem (settings, 1023)->submenu, "Output Format");

    target().invokeCommand (1022);
    // The entries read earlier are copies and would still show the old tick, so the menu has to be
    // collected again.
    settings = menuItems (content(), 3);
    EXPECT_TRUE (findItem (settings, 1022)->ticked) << "the next opened menu shows the new tick";
    EXPECT_FALSE (findItem (settings, 1023)->ticked);
    EXPECT_EQ (program().getPreferences().outputFormat, OutputFormat::standard);
}

TEST_F (CommandTargetTest, AnIdWithoutARowSaysNotYetImplementedWithAnEmptyTitle)
{
    open (false);
    // The command counts as handled even though the ID has no row: the result is true and the user
    // is told through a warning.
    EXPECT_TRUE (target().invokeCommand (1017));
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    dismiss (*alert);

    EXPECT_TRUE (target().invokeCommand (1065));
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Tavrin 3");
    EXPECT_EQ (TavrinCommandTarget::toolsNoticeText(),
               "Please use the standalone Tavrin 3 application to access the tools.\n\nTavrin 3 contains an array of tools "
               "for capturing IR files from the Vortan II, converting between file formats, and mananging file names.");
    dismiss (*alert);

    EXPECT_TRUE (target().invokeCommand (1012)) << "a tool that is not built does nothing, and says so to no one";
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (CommandTargetTest, AToolOpensItsKeptPanelModallyAndItsWorkerStopsWhenTheWindowCloses)
{
    open (true);
    EXPECT_FALSE (info (1012).flags & juce::ApplicationCommandInfo::isDisabled);
    EXPECT_TRUE (info (1016).flags & juce::ApplicationCommandInfo::isDisabled) << "only the installed tool";
    EXPECT_EQ (wav2SyxPanel, nullptr) << "made on first use";

    juce::Component* firstComponent = nullptr;
    // The second round shows what one can't: the same panel comes back instead of a new one, and
    // it is reset again for its new opening.
    for (int run = 0; run < 2; ++run)
    {
        target().invokeCommand (1012);
        auto* dialog = waitForDialog ("Wav2Syx");
        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (dialog->getContentComponent(), &wav2SyxPanel->component);
        // Cleared after the window is up, so the 5000 found later can only come from this round's
        // closing and not from the round before.
        wav2SyxPanel->stopTimeoutMs = 0;
        // The worker is started while the window is open, so that closing has something to stop.
        // As it never ends by itself, finding it stopped afterwards is down to the closing.
        wav2SyxPanel->startWork();
        dialog->exitModalState (0);
        EXPECT_TRUE (runMessagesUntil ([]
                                       { return findDialog ("Wav2Syx") == nullptr; },
                                       3000));

        ASSERT_NE (wav2SyxPanel, nullptr);
        // The first round only records the address and so compares it with itself; the comparison
        // tells something from the second round on.
        if (firstComponent == nullptr)
            firstComponent = &wav2SyxPanel->component;
        EXPECT_EQ (&wav2SyxPanel->component, firstComponent) << "the panel is kept";
        // One reset per opening: 1 after the first round, 2 after the second.
        EXPECT_EQ (wav2SyxPanel->resets, run + 1);
        EXPECT_EQ (wav2SyxPanel->stopTimeoutMs, 5000);
        EXPECT_FALSE (wav2SyxPanel->isWorking());
        EXPECT_EQ (wav2SyxPanel->component.getParentComponent(), nullptr) << "the window let go of the panel";
    }
}

TEST_F (CommandTargetTest, TheReleaseNotesWindowShowsTheBuiltInNotesReadOnly)
{
    open (false);
    target().invokeCommand (1102);
    auto* dialog = waitForDialog ("Release Notes");
    ASSERT_NE (dialog, nullptr);
    EXPECT_FALSE (dialog->isResizable());
    auto* content = dialog->getContentComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getName(), "Release Notes");
    EXPECT_EQ (content->getWidth(), 800);
    EXPECT_EQ (content->getHeight(), 500);
    auto* editor = dynamic_cast<juce::TextEditor*> (content->getChildComponent (0));
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_TRUE (editor->getText().contains ("3.5.0"));

    EXPECT_TRUE (static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return findDialog ("Release Notes") == nullptr; },
                                   3000));

    // A marker that a refill would overwrite. The editor is used here after its window has closed,
    // which rests on the program keeping the content between openings.
    editor->setText ("seen before", false);
    target().invokeCommand (1102);
    dialog = waitForDialog ("Release Notes");
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (editor->getText(), "seen before") << "the text is set once, when the editor is made";
    dialog->exitModalState (0);
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return findDialog ("Release Notes") == nullptr; },
                                   3000));
}

TEST_F (CommandTargetTest, AudioSettingsChooseTheProgramsAudioDevice)
{
    open (false);
    target().invokeCommand (1021);
    auto* dialog = waitForDialog ("Audio Settings");
    ASSERT_NE (dialog, nullptr);
    auto* content = dynamic_cast<AudioSettingsContent*> (dialog->getContentComponent());
    ASSERT_NE (content, nullptr);
    auto* selector = findChildComponent<juce::AudioDeviceSelectorComponent> (*content);
    ASSERT_NE (selector, nullptr);
    auto& manager = program().getAudio().getDeviceManager();
    // Compares addresses, not settings: the selector must work on the program's own device
    // manager, or a choice made in the window wouldn't reach the program.
    EXPECT_EQ (&selector->deviceManager, &manager);
    // A type that finds no device says so under its rows.
    auto* type = manager.getCurrentDeviceTypeObject();
    ASSERT_NE (type, nullptr);
    // In JUCE false asks for output names and true for input names, so the note shows only when
    // both lists are empty. The expected value is taken from the machine itself, which lets the
    // test hold with or without audio hardware.
    EXPECT_EQ (findChildComponent<juce::Label> (*content, "noDeviceNote")->isVisible(), type->getDeviceNames (false).isEmpty() && type->getDeviceNames (true).isEmpty());
    EXPECT_FALSE (dialog->isResizable());

    // Titled and closable in the window's own bar, and in the skin's look.
    EXPECT_NE (dialog->getCloseButton(), nullptr);
    EXPECT_GE (dialog->getTitleBarHeight(), 24);
    const auto shot = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (FrameworkLight::isSkinned (shot));
    EXPECT_TRUE (ReferenceImage::matches (shot, "audio-settings"));

    // The type box names the type whose settings the window shows, also
    // before a device has opened.
    if (manager.getAvailableDeviceTypes().size() > 1)
    {
        juce::ComboBox* typeBox = nullptr;
        for (auto* child : selector->getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && typeBox == nullptr)
                typeBox = box;
        ASSERT_NE (typeBox, nullptr);
        EXPECT_EQ (typeBox->getText(), manager.getCurrentDeviceTypeObject()->getTypeName());
    }
    dialog->exitModalState (0);
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return findDialog ("Audio Settings") == nullptr; },
                                   3000));
}

TEST_F (CommandTargetTest, RemoveAllKeepsTheReferenceWhichItsOwnRemoveCommandTakes)
{
    open (false);
    auto& session = program().getSession();
    juce::TemporaryFile wav (".wav");
    juce::ChildProcess sox;
    // Needs the sox program on the machine. The s suffix counts samples, so this writes 2000 of
    // them at 48000 Hz, about 42 ms of a 1 kHz tone in 16-bit mono.
    ASSERT_TRUE (sox.start (juce::StringArray { "sox", "-n", "-r", "48000", "-b", "16", "-c", "1", wav.getFile().getFullPathName(), "synth", "2000s", "sine", "1000" }));
    // The file must be complete before the loader reads it, so the test waits for sox to finish.
    ASSERT_TRUE (sox.waitForProcessToFinish (10000));
    // The same file is named twice to get two records, so slot 0 and the reference slot are each
    // given one of their own.
    IRBatchLoader loader (juce::StringArray { wav.getFile().getFullPathName(), wav.getFile().getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    session.loadSlots (juce::Array<IRRecord*> { records[0] }, 0);
    session.loadSlots (juce::Array<IRRecord*> { records[1] }, TavrinSession::referenceSlot);

    // A slot counts as loaded when it has a path. The string starts empty, so a call that leaves
    // it untouched reads as not loaded.
    const auto loaded = [&] (int slot)
    {
        juce::String path;
        session.getSlotPath ((unsigned) slot, path);
        return path.isNotEmpty();
    };
    ASSERT_TRUE (loaded (0) && loaded (8));

    // The order matters: removing all comes first, while the reference is still loaded, to show
    // that it survives. Only then does its own command clear slot 8.
    target().invokeCommand (1036);
    EXPECT_FALSE (loaded (0));
    EXPECT_TRUE (loaded (8)) << "Remove All IRs leaves the reference";
    target().invokeCommand (1035);
    EXPECT_FALSE (loaded (8));
}
