#include "app/shell/TavrinCommandTarget.h"

#include "app/boxes/AboutDialog.h"
#include "app/boxes/ImportNotification.h"
#include "app/boxes/WebPageLink.h"
#include "app/connection/ConnectableModels.h"
#include "app/content/TavrinDialog.h"
#include "app/ground/CommandTables.h"
#include "app/ground/DialogLaunch.h"
#include "app/ground/SaveTarget.h"
#include "app/ground/SessionDocumentTexts.h"
#include "app/shell/AudioSettingsContent.h"
#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceModel.h"
#include "resources/EmbeddedSkin.h"
#include "widgets/AnyCasePatterns.h"

using namespace CommandIds;

namespace
{
// Each tool command and the tool it opens.
constexpr std::pair<int, ToolKind> toolCommands[] = {
    { wav2Syx, ToolKind::wav2Syx },
    { ir2Syx, ToolKind::ir2Syx },
    { irPhaseInvert, ToolKind::phaseInvert },
    { refIRBatch, ToolKind::refIRBatch },
    { rawSyx2IR, ToolKind::rawSyx2IR },
    { ir2RawData, ToolKind::ir2RawData },
    { irCapture, ToolKind::capture },
    { irRename, ToolKind::rename },
    { copyFilenameToIRName, ToolKind::copyFileName },
    { irSearchPaths, ToolKind::searchPaths },
};

// Each setting command and the value its tick stands for.
constexpr std::pair<int, OutputFormat> outputFormatCommands[] = { { outputFormatNormal, OutputFormat::standard }, { outputFormatLumaspan, OutputFormat::lumaspan } };
constexpr std::pair<int, ProcessingMode> processingModeCommands[] = {
    { processingModeNone, ProcessingMode::none },
    { processingModeMinPhase, ProcessingMode::minimumPhase },
    { processingModeAutoTrim, ProcessingMode::autoTrim },
};

bool inRange (int commandId, int first, int count)
{
    return commandId >= first && commandId < first + count;
}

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

bool findTableInfo (int commandId, juce::String& name, juce::String& description, juce::String& category)
{
    for (auto* table : CommandTables::menuTables)
        if (getMenuTableCommandInfo (table, commandId, name, description, category))
            return true;
    return false;
}

// A tool's window takes its command's name without the dots.
juce::String toolTitle (int commandId)
{
    juce::String name, description, category;
    findTableInfo (commandId, name, description, category);
    return name.trimCharactersAtEnd (".");
}

/** The real dialogs behind the session commands. */
class SessionDialogs : public SessionCommands::Host
{
public:
    SessionDialogs (TavrinDialog& owner, std::function<void()> onChanged) : dialog (owner), changed (std::move (onChanged)) {}

    void askToSaveChanges (std::function<void (SessionCommands::SaveChoice)> answer) override
    {
        juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, "Tavrin 3", SessionCommands::changedQuestion, "Save", "Don't Save", "Cancel", nullptr, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                                                                                                                                                   { answer (result == 1 ? SessionCommands::SaveChoice::save : result == 2 ? SessionCommands::SaveChoice::discard
                                                                                                                                                                                                                                                                                           : SessionCommands::SaveChoice::cancel); }));
    }

    void chooseFile (bool forSaving, const juce::File& start, std::function<void (const juce::File&)> chosen) override
    {
        chooser = std::make_unique<juce::FileChooser> (forSaving ? SessionDocumentTexts::saveDialogTitle : SessionDocumentTexts::openDialogTitle,
                                                       start,
                                                       anyCasePatterns (SessionDocumentTexts::fileWildcard),
                                                       false);
        // The commands ask before replacing the file they write, which may
        // not be the one named here.
        const auto flags = forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode;
        chooser->launchAsync (flags | juce::FileBrowserComponent::canSelectFiles, [chosen] (const juce::FileChooser& fc)
                              { chosen (fc.getResult()); });
    }

    void askToReplace (const juce::File& file, std::function<void (bool)> answer) override
    {
        SaveTarget::confirmReplacing (
            { file }, [answer]
            { answer (true); },
            [answer]
            { answer (false); });
    }

    void showError (const juce::String& message) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, SessionDocumentTexts::errorTitle, message, "OK");
    }

    void prepareNewSession() override { dialog.getSlotEditor().clearForNewSession(); }

    void sessionOpened() override
    {
        if (auto* saveExport = dialog.getSaveExportDialog())
            saveExport->sessionOpened();
    }

    void sessionChanged() override { changed(); }

    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done) override
    {
        dialog.searchForMissingFiles (paths, std::move (done));
    }

    // The question and each answer come after the window or chooser before
    // them has let go, so the next chooser never replaces one still answering.
    void askLocateManually (const juce::StringArray& missingPaths, std::function<void (bool)> answer) override
    {
        juce::MessageManager::callAsync ([missingPaths, answer]
                                         {
                                             std::vector<IRRecord> records ((size_t) missingPaths.size());
                                             juce::Array<IRRecord*> pointers;
                                             for (int i = 0; i < missingPaths.size(); ++i)
                                             {
                                                 auto& record = records[(size_t) i];
                                                 record.path = missingPaths[i];
                                                 record.errorCode = IRErrorCode::noSuchFile;
                                                 pointers.add (&record);
                                             }
                                             ImportNotification notice (ImportNotification::Kind::import);
                                             answer (notice.askLocateManually (pointers)); });
    }

    void chooseFileToLocate (const juce::String& missingPath, std::function<void (const juce::File&)> chosen) override
    {
        const juce::File missing (missingPath);
        const auto folder = missing.getParentDirectory();
        chooser = std::make_unique<juce::FileChooser> (SessionCommands::locateTitle + missing.getFileName(),
                                                       folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                       anyCasePatterns (locatePatterns),
                                                       false);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, [chosen] (const juce::FileChooser& fc)
                              {
                                  const auto file = fc.getResult();
                                  juce::MessageManager::callAsync ([chosen, file]
                                                                   { chosen (file); }); });
        // It follows a box that has just closed, so no window is active to
        // centre it on: it centres on the main window as every chooser does.
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
            if (auto* main = dialog.getTopLevelComponent(); main != nullptr && main != box)
                box->setCentrePosition (main->getScreenBounds().getCentre());
    }

    void askToLocateNext (int remaining, std::function<void (bool)> answer) override
    {
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Tavrin 3", juce::String (remaining) + SessionCommands::locateNextQuestion, SessionCommands::locateNextButton, SessionCommands::skipRestButton, nullptr, juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                                                                                                                                                                                                                  { answer (result == 1); }));
    }

