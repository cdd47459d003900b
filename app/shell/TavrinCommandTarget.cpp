/*
 * Command ids are turned into action here, and the answers to what a command is called and whether
 * it is enabled or ticked come from the same lookups. A call reaches perform either through JUCE's
 * command manager or straight from invokeCommand. It drops commands that are not available, then
 * offers the id to the dialog, settings and slot handlers in turn until one accepts it. Session
 * commands go on to SessionCommands, which asks its questions through the SessionDialogs object
 * defined here. Those answers come back later through callbacks, so a command has usually returned
 * before its work is finished.
 */
#include "app/shell/TavrinCommandTarget.h"

#include "app/boxes/AboutDialog.h"
#include "app/boxes/FileChoosers.h"
#include "app/boxes/ImportNotification.h"
#include "app/boxes/WebPageLink.h"
#include "app/connection/ConnectableModels.h"
#include "app/connection/DeviceConnectionFlow.h"
#include "app/content/ToolPanelSet.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/CommandTables.h"
#include "app/ground/DialogLaunch.h"
#include "app/ground/SaveTarget.h"
#include "app/ground/SessionDocumentTexts.h"
#include "app/mixer/IRImporter.h"
#include "app/shell/AudioSettingsContent.h"
#include "app/shell/MainAppWindow.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceModel.h"
#include "ir/core/IRNameHelpers.h"
#include "resources/EmbeddedSkin.h"

using namespace CommandIds;

namespace
{
// Each setting command and the value its tick stands for.
constexpr std::pair<int, OutputFormat> outputFormatCommands[] = { { outputFormatNormal, OutputFormat::standard }, { outputFormatLumaspan, OutputFormat::lumaspan } };
// One table serves both directions: getState compares the stored preference with the second value
// to set the tick, and performSetting passes that same value to the slot editor. A mode added here
// gets both.
constexpr std::pair<int, ProcessingMode> processingModeCommands[] = {
    { processingModeNone, ProcessingMode::none },
    { processingModeMinPhase, ProcessingMode::minimumPhase },
    { processingModeAutoTrim, ProcessingMode::autoTrim },
};

// The range is half open: with first 100 and count 4 it accepts 100 to 103 and rejects 104. A
// handler can therefore subtract first from an accepted id and get an index from 0 to count - 1.
bool inRange (int commandId, int first, int count)
{
    return commandId >= first && commandId < first + count;
}

// The returned pointer goes into the table itself, so the loop must take its rows by reference; a
// pointer to a copied row would be dead on return. Null means that the command has no row, which
// lets callers chain lookups in an if and else-if.
template <typename Table>
auto findRow (const Table& table, int commandId) -> decltype (&table[0])
{
    for (auto& row : table)
        if (row.first == commandId)
            return &row;
    return nullptr;
}

// Commands that are not in a menu, with the name they are shown with.
juce::String fixedName (int commandId)
{
    // The numbered ranges are tested before the single ids. Remove All IRs lies just past the end
    // of the Remove IR range, so it gets its own name from the switch instead of the one for a
    // single slot.
    if (inRange (commandId, irImportFirst, slotCommands))
        return "IR Import";
    if (inRange (commandId, removeIRFirst, removeIRCommands))
        return "Remove IR";
    if (inRange (commandId, showIRToolsFirst, slotCommands))
        return "Show IR Tools";
    if (inRange (commandId, hideIRToolsFirst, slotCommands))
        return "Hide IR Tools";
    if (inRange (commandId, unsoloOthersFirst, slotCommands))
        return "Single Solo Mode";
    switch (commandId)
    {
        case removeAllIRs:
            return "Remove All IRs";
        case resetTransferButtons:
            return "Reset button for bubble message";
        case showWaitCursor:
            return "Show Wait Cursor";
        case hideWaitCursor:
            return "Hide Wait Cursor";
        case clearSelectedParameter:
            return "Clear selected parameter";
        case toolsNotice:
            return "Where are the tools?";
        default:
            return {};
    }
}

// Stops at the first table that knows the id, so an id found in two tables takes its texts from
// the earlier one. On false the caller goes on to fixedName.
bool findTableInfo (int commandId, juce::String& name, juce::String& description, juce::String& category)
{
    for (auto* table : CommandTables::menuTables)
        if (getMenuTableCommandInfo (table, commandId, name, description, category))
            return true;
    return false;
}

/** The program's main window, which boxes and windows are centred on; null while there is none. */
MainAppWindow* mainWindow()
{
    // Looks through JUCE's list of open top-level windows at each call instead of keeping a
    // pointer, so there is nothing to reset when the window is closed.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<MainAppWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return window;
    return nullptr;
}

void setWaitCursor (bool on)
{
    if (on)
        juce::MouseCursor::showWaitCursor();
    else
        juce::MouseCursor::hideWaitCursor();
}

/** The real dialogs behind the session commands. */
class SessionDialogs : public SessionCommands::Host
{
public:
    // The slot editor, panel and tool set are held by reference and must outlive this object. The
    // callback is owned, and sessionChanged calls it without a test, so it must not be empty.
    SessionDialogs (SlotEditor& slotEditorToUse, SaveExportPanel& saveExportToUse, ToolPanelSet& toolsToUse, std::function<void()> onChanged)
        : slotEditor (slotEditorToUse), saveExport (saveExportToUse), tools (toolsToUse), changed (std::move (onChanged))
    {
    }

