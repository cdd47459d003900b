#include "app/shell/MainAppWindow.h"

#include "app/connection/ConnectableModels.h"
#include "app/content/TavrinDialog.h"
#include "app/shell/StartupAudioDevice.h"
#include "app/shell/TavrinCommandTarget.h"
#include "app/shell/XLibraryQueues.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceModel.h"
#include "resources/EmbeddedSkin.h"

namespace
{
constexpr const char* defaultDeviceType = "ASIO";
constexpr const char* defaultDeviceName = "ZEB USB Audio ASIO Driver";
constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBufferSize = 64;
constexpr int audioChannels = 2;
} // namespace

MainAppWindow::MainAppWindow (const juce::String& title, const ToolFactories& tools)
    : juce::DocumentWindow (title,
                            juce::Colours::lightgrey,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);

    deviceIO = MidiProcessing::getInstance();
    if (deviceIO != nullptr)
        deviceIO->enableSerialPortScan();

    centreWithSize (TavrinDialog::contentWidth, TavrinDialog::contentHeight + getTitleBarHeight());

    auto commands = std::make_unique<TavrinCommandTarget>();
    auto* commandTarget = commands.get();
    content = new TavrinDialog (tools, std::move (commands));
    content->attachWindow (*this);
    loadApplicationResources();
    content->startProcessing (&cabinetProcessor);
    content->loadSkin();
    content->applyAnimationPreference();
    content->attachCommandTarget();

    // The skin's title bar, read with the skin, sets the window's height.
    if (const auto height = content->getLookAndFeel()->getTitleBarHeight(); height > 0)
        setTitleBarHeight (height);
    setContentOwned (content, true);
    setSize (TavrinDialog::contentWidth, TavrinDialog::contentHeight + getTitleBarHeight());

    if (auto* preferences = content->getPreferences(); preferences->mainWindowState.isNotEmpty())
        restoreWindowStateFromString (preferences->mainWindowState);

    commandTarget->setDialog (content);
    commandTarget->setWindow (this);
    content->refreshMenus();
    // The first paint already shows the session's name, not the program's.
    content->updateWindowTitle();

    // The commands' default keys work anywhere in the window.
    auto* keyMappings = content->getCommandManager()->getKeyMappings();
    keyMappings->resetToDefaultMappings();
    commandKeys = std::make_unique<CommandKeys> (*keyMappings);
    addKeyListener (commandKeys.get());

    content->getLookAndFeel()->setConnectionStatus (this, 0);
    setVisible (true);
    paceTicks (true);
}

MainAppWindow::~MainAppWindow()
{
    stopTimer();
    idleTicks.setPaused (true);
    saveAudioSettings();
    if (deviceIO != nullptr)
    {
        deviceIO->disconnect();
        deviceIO->getAudioDeviceManager().removeAudioCallback (&player);
    }
    player.setProcessor (nullptr);
    removeKeyListener (commandKeys.get());

    // The content's engine feeds the cabinet processor from its thread: the
    // content goes first, writing the settings file as it goes.
    clearContentComponent();
}

bool MainAppWindow::keyPressed (const juce::KeyPress& key)
{
    // With nothing focused the framework's Tab goes nowhere: it enters the content.
    if (key.isKeyCode (juce::KeyPress::tabKey) && content->moveKeyboardFocus (! key.getModifiers().isShiftDown()))
        return true;
    return juce::DocumentWindow::keyPressed (key);
}

// Resources --------------------------------------------------------------------

void MainAppWindow::showResourcesFailure (std::function<void()> onDismissed)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Tavrin 3", resourcesFailedMessage, {}, nullptr, juce::ModalCallbackFunction::create ([onDismissed] (int)
                                                                                                                                                                         { onDismissed(); }));
}

void MainAppWindow::loadApplicationResources()
{
    if (EmbeddedSkin::load (*content->getSkinManager()).wasOk())
        return;

    // The program cannot run without its skin: it ends once the user has read why.
    juce::Component::SafePointer<MainAppWindow> window (this);
    showResourcesFailure ([window]
                          {
                              if (window != nullptr)
                                  window->requestClose (false); });
}