private:
    // Every file type a slot loads.
    static constexpr const char* locatePatterns = "*.syx;*.wav;*.ir;*.irx";

    TavrinDialog& dialog;
    std::function<void()> changed;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

TavrinCommandTarget::TavrinCommandTarget() = default;

TavrinCommandTarget::~TavrinCommandTarget() = default;

void TavrinCommandTarget::setDialog (TavrinDialog* newDialog)
{
    dialog = newDialog;
    communicator = dialog != nullptr ? dialog->getCommunicator() : nullptr;
    sessionCommands.reset();
    sessionHost.reset();
    if (dialog == nullptr || dialog->getSession() == nullptr || dialog->getPreferences() == nullptr)
        return;

    sessionHost = std::make_unique<SessionDialogs> (*dialog, [this]
                                                    { dialog->refreshMenus(); });
    sessionCommands = std::make_unique<SessionCommands> (*dialog->getSession(), *dialog->getPreferences(), *sessionHost);
}

// The command list -------------------------------------------------------------

void TavrinCommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto* table : CommandTables::menuTables)
        getMenuTableCommandIds (table, &commands);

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

void TavrinCommandTarget::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::KeyPress key;
    if (getDefaultKeyPress (CommandTables::defaultKeyTable, commandId, key))
        info.defaultKeypresses.add (key);

    juce::String name, description, category;
    if (findTableInfo (commandId, name, description, category))
        info.setInfo (name, description, category, 0);
    else if (const auto fixed = fixedName (commandId); fixed.isNotEmpty())
        info.setInfo (fixed, {}, {}, 0);

    const auto state = getState (commandId);
    info.setActive (state.enabled);
    info.setTicked (state.ticked);
}

TavrinCommandTarget::State TavrinCommandTarget::getState (int commandId)
{
    State state;
    state.enabled = isAvailable (commandId);
    if (dialog == nullptr)
        return state;

    auto* preferences = dialog->getPreferences();
    const auto connectedModel = communicator != nullptr && communicator->isDeviceConnected() ? (int) communicator->getConnectedModel() : noDeviceModel;

    if (auto* row = findRow (outputFormatCommands, commandId))
        state.ticked = preferences != nullptr && preferences->outputFormat == row->second;
    else if (auto* mode = findRow (processingModeCommands, commandId))
        state.ticked = preferences != nullptr && preferences->defaultProcessingMode == mode->second;
    else if (auto* connect = findConnectCommand (commandId))
        state.ticked = connectedModel == connect->model;
    else if (commandId == disconnect)
        state.enabled = connectedModel != noDeviceModel;
    else if (commandId == singleSoloMode)
        state.ticked = dialog->isSingleSoloMode();
    else if (commandId == animation)
        state.ticked = dialog->isAnimationEnabled();
    return state;
}

bool TavrinCommandTarget::isAvailable (int commandId)
{
    if (auto* tool = findRow (toolCommands, commandId))
        return dialog != nullptr && dialog->hasTool (tool->second);

    if (inRange (commandId, irImportFirst, slotCommands))
        return dialog != nullptr && dialog->getSelectDialog() != nullptr;
    return true;
}

// Performing -------------------------------------------------------------------

bool TavrinCommandTarget::invokeCommand (int commandId)
{
    InvocationInfo info (commandId);
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

bool TavrinCommandTarget::perform (const InvocationInfo& info)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto commandId = (int) info.commandID;
    if (dialog == nullptr || ! isAvailable (commandId))
        return true;

    if (! performOnDialog (commandId) && ! performSetting (commandId) && ! performSlotCommand (commandId))
        showNotImplemented (commandId);
    return true;
}