    void askToSaveChanges (std::function<void (SessionCommands::SaveChoice)> answer) override
    {
        // JUCE reports 1 for the first button, 2 for the second and 0 for cancel. Whatever is
        // neither 1 nor 2 counts as cancel, so a box that is dismissed neither saves nor discards
        // the session.
        juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, "Tavrin 3", SessionCommands::changedQuestion, "Save", "Don't Save", "Cancel", nullptr, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                                                                                                                                                   { answer (result == 1 ? SessionCommands::SaveChoice::save : result == 2 ? SessionCommands::SaveChoice::discard
                                                                                                                                                                                                                                                                                           : SessionCommands::SaveChoice::cancel); }));
    }

    void chooseFile (bool forSaving, const juce::File& start, std::function<juce::File (const juce::File&)> written, std::function<void (const juce::File&)> chosen) override
    {
        ChooserRequest request { forSaving ? ChooserRequest::Kind::saveFile : ChooserRequest::Kind::openFile,
                                 forSaving ? SessionDocumentTexts::saveDialogTitle : SessionDocumentTexts::openDialogTitle,
                                 start,
                                 SessionDocumentTexts::fileWildcard };
        // The hook is set only when the caller supplied one, because calling an empty
        // std::function throws. It maps the file picked to the file that the save will really
        // write, wrapped in a list as the chooser request expects.
        if (written)
            request.filesWritten = [written] (const juce::File& file)
            { return juce::Array<juce::File> { written (file) }; };
        // An empty list makes getFirst return a default File, so the receiver has to be ready for
        // a file with no path.
        FileChoosers::open (request, [chosen] (const juce::Array<juce::File>& files)
                            { chosen (files.getFirst()); });
    }

    void showError (const juce::String& message) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, SessionDocumentTexts::errorTitle, message, "OK");
    }

    void prepareNewSession() override { slotEditor.clearForNewSession(); }

    void sessionOpened() override { saveExport.sessionOpened(); }

    void sessionChanged() override { changed(); }

    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done) override
    {
        tools.searchForMissingFiles (paths, std::move (done));
    }

    // The question and each answer come after the window or chooser before
    // them has let go, so the next chooser never replaces one still answering.
    void askLocateManually (const juce::StringArray& missingPaths, std::function<void (bool)> answer) override
    {
        // Both lambdas hold copies of the paths and the answer, and askLocateNow is static, so
        // nothing here refers to this object while the messages wait in the queue.
        juce::MessageManager::callAsync ([missingPaths, answer]
                                         { askLocateNow (missingPaths, [answer] (bool locate)
                                                         { juce::MessageManager::callAsync ([answer, locate]
                                                                                            { answer (locate); }); }); });
    }

    void chooseFileToLocate (const juce::String& missingPath, std::function<void (const juce::File&)> chosen) override
    {
        // The path may be another system's: it then names no folder here.
        const auto folder = juce::File::isAbsolutePath (missingPath) ? juce::File (missingPath).getParentDirectory() : juce::File();
        // The chooser starts in the missing file's old folder if that still exists, and otherwise
        // in the user's home. On macOS, for example, C:\IRs\a.wav is not an absolute path, so the
        // folder stays empty, fails isDirectory and the home folder is used.
        FileChoosers::open ({ ChooserRequest::Kind::openFile,
                              SessionCommands::locateTitle + fileNameOfAnySystemPath (missingPath),
                              folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                              locatePatterns },
                            [chosen] (const juce::Array<juce::File>& files)
                            {
                                  const auto file = files.getFirst();
                                  // The file is copied into the message because the chooser's list
                                  // may be gone by the time the message is handled.
                                  juce::MessageManager::callAsync ([chosen, file]
                                                                   { chosen (file); }); });
    }

    void askToLocateNext (int remaining, std::function<void (bool)> answer) override
    {
        // Only the first button gives 1. Closing the box gives 0 and so has the same effect as the
        // button that skips the rest.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Tavrin 3", juce::String (remaining) + SessionCommands::locateNextQuestion, SessionCommands::locateNextButton, SessionCommands::skipRestButton, nullptr, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                                                                                                                                                                                                                  { answer (result == 1); }));
    }