// Size and ticks ---------------------------------------------------------------

juce::BorderSize<int> MainAppWindow::getBorderThickness()
{
    // The content fills the window edge to edge below the title bar.
    return {};
}

void MainAppWindow::resized()
{
    juce::DocumentWindow::resized();
    const auto height = TavrinDialog::contentHeight + getTitleBarHeight();
    if (getWidth() != TavrinDialog::contentWidth || getHeight() != height)
        setSize (TavrinDialog::contentWidth, height);
}

void MainAppWindow::paint (juce::Graphics& g)
{
    juce::DocumentWindow::paint (g);
    if (audioScheduled)
        return;
    // The audio device can take long to open (a JACK server, say): the window
    // is on screen before it starts.
    audioScheduled = true;
    juce::Component::SafePointer<MainAppWindow> window (this);
    juce::MessageManager::callAsync ([window]
                                     {
                                         if (window == nullptr)
                                             return;
                                         // This runs before the message loop would send the painted window out.
                                         flushWindowSystemOutput();
                                         window->setupAudio(); });
}

void MainAppWindow::timerCallback()
{
    deviceTick();
}

void MainAppWindow::deviceTick()
{
    if (closeRequest)
    {
        closeRequest = false;
        closeButtonPressed();
        return;
    }

    dispatchStrandedWindowEvents();
    tick();
    paceTicks (hasDeviceWork());
}

bool MainAppWindow::hasDeviceWork() const
{
    return content != nullptr && deviceIO != nullptr
           && (lastConnected || deviceIO->isConnected() || content->getCommunicator()->isBusy());
}

void MainAppWindow::paceTicks (bool fast)
{
    // Idle ticks ride on the window's frames and wake the program no more often.
    idleTicks.setPaused (fast);
    if (! fast)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (tickPeriodMs);
}

void MainAppWindow::tick()
{
    if (content == nullptr || deviceIO == nullptr)
        return;
    const bool connected = deviceIO->isConnected() && deviceIO->isThreadRunning();
    setConnected (connected);
    // This tick is the transaction engine's only clock.
    content->getCommunicator()->processTransactions (! connected);
}

void MainAppWindow::setConnected (bool connected)
{
    if (deviceIO != nullptr && content != nullptr)
        content->connectionStateChanged (connected);
    if (connected == lastConnected)
        return;
    lastConnected = connected;
    // A quit waiting for the unit's mute does not wait for a unit that is gone.
    if (! connected && quitSequence.getState() == QuitSequence::waitingForMute)
        requestClose (true);
    content->getLookAndFeel()->setConnectionStatus (this, connected ? 1 : 0);
}

bool MainAppWindow::openMidiPortsForModel (int model)
{
    if (deviceIO == nullptr || ! openPortsOfModel (*deviceIO, model))
        return false;
    // The new link is seen, and the unit asked what it is, at the next fast tick.
    paceTicks (true);
    return true;
}

// Audio ------------------------------------------------------------------------

void MainAppWindow::setupAudio()
{
    if (deviceIO == nullptr)
        return;

    player.setProcessor (&cabinetProcessor);
    auto& preferences = *content->getPreferences();
    if (preferences.audioDeviceType.isEmpty())
    {
        preferences.audioDeviceType = defaultDeviceType;
        preferences.audioInputDevice = defaultDeviceName;
        preferences.audioOutputDevice = defaultDeviceName;
        preferences.audioSampleRate = defaultSampleRate;
        preferences.audioBufferSize = defaultBufferSize;
    }

    auto& manager = deviceIO->getAudioDeviceManager();
    StartupAudioDevice::createDeviceTypes (manager);
    // The stored type and format open in one go; a type this system lacks (the
    // default one among them) opens the system's default device instead, with
    // the default format.
    if (StartupAudioDevice::isDeviceTypeAvailable (manager, preferences.audioDeviceType))
        manager.initialise (audioChannels, audioChannels, StartupAudioDevice::storedState (preferences).get(), false);
    else
        openDefaultAudioDevice();
    manager.addAudioCallback (&player);
    typeOpenedAtStart = manager.getCurrentAudioDeviceType();
    // Silent until live mode is switched on.
    cabinetProcessor.setParameterByName ("Volume Level", 0.0f);
}

