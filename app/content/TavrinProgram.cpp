/*
 * Wires the program's long-lived objects to one another on construction, starts the mix engine,
 * and undoes both in the destructor. While the program runs, each tick passes the link's state on
 * before the communicator processes its transactions. The last state seen is kept, so that a lost
 * link can release a quit waiting for the unit's mute. The other methods answer the connection
 * flow, the quit sequence and the easy setup by handing each request to the object concerned.
 */
#include "app/content/TavrinProgram.h"

#include "app/connection/ConnectableModels.h"
#include "resources/EmbeddedSkin.h"

namespace
{
/** The settings file is read before anything takes its defaults from it. */
std::unique_ptr<AppPreferences> loadedPreferences()
{
    auto preferences = std::make_unique<AppPreferences>();
    preferences->load();
    return preferences;
}
} // namespace

// The browser factory runs inside the initialiser of tools, when selectMix is not constructed yet.
// It may keep the host it is given, but must not ask it for the mixer view from there.
TavrinProgram::TavrinProgram (ToolFactories toolsToInstall)
    : preferences (loadedPreferences()),
      tools (std::move (toolsToInstall), { toolBasics, communicator, deviceActivity, processing, communicator }, { browserLink, captureLink }, *this)
{
    deviceIO.enableSerialPortScan();
    // Without its skin the program cannot run; the window says so and closes.
    if (EmbeddedSkin::load (skinManager).wasOk())
        lookAndFeel.reloadSkin();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    menuBarModel.setCommandManager (&commandManager);
    menuBarModel.setLookAndFeel (&lookAndFeel);
    selectMix.applyAnimationPreference();

    // The mix and a slot leave for the unit through the engine's "Send IR".
    processing.setCommunicator (&communicator);
    processing.startProcessing (session, mixerOwner, &audio.getProcessor());
    communicator.setAlertSink (&alertSink);
    communicator.setCommandTarget (&commands);
    communicator.setProgressBar (&progress);
    // Added last, so an event reaches the connection flow only with the alert sink, command target
    // and progress bar in place.
    communicator.addListener (this);
}

TavrinProgram::~TavrinProgram()
{
    // Removed before the device is closed, so the disconnect below cannot come back through
    // commEventOccurred.
    communicator.removeListener (this);
    communicator.setProgressBar (nullptr);
    communicator.setCommandTarget (nullptr);
    communicator.setAlertSink (nullptr);
    // The easy setup panel is made on first demand, so there may be none to stop listening to.
    if (auto* easySetup = tools.getEasySetup())
        easySetup->removeChangeListener (this);

    // An end that did not pass through the quit closes the device here.
    audio.close();
    deviceIO.disconnect();
    preferences->save();
    // JUCE does not own its default look-and-feel, so this one is taken out before the member is
    // destroyed. A default set by other code stays in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // The engine's thread reads the session: it stops before the session goes.
    processing.stopProcessing();
}

WindowParts TavrinProgram::windowParts()
{
    return { *preferences, commandManager, lookAndFeel, audio, *this, hasSkin(), contentParts() };
}

// The last part is a callback that holds this, so the content must not call it once the program is
// gone. The same goes for commandTargetParts.
ContentParts TavrinProgram::contentParts()
{
    return {
        skinManager,
        lookAndFeel,
        menuBarModel,
        session,
        processing,
        progress,
        liveMode,
        connection,
        selectMix,
        panels,
        slotEditor,
        tools,
        [this]
        { refreshMenus(); },
    };
}

CommandTargetParts TavrinProgram::commandTargetParts()
{
    return {
        commandManager,
        *preferences,
        communicator,
        slotEditor,
        importer,
        selectMix,
        panels.saveExport,
        tools,
        connection,
        audio.getDeviceManager(),
        skinManager,
        session,
        [this]
        { refreshMenus(); },
    };
}

void TavrinProgram::refreshMenus()
{
    menuBarModel.rebuildMenus();
    // The scratch pads are those of the unit linked when the menu is next shown.
    connection.forgetScratchpadMenu();
}

// The flag is turned round on its way to the communicator: a tick with the link up calls
// processTransactions (false).
void TavrinProgram::tick (bool linkUp)
{
    linkStateChanged (linkUp);
    communicator.processTransactions (! linkUp);
}

// The calls above the comparison run on every tick; what follows it runs only on a change. With
// lastLinked false at the start, ticks of false, true, true, false get past it at the second and
// the fourth, and only the fourth can release a waiting quit.
void TavrinProgram::linkStateChanged (bool connected)
{
    deviceActivity.updateLink (connected);
    if (auto* capture = tools.getCapture())
        capture->updateConnectedDevice();
    connection.connectionStateChanged (connected);

    if (connected == lastLinked)
        return;
    // Stored before the quit goes on, so a tick arriving during the quit does not count as the
    // same change again.
    lastLinked = connected;
    // A quit waiting for the unit's mute does not wait for a unit that is gone.
    if (! connected && quit.getState() == QuitSequence::State::waitingForMute)
        continueQuit();
}

// The quit does not end here: once the sequence accepts the end of the mute, the application is
// sent a new quit request and goes through its usual quit path. Without an application object
// nothing is requested.
void TavrinProgram::continueQuit()
{
    if (! quit.deviceMuteFinished())
        return;
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

// The connection flow's requests -----------------------------------------------

void TavrinProgram::resetScratchpadChoices()
{
    tools.getBrowser().setAuditionScratchpad (0);
    panels.saveExport.setScratchpadIndex (0);
}

void TavrinProgram::scratchpadChosen (juce::Component* requester, int index)
{
    // The requester is only compared by address. One that is neither the browser's component nor
    // the save panel changes nothing.
    if (auto& browser = tools.getBrowser(); requester == &browser.getComponent())
        browser.setAuditionScratchpad (index);
    if (requester == &panels.saveExport)
        panels.saveExport.setScratchpadIndex (index);
}

void TavrinProgram::showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (icon, title, text, "OK");
}

bool TavrinProgram::openMidiPortsForModel (int model)
{
    if (! openPortsOfModel (deviceIO, model))
        return false;
    if (onPortsOpened != nullptr)
        onPortsOpened();
    return true;
}

// The quit's questions ----------------------------------------------------------

bool TavrinProgram::isTransferRunning()
{
    return deviceIO.getMultiMsgTimer().getState() == SysExMultiMsgTimer::State::running;
}

void TavrinProgram::confirm (QuitSequence::Question question, std::function<void (bool)> answered)
{
    const bool isQuitQuestion = question == QuitSequence::Question::unsavedSession;
    // Given a callback, the box does not block: this returns at once and the answer comes later.
    // JUCE reports 1 for the first button, so "Quit" or "OK" answers true; "Cancel" reports 0 and
    // answers false.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Warning", QuitSequence::textFor (question), isQuitQuestion ? "Quit" : "OK", "Cancel", nullptr, juce::ModalCallbackFunction::create ([answered = std::move (answered)] (int result)
                                                                                                                                                                                                                    { answered (result == 1); }));
}

// The easy setup's outcome ------------------------------------------------------

void TavrinProgram::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A change message carries nothing but its source, so the outcome is read from the panel.
    // Results other than cancelled and accepted are ignored, and finished gets true only for
    // accepted.
    auto* easySetup = tools.getEasySetup();
    if (easySetup == nullptr || source != easySetup)
        return;
    if (const auto result = easySetup->getResult(); result == EasySetupPanel::resultCancelled || result == EasySetupPanel::resultAccepted)
        cabEasySetup.finished (easySetup, result == EasySetupPanel::resultAccepted);
}