private:
    /** The question, as the import notice asks it for the missing paths. */
    static void askLocateNow (const juce::StringArray& missingPaths, std::function<void (bool)> answered)
    {
        // The vector gets its full size before any address is taken. Growing it inside the loop
        // could move the records and leave the earlier pointers dangling. The records belong to
        // this function and go when it returns, so the pointers hold only for the length of the
        // call below.
        std::vector<IRRecord> records ((size_t) missingPaths.size());
        juce::Array<IRRecord*> pointers;
        for (int i = 0; i < missingPaths.size(); ++i)
        {
            auto& record = records[(size_t) i];
            record.path = missingPaths[i];
            // Each path is dressed up as a record whose import failed for want of the file, which
            // is the form the notice works on.
            record.errorCode = IRErrorCode::noSuchFile;
            pointers.add (&record);
        }
        ImportNotification (ImportNotification::Kind::import).askLocateManually (pointers, std::move (answered));
    }

    // Every file type a slot loads.
    static constexpr const char* locatePatterns = "*.syx;*.wav;*.ir;*.irx";

    SlotEditor& slotEditor;
    SaveExportPanel& saveExport;
    ToolPanelSet& tools;
    std::function<void()> changed;
};
} // namespace

// The members are built in the order the header declares them: parts first, since the dialogs are
// made from it, then sessionHost, then sessionCommands, which takes a reference to the host.
// Moving one of these declarations in the header would hand over something not yet built.
TavrinCommandTarget::TavrinCommandTarget (const CommandTargetParts& partsToUse)
    : parts (partsToUse),
      sessionHost (std::make_unique<SessionDialogs> (parts.slotEditor, parts.saveExport, parts.tools, parts.refreshMenus)),
      sessionCommands (parts.session, parts.preferences, *sessionHost)
{
    parts.commandManager.setFirstCommandTarget (this);
    // Registering calls getAllCommands and then getCommandInfo for each id at once, inside this
    // constructor. The parts that getState questions, such as the unit and the preferences, must
    // therefore be ready before the target is created.
    parts.commandManager.registerAllCommandsForTarget (this);
}

// The body runs before any member is destroyed, so the manager lets go of the target while it is
// still whole.
TavrinCommandTarget::~TavrinCommandTarget()
{
    // Commands still coming in (a check's answer, a box's choice) find no target.
    parts.commandManager.setFirstCommandTarget (nullptr);
}

// The command list -------------------------------------------------------------

void TavrinCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto* table : CommandTables::menuTables)
        getMenuTableCommandIds (table, &commands);

    // These ids are in no menu table and are listed by first id and count. The extra one in the
    // Remove IR row works only while removeAllIRs is the id straight after that range; moving it
    // would drop it from the list.
    const std::pair<int, int> ranges[] = {
        { irImportFirst, slotCommands },
        { removeIRFirst, removeIRCommands + 1 }, // with Remove All IRs
        { showIRToolsFirst, slotCommands },
        { hideIRToolsFirst, slotCommands },
        { unsoloOthersFirst, slotCommands },
    };
    for (auto [first, count] : ranges)
        for (int id = first; id < first + count; ++id)
            commands.add (id);
}

// The name is sought in the menu tables first and then among the fixed names. An id found in
// neither keeps its empty name but still gets its state.
void TavrinCommandTarget::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::KeyPress key;
    if (getDefaultKeyPress (CommandTables::defaultKeyTable, commandId, key))
        info.defaultKeypresses.add (key);

    juce::String name, description, category;
    if (findTableInfo (commandId, name, description, category))
    {
        // A tool's menu item opens its window: the window's title and dots.
        if (const auto* tool = ToolTable::findByCommand (commandId))
            name = tool->title + juce::String ("...");
        info.setInfo (name, description, category, 0);
    }
    else if (const auto fixed = fixedName (commandId); fixed.isNotEmpty())
        info.setInfo (fixed, {}, {}, 0);

    // The state has to come after setInfo, which replaces all the flags with the 0 passed to it
    // and would wipe out an earlier enabled or ticked setting.
    const auto state = getState (commandId);
    info.setActive (state.enabled);
    info.setTicked (state.ticked);
}

// Everything is read afresh from the parts and no tick is stored here, so a change made elsewhere
// shows the next time the command is asked about.
TavrinCommandTarget::State TavrinCommandTarget::getState (int commandId)
{
    State state;
    state.enabled = isAvailable (commandId);
    // With no device connected this is noDeviceModel, the value that disables the disconnect
    // command below. Otherwise the connect command whose model equals it gets the tick.
    const auto connectedModel = parts.unit.isDeviceConnected() ? (int) parts.unit.getConnectedModel() : noDeviceModel;

    if (auto* row = findRow (outputFormatCommands, commandId))
        state.ticked = parts.preferences.outputFormat == row->second;
    else if (auto* mode = findRow (processingModeCommands, commandId))
        state.ticked = parts.preferences.defaultProcessingMode == mode->second;
    else if (auto* connect = findConnectCommand (commandId))
        state.ticked = connectedModel == connect->model;
    else if (commandId == disconnect)
        state.enabled = connectedModel != noDeviceModel;
    else if (commandId == singleSoloMode)
        state.ticked = parts.slotEditor.isSingleSoloMode();
    else if (commandId == animation)
        state.ticked = parts.selectMix.isAnimationEnabled();
    return state;
}

// Only tool commands can be unavailable here. Both getState and perform ask this, so a tool that
// is greyed out in the menu also does nothing when it is invoked directly.
bool TavrinCommandTarget::isAvailable (int commandId)
{
    if (const auto* tool = ToolTable::findByCommand (commandId))
        return parts.tools.hasTool (tool->kind);
    return true;
}

// Performing -------------------------------------------------------------------

bool TavrinCommandTarget::invokeCommand (int commandId)
{
    // Calling perform directly goes round the manager's list and its check of the enabled flag.
    // That is how ids missing from getAllCommands can run, and why perform makes its own
    // availability test.
    InvocationInfo info (commandId);
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

bool TavrinCommandTarget::perform (const InvocationInfo& info)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto commandId = (int) info.commandID;
    // Returning true tells the manager that the command was dealt with, although nothing was done.
    if (! isAvailable (commandId))
        return true;

    // The chain stops at the first handler that returns true, so one command runs in one handler.
    // The message box is reached only when all three have turned the id down.
    if (! performOnDialog (commandId) && ! performSetting (commandId) && ! performSlotCommand (commandId))
        showNotImplemented (commandId);
    return true;
}

