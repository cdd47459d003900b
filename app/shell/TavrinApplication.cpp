#include "app/shell/TavrinApplication.h"

#include "app/boxes/FileChoosers.h"
#include "app/content/TavrinProgram.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/DialogLaunch.h"
#include "app/ground/ProductName.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "resources/EmbeddedSkin.h"

namespace
{
// One instance per settings folder: two instances would overwrite each
// other's settings, while another user, or another home, runs its own.
juce::String instanceChannelName()
{
    const auto folder = AppPreferences::getSettingsFile().getParentDirectory().getFullPathName();
    return "Tavrin3-" + juce::String::toHexString (folder.hashCode64());
}
} // namespace

TavrinApplication::TavrinApplication (ToolFactories toolsToInstall)
    : tools (std::move (toolsToInstall))
{
    // Every dialog window registers with the program's tooltips where it is made.
    setDialogTooltips (&hoverTooltips);
}

TavrinApplication::~TavrinApplication()
{
    shutdown();
    setDialogTooltips (nullptr);
}

const juce::String TavrinApplication::getApplicationName()
{
    return juce::String (makerName) + " - " + productName;
}

const juce::String TavrinApplication::getApplicationVersion()
{
    return productVersion;
}

// The instance channel is the instance lock: the framework's own lock is a
// file shared by every user and home on the machine.
bool TavrinApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void TavrinApplication::initialise (const juce::String&)
{
    const auto channelName = instanceChannelName();
    instanceChannel = std::make_unique<InstanceChannel> (channelName,
                                                         [this] (const juce::String& message)
                                                         { anotherInstanceStarted (message); });

    if (! instanceChannel->isListening() && InstanceChannel::tellRunningInstance (channelName, "started"))
    {
        instanceChannel.reset();
        quit();
        return;
    }

    // Making the desktop waits for a helper process the window system asks:
    // the skin's layout is parsed meanwhile.
    EmbeddedSkin::parseLayoutAhead();
    displayFrames = std::make_unique<DisplayFrameStandIn>();
    spacePressesButtons = std::make_unique<SpacePressesButtons>();
    program = std::make_unique<TavrinProgram> (std::move (tools));
    commands = std::make_unique<TavrinCommandTarget> (program->commandTargetParts());
    mainWindow = std::make_unique<MainAppWindow> (getApplicationName(), program->windowParts());
    hoverTooltips.watch (*mainWindow);
    terminationSignal = std::make_unique<TerminationSignal> ([this]
                                                             { terminationRequested(); });
}

void TavrinApplication::shutdown()
{
    terminationSignal.reset();
    FileChoosers::closeAll();
    mainWindow.reset();
    commands.reset();
    program.reset();
    spacePressesButtons.reset();
    displayFrames.reset();
    instanceChannel.reset();
}

juce::String TavrinApplication::anotherInstanceMessage()
{
    return "Another instance of " + juce::String (productName) + " was trying to start.\nOnly one instance can execute at a time.";
}

void TavrinApplication::anotherInstanceStarted (const juce::String&)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            productName,
                                            anotherInstanceMessage());
}

void TavrinApplication::terminationRequested()
{
    if (program != nullptr)
        program->endWithoutAsking();
    quitNow();
}

void TavrinApplication::systemRequestedQuit()
{
    if (program == nullptr)
        return quitNow();
    program->requestQuit ([this]
                          { quitNow(); });
}

void TavrinApplication::quitNow()
{
    // The window opens next time where it stood when the quit went through.
    if (program != nullptr && mainWindow != nullptr)
        program->getPreferences().mainWindowState = mainWindow->getWindowStateAsString();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    quit();
}