void MainAppWindow::openDefaultAudioDevice()
{
    auto& manager = deviceIO->getAudioDeviceManager();
    const auto state = StartupAudioDevice::defaultState (manager, defaultSampleRate, defaultBufferSize);
    if (state != nullptr && manager.initialise (audioChannels, audioChannels, state.get(), false).isEmpty())
        return;
    // The default pair did not open: the manager looks for a pair that does.
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.sampleRate = defaultSampleRate;
    setup.bufferSize = defaultBufferSize;
    openAudioDevice (true, &setup);
}

void MainAppWindow::openAudioDevice (bool open, const juce::AudioDeviceManager::AudioDeviceSetup* setup)
{
    if (deviceIO == nullptr)
        return;
    auto& manager = deviceIO->getAudioDeviceManager();
    // Errors leave the program without sound; nothing else depends on it.
    if (open && setup != nullptr)
        manager.initialise (audioChannels, audioChannels, nullptr, true, setup->inputDeviceName, setup);
    else
        manager.closeAudioDevice();
}

void MainAppWindow::saveAudioSettings()
{
    if (deviceIO == nullptr || content == nullptr || content->getPreferences() == nullptr)
        return;
    auto& manager = deviceIO->getAudioDeviceManager();
    const auto type = manager.getCurrentAudioDeviceType();
    if (type.isEmpty())
        return;
    auto& preferences = *content->getPreferences();
    // No device was opened: the stored format and channels stay, as a type
    // without a device gives zeros, which are no one's choice. A type the
    // user switched to is their choice all the same, though nothing opened.
    if (manager.getCurrentAudioDevice() == nullptr)
    {
        if (type != typeOpenedAtStart)
            preferences.audioDeviceType = type;
        return;
    }

    const auto setup = manager.getAudioDeviceSetup();
    preferences.audioDeviceType = type;
    preferences.audioInputDevice = setup.inputDeviceName;
    preferences.audioOutputDevice = setup.outputDeviceName;
    preferences.audioSampleRate = setup.sampleRate;
    preferences.audioBufferSize = setup.bufferSize;
    preferences.audioInputChannel = setup.inputChannels.toString (10);
    preferences.audioOutputChannel = setup.outputChannels.toString (10);
}

// Quitting ---------------------------------------------------------------------

void MainAppWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

bool MainAppWindow::canQuit()
{
    return quitSequence.canQuit();
}

void MainAppWindow::requestClose (bool now)
{
    if (! now)
    {
        closeRequest = true;
        paceTicks (true);
    }
    else if (quitSequence.deviceMuteFinished())
        closeButtonPressed();
}

bool MainAppWindow::isSessionModified()
{
    return content != nullptr && content->getSession()->hasUnsavedChanges();
}

void MainAppWindow::continueQuit()
{
    requestClose (true);
}

int MainAppWindow::getConnectedModel()
{
    return content != nullptr ? content->getCommunicator()->getConnectedModel() : noDeviceModel;
}

void MainAppWindow::startDeviceMute()
{
    content->muteDeviceForQuit();
}

bool MainAppWindow::isDeviceConnected()
{
    return deviceIO != nullptr && deviceIO->isConnected();
}

bool MainAppWindow::isTransferRunning()
{
    return deviceIO != nullptr && deviceIO->getMultiMsgTimer().getState() == SysExMultiMsgTimer::State::running;
}

bool MainAppWindow::stopTransfer()
{
    return deviceIO != nullptr && deviceIO->getMultiMsgTimer().stopSending();
}

bool MainAppWindow::confirm (QuitSequence::Question question)
{
    const bool isQuitQuestion = question == QuitSequence::Question::unsavedSession;
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Warning", QuitSequence::textFor (question), isQuitQuestion ? "Quit" : "OK", "Cancel", nullptr, nullptr);
}

void MainAppWindow::finishQuit()
{
    openAudioDevice (false, nullptr);
    player.setProcessor (nullptr);
    if (content != nullptr)
        content->getPreferences()->mainWindowState = getWindowStateAsString();
}