bool TavrinCommandTarget::performOnDialog (int commandId)
{
    // Tools and connect commands are looked up in their tables before the switch, so a new table
    // row needs no new case. The row found supplies the tool's kind and title, or the model to
    // connect.
    if (const auto* tool = ToolTable::findByCommand (commandId))
    {
        parts.tools.openTool (tool->kind, tool->title);
        return true;
    }
    if (auto* connect = findConnectCommand (commandId))
    {
        parts.connection.selectDevice (connect->model);
        return true;
    }

    switch (commandId)
    {
        case newSession:
            sessionCommands.newSession();
            return true;
        case openSession:
            sessionCommands.openSession();
            return true;
        case saveSession:
            sessionCommands.saveSession();
            return true;
        case saveSessionAs:
            sessionCommands.saveSessionAs();
            return true;
        case disconnect:
            parts.connection.disconnectDevice();
            return true;
        case checkForUpdates:
            startUpdateCheck();
            return true;
        case audioSettings:
            showAudioSettings();
            return true;
        case irCaptureGuide:
            showCaptureGuide();
            return true;
        case releaseNotes:
            showReleaseNotes();
            return true;
        case about:
            showAbout();
            return true;
        case toolsNotice:
            showToolsNotice();
            return true;
        case showWaitCursor:
            setWaitCursor (true);
            return true;
        case hideWaitCursor:
            setWaitCursor (false);
            return true;
        default:
            return false;
    }
}

bool TavrinCommandTarget::performSetting (int commandId)
{
    if (auto* row = findRow (outputFormatCommands, commandId))
        parts.slotEditor.setOutputFormat (row->second);
    else if (auto* mode = findRow (processingModeCommands, commandId))
        parts.slotEditor.setDefaultProcessingMode (mode->second);
    else if (commandId == singleSoloMode)
        parts.slotEditor.toggleSingleSoloMode();
    else if (commandId == animation)
        parts.selectMix.toggleAnimation();
    else
        return false;

    // Every branch that changed a setting arrives here, while an unknown id has already left with
    // false. Without this call the menus could go on showing the old tick.
    parts.refreshMenus();
    return true;
}

bool TavrinCommandTarget::performSlotCommand (int commandId)
{
    // The slot index is the distance from the first id of the range: irImportFirst + 2 imports
    // into index 2. The ranges must not overlap, as the first one that matches takes the command.
    if (inRange (commandId, irImportFirst, slotCommands))
        parts.importer.chooseAndImport (commandId - irImportFirst);
    else if (inRange (commandId, removeIRFirst, removeIRCommands))
        parts.slotEditor.removeIR (commandId - removeIRFirst, true);
    else if (inRange (commandId, showIRToolsFirst, slotCommands))
        parts.selectMix.showSlotTools (commandId - showIRToolsFirst, true);
    else if (inRange (commandId, hideIRToolsFirst, slotCommands))
        parts.selectMix.showSlotTools (commandId - hideIRToolsFirst, false);
    else if (inRange (commandId, unsoloOthersFirst, slotCommands))
        parts.slotEditor.unsoloOthers (commandId - unsoloOthersFirst);
    else if (commandId == removeAllIRs)
        parts.slotEditor.removeAllIRs();
    else if (commandId == resetTransferButtons)
        parts.slotEditor.resetTransferButtons();
    else if (commandId == clearSelectedParameter)
        parts.slotEditor.clearSelectedParameter();
    else
        return false;
    return true;
}

void TavrinCommandTarget::showNotImplemented (int commandId)
{
    // The box takes its title from the command's own description, so it reads the same as the menu
    // item. An id without a name gives an empty title.
    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, info.shortName, notImplementedText, "OK");
}

// Windows and boxes ------------------------------------------------------------

juce::String TavrinCommandTarget::readReleaseNotes()
{
    // The archive is kept in a local for the whole read because the entry and its stream depend on
    // it. createStreamForEntry hands over ownership, hence the unique_ptr. A missing entry or
    // stream gives an empty string.
    auto archive = EmbeddedSkin::openArchive();
    if (auto* entry = archive->getEntry (releaseNotesEntry))
        if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (*entry) })
            return stream->readEntireStreamAsString();
    return {};
}