bool TavrinCommandTarget::performOnDialog (int commandId)
{
    if (findRow (toolCommands, commandId) != nullptr)
    {
        openTool (commandId);
        return true;
    }
    if (auto* connect = findConnectCommand (commandId))
    {
        dialog->selectDevice (connect->model);
        return true;
    }

    switch (commandId)
    {
        case newSession:
            if (sessionCommands != nullptr)
                sessionCommands->newSession();
            return true;
        case openSession:
            if (sessionCommands != nullptr)
                sessionCommands->openSession();
            return true;
        case saveSession:
            if (sessionCommands != nullptr)
                sessionCommands->saveSession();
            return true;
        case saveSessionAs:
            if (sessionCommands != nullptr)
                sessionCommands->saveSessionAs();
            return true;
        case disconnect:
            dialog->disconnectDevice();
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
            dialog->setWaitCursor (true);
            return true;
        case hideWaitCursor:
            dialog->setWaitCursor (false);
            return true;
        default:
            return false;
    }
}

bool TavrinCommandTarget::performSetting (int commandId)
{
    if (auto* row = findRow (outputFormatCommands, commandId))
        dialog->setOutputFormat (row->second);
    else if (auto* mode = findRow (processingModeCommands, commandId))
        dialog->setDefaultProcessingMode (mode->second);
    else if (commandId == singleSoloMode)
        dialog->toggleSingleSoloMode();
    else if (commandId == animation)
        dialog->toggleAnimation();
    else
        return false;

    dialog->refreshMenus();
    return true;
}

bool TavrinCommandTarget::performSlotCommand (int commandId)
{
    if (inRange (commandId, irImportFirst, slotCommands))
        dialog->getSelectDialog()->browseSlot (commandId - irImportFirst);
    else if (inRange (commandId, removeIRFirst, removeIRCommands))
        dialog->removeIR (commandId - removeIRFirst, true);
    else if (inRange (commandId, showIRToolsFirst, slotCommands))
        dialog->showSlotTools (commandId - showIRToolsFirst, true);
    else if (inRange (commandId, hideIRToolsFirst, slotCommands))
        dialog->showSlotTools (commandId - hideIRToolsFirst, false);
    else if (inRange (commandId, unsoloOthersFirst, slotCommands))
        dialog->unsoloOthers (commandId - unsoloOthersFirst);
    else if (commandId == removeAllIRs)
        dialog->removeAllIRs();
    else if (commandId == resetTransferButtons)
        dialog->resetTransferButtons();
    else if (commandId == clearSelectedParameter)
        dialog->clearSelectedParameter();
    else
        return false;
    return true;
}

void TavrinCommandTarget::showNotImplemented (int commandId)
{
    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, info.shortName, notImplementedText, "OK");
}

void TavrinCommandTarget::openTool (int commandId)
{
    if (auto* tool = findRow (toolCommands, commandId))
        dialog->openTool (tool->second, toolTitle (commandId));
}

// Windows and boxes ------------------------------------------------------------

juce::String TavrinCommandTarget::readReleaseNotes()
{
    auto archive = EmbeddedSkin::openArchive();
    if (auto* entry = archive->getEntry (releaseNotesEntry))
        if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (*entry) })
            return stream->readEntireStreamAsString();
    return {};
}

void TavrinCommandTarget::showAbout()
{
    // The box runs its modal loop while it is constructed.
    AboutDialog box (dialog->getSkinManager());
}

void TavrinCommandTarget::showReleaseNotes()
{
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
        releaseNotesEditor->setMultiLine (true, false);
        releaseNotesEditor->setReadOnly (true);
        releaseNotesEditor->setBorder (juce::BorderSize<int> (releaseNotesInset));
        // A recessed field of the skin: light text on the well colour.
        releaseNotesEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF141517));
        releaseNotesEditor->setColour (juce::TextEditor::textColourId, juce::Colour (0xFFD8D8D8));
        releaseNotesEditor->setText (readReleaseNotes(), false);
        releaseNotesComponent->addAndMakeVisible (*releaseNotesEditor);
    }

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = releaseNotesTitle;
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
    auto* deviceIO = MidiProcessing::getInstance();
    if (deviceIO == nullptr)
        return;

    // The chosen set-up reaches the settings file when the window closes the program.
    auto& manager = deviceIO->getAudioDeviceManager();
    auto content = std::make_unique<AudioSettingsContent> (manager);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = audioSettingsTitle;
    options.content.setOwned (content.release());
    options.componentToCentreAround = dialog;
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
    if (updateCheck == nullptr)
        updateCheck = std::make_unique<UpdateCheck> (updateCheckAddress, [] (UpdateCheck::Outcome outcome, const juce::String& version)
                                                     {
                                                         const auto icon = outcome == UpdateCheck::Outcome::failed ? juce::MessageBoxIconType::WarningIcon
                                                                                                                    : juce::MessageBoxIconType::InfoIcon;
                                                         juce::AlertWindow::showMessageBoxAsync (icon, "Tavrin 3", UpdateCheck::messageFor (outcome, version), "OK"); });
    updateCheck->start();
}