void TavrinCommandTarget::showAbout()
{
    AboutDialog::show (&parts.skin);
}

void TavrinCommandTarget::showReleaseNotes()
{
    // The component and editor are built at the first showing and then kept as members, so a later
    // call only opens a new dialog round them.
    if (releaseNotesComponent == nullptr)
    {
        releaseNotesComponent = std::make_unique<juce::Component> (releaseNotesTitle);
        releaseNotesComponent->setSize (releaseNotesWidth, releaseNotesHeight);
    }
    if (releaseNotesEditor == nullptr)
    {
        // The text is set once: the window shows the notes the program was built with.
        releaseNotesEditor = std::make_unique<juce::TextEditor> (releaseNotesTitle);
        releaseNotesEditor->setSize (releaseNotesWidth, releaseNotesHeight);
        // Several lines are allowed but word wrap is off, so the notes keep their own line breaks.
        releaseNotesEditor->setMultiLine (true, false);
        releaseNotesEditor->setReadOnly (true);
        releaseNotesEditor->setBorder (juce::BorderSize<int> (releaseNotesInset));
        // A recessed field of the skin: light text on the well colour.
        releaseNotesEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF141517));
        releaseNotesEditor->setColour (juce::TextEditor::textColourId, juce::Colour (0xFFD8D8D8));
        // The text must come after the text colour, which JUCE applies only to text added later.
        // The false keeps the editor from sending a change message.
        releaseNotesEditor->setText (readReleaseNotes(), false);
        releaseNotesComponent->addAndMakeVisible (*releaseNotesEditor);
    }

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = releaseNotesTitle;
    // The dialog does not own the component, so closing it leaves the component and its text in
    // place for the next showing.
    options.content.setNonOwned (releaseNotesComponent.get());
    options.componentToCentreAround = nullptr;
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    launchDialogAsync (options);
}

juce::String TavrinCommandTarget::toolsNoticeText()
{
    const juce::String product ("Tavrin 3");
    return "Please use the standalone " + product + " application to access the tools.\n\n" + product
           + " contains an array of tools for capturing IR files from the Vortan II, converting between file formats, "
             "and mananging file names.";
}

void TavrinCommandTarget::showToolsNotice()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Tavrin 3", toolsNoticeText());
}

void TavrinCommandTarget::showAudioSettings()
{
    // The chosen set-up reaches the settings file when the program ends.
    auto content = std::make_unique<AudioSettingsContent> (parts.audioDevices);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = audioSettingsTitle;
    // Unlike the release notes, this content is made anew for each showing and handed to the
    // dialog, which deletes it. After release the local pointer is null and must not be used.
    options.content.setOwned (content.release());
    options.componentToCentreAround = mainWindow() != nullptr ? mainWindow()->getContentComponent() : nullptr;
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    launchDialogAsync (options);
}

void TavrinCommandTarget::showCaptureGuide()
{
    openWebPage (captureGuideAddress);
}

void TavrinCommandTarget::startUpdateCheck()
{
    // The checker is made at the first request and reads updateCheckAddress at that moment, so a
    // later setUpdateCheckAddress does not affect it. The callback captures nothing and therefore
    // does not depend on this object's lifetime.
    if (updateCheck == nullptr)
        updateCheck = std::make_unique<UpdateCheck> (updateCheckAddress, [] (UpdateCheck::Outcome outcome, const juce::String& detail)
                                                     {
                                                         const auto icon = outcome == UpdateCheck::Outcome::failed ? juce::MessageBoxIconType::WarningIcon
                                                                                                                    : juce::MessageBoxIconType::InfoIcon;
                                                         juce::AlertWindow::showMessageBoxAsync (icon, "Tavrin 3", UpdateCheck::messageFor (outcome, detail), "OK"); });
    // While a check is still running start returns false and does nothing, so choosing the command
    // twice does not send a second request.
    updateCheck->start();
}
