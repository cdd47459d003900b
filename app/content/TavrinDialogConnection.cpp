#include "app/connection/ConnectableModels.h"
#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "device/protocol/DeviceRecords.h"
#include "device/protocol/DeviceSlotCounts.h"

namespace
{
constexpr const char* notFoundText = "The requested device could not be found.";
constexpr const char* linkLostText = "The connection to the device has been lost.";
constexpr const char* disconnectLaterText = "Tavrin will disconnect after the current transaction completes.";
constexpr const char* scratchpadItemText = "Scratch Pad ";

// The effect blocks of an older unit's preset that hold its two cabs.
constexpr int cabBlockIds[] = { 108, 109 };

// Older units below this firmware major version are refused.
constexpr juce::uint32 minimumFirmwareMajor = 13;

juce::String incompatibleFirmwareText()
{
    return juce::String ("Tavrin") + " " + juce::String (3) + "." + juce::String (5) + "." + juce::String (0)
           + " requires firmware version " + juce::String (13) + "." + "00" + " or later.";
}

// The older units whose firmware the program checks; the floor unit and the
// third generation have no such check.
bool hasFirmwareCheck (int model)
{
    return model == 3 || model == 6 || model == 7;
}
} // namespace

// Choosing, connecting, disconnecting --------------------------------------------

void TavrinDialog::selectDevice (int model)
{
    if (model == noDeviceModel)
        return disconnectDevice();

    // Whatever link is up goes first: the new unit's ports are opened once it is down.
    if (communicator->getConnectedModel() == noDeviceModel && ! communicator->isDeviceConnected())
        return connectToDevice (model);
    pendingSwitch = true;
    pendingModel = model;
    disconnectDevice();
}

void TavrinDialog::connectToDevice (int model)
{
    forgetUnseenLink();
    setDeviceLabelText (getDeviceModelName (model));
    if (browser != nullptr)
        browser->setAuditionScratchpad (0);
    if (saveExportDialog != nullptr)
        saveExportDialog->setScratchpadIndex (0);

    communicator->setRequestedModel (static_cast<juce::uint8> (model));
    auto* window = findParentComponentOfClass<MainAppWindow>();
    if (window != nullptr && window->openMidiPortsForModel (model))
        return;
    communicator->setRequestedModel (noDeviceModel);
    showErrorAlert (notFoundText);
}

void TavrinDialog::disconnectDevice()
{
    communicator->setRequestedModel (noDeviceModel);
    if (communicator->isBusy())
    {
        disconnectPending = true;
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, disconnectLaterText);
        return;
    }
    communicator->startAppDisconnect();
}

void TavrinDialog::closeDeviceLink()
{
    communicator->disconnectDevice();
}

// The link's state and the engine's events ---------------------------------------

void TavrinDialog::connectionStateChanged (bool connected)
{
    const int requestedModel = communicator->getRequestedModel();
    showConnectionStatus (connected);
    // The picker offers the unit's cabs while its ports are open, whatever the link's thread does.
    if (cabPicker != nullptr)
        cabPicker->setConnected (communicator->isDeviceConnected());
    if (capture != nullptr)
        capture->updateConnectedDevice();
    if (browser != nullptr)
        browser->setConnected (connected);
    if (saveExportDialog != nullptr)
        saveExportDialog->setConnected (connected);
    if (selectDialog != nullptr)
        selectDialog->setConnected (connected);

    if (connected != lastConnected)
    {
        lastConnected = connected;
        refreshMenus();
        if (connected && requestedModel != noDeviceModel)
            communicator->startQueryDevice();
        else if (! connected)
            reportLinkDown (requestedModel);
    }
    if (! connected && pendingSwitch)
        runPendingSwitch();
}

void TavrinDialog::reportLinkDown (int requestedModel)
{
    stopLiveMode();
    setDeviceLabelText (connectToText);
    disconnectPending = false;
    if (requestedModel == noDeviceModel)
        return;

    // The unit went away without the user asking. A quit waiting for its mute
    // goes on without it, and says nothing about it.
    auto* window = findParentComponentOfClass<MainAppWindow>();
    if (window == nullptr || window->getQuitState() != QuitSequence::waitingForMute)
        communicator->notifyConnectionLost();
    communicator->disconnectDevice();
}

void TavrinDialog::forgetUnseenLink()
{
    // The window's tick looks at the link every 10 ms. A link let go and a new
    // one opened between two ticks would look to it like one link that never
    // went down, and the new unit would never be asked what it is.
    if (! lastConnected)
        return;
    lastConnected = false;
    scratchpadPopup.reset();
    reportLinkDown (noDeviceModel);
}

void TavrinDialog::runPendingSwitch()
{
    // The old link is down once no transaction still talks over it.
    if (communicator->isBusy())
        return;
    pendingSwitch = false;
    const auto model = std::exchange (pendingModel, (int) noDeviceModel);
    if (getConnectableModel (model).model == -1)
        return disconnectDevice();
    connectToDevice (model);
}

void TavrinDialog::handleCommunicatorEvent()
{
    switch (communicator->getLastEvent())
    {
        case commEventFailed:
            // A unit that could not be identified is let go; after any other
            // failure the link stays, so a later unplug is still reported.
            if (communicator->getTransaction (TransactionId::queryDevice).getResult() == TransactionResult::failed)
            {
                communicator->setRequestedModel (noDeviceModel);
                closeDeviceLink();
            }
            continueQuitAfterMute();
            break;
        case commEventConnectionLost:
            // A unit unplugged while the program quits is no news to the user.
            if (! isQuitting())
                showWarningBox ("Tavrin 3", linkLostText);
            continueQuitAfterMute();
            break;
        case commEventQueryDeviceEnd:
            // No model requested: the user disconnected or switched meanwhile.
            if (communicator->getRequestedModel() != noDeviceModel && validateConnectedDevice())
            {
                communicator->startRefreshCabNames();
                // The Connect menu ticks the unit now known and offers Disconnect.
                refreshMenus();
            }
            break;
        case commEventAppDisconnectEnd:
            closeDeviceLink();
            break;
        case commEventHardwareMuteEnd:
            continueQuitAfterMute();
            break;
        default:
            break;
    }

    if (disconnectPending && ! communicator->isBusy())
    {
        disconnectPending = false;
        communicator->startAppDisconnect();
    }
}

bool TavrinDialog::validateConnectedDevice()
{
    const int requestedModel = communicator->getRequestedModel();
    DeviceInfo info;
    const bool identified = communicator->getConnectedModel() != noDeviceModel && communicator->getDeviceInfo (info);
    const int reportedModel = identified ? (int) info.modelByte : 0;
    const auto firmwareMajor = identified ? info.majorVersion : 0;

    if (reportedModel != requestedModel)
    {
        disconnectDevice();
        showErrorAlert (notFoundText);
        return false;
    }
    if (hasFirmwareCheck (reportedModel) && firmwareMajor < minimumFirmwareMajor)
    {
        disconnectDevice();
        showWarningBox ("Incompatible firmware", incompatibleFirmwareText());
        return false;
    }
    return true;
}

// Quitting -----------------------------------------------------------------------

void TavrinDialog::muteDeviceForQuit()
{
    if (QuitSequence::needsMuteBeforeQuit (communicator->getConnectedModel()))
        communicator->startHardwareMute();
}

bool TavrinDialog::isQuitting()
{
    auto* window = findParentComponentOfClass<MainAppWindow>();
    return window != nullptr && window->getQuitState() != QuitSequence::normal;
}

void TavrinDialog::continueQuitAfterMute()
{
    // Only the mute's own end lets a waiting quit go on: a transfer that the
    // quit stopped fails before the mute has even reached the unit.
    if (communicator->getTransaction (TransactionId::hardwareMute).isActive())
        return;
    if (auto* window = findParentComponentOfClass<MainAppWindow>())
        if (window->getQuitState() == QuitSequence::waitingForMute)
            window->requestClose (true);
}

// Labels and popups --------------------------------------------------------------

juce::String TavrinDialog::getDeviceMenuText()
{
    const int model = communicator->getConnectedModel();
    return model != noDeviceModel ? getDeviceModelName (model) : juce::String (connectToText);
}

void TavrinDialog::setDeviceLabelText (const juce::String& text)
{
    if (deviceLabel != nullptr)
        deviceLabel->setText (text, juce::dontSendNotification);
}

void TavrinDialog::setStatusLabelText (const juce::String& text)
{
    if (statusLabel != nullptr)
        statusLabel->setText (text, juce::dontSendNotification);
}

void TavrinDialog::showConnectionStatus (bool connected)
{
    setStatusLabelText (connected ? "Connected!" : "Not Connected");
}

void TavrinDialog::adoptCaptureLabels()
{
    if (capture == nullptr)
        return;
    deviceLabel = capture->getDeviceLabel();
    statusLabel = capture->getStatusLabel();
}

juce::PopupMenu& TavrinDialog::getDeviceMenu()
{
    if (devicePopup == nullptr)
    {
        devicePopup = std::make_unique<juce::PopupMenu>();
        for (auto* row = connectableModels; row->model != -1; ++row)
            if (row->inDevicePopup)
                devicePopup->addItem (row->model, getDeviceModelName (row->model));
    }
    return *devicePopup;
}

void TavrinDialog::showDeviceMenu (juce::Label* deviceLabelToUse, juce::Label* statusLabelToUse)
{
    auto& menu = getDeviceMenu();
    if (deviceLabelToUse == nullptr)
        return;

    juce::Component::SafePointer<TavrinDialog> self (this);
    juce::Component::SafePointer<juce::Label> device (deviceLabelToUse), status (statusLabelToUse);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (deviceLabelToUse),
                        [self, device, status] (int model)
                        {
                            if (self == nullptr || model <= 0)
                                return;
                            self->deviceLabel = device;
                            self->statusLabel = status;
                            // A unit already linked is let go first.
                            self->selectDevice (model);
                        });
}

int TavrinDialog::getScratchpadCount() const
{
    DeviceInfo info;
    const int identified = communicator->getConnectedModel();
    if (identified == noDeviceModel || ! communicator->getDeviceInfo (info))
        return getScratchPadCount (currentDeviceModel.load(), nullptr);
    return getScratchPadCount (identified, &info);
}

juce::PopupMenu& TavrinDialog::getScratchpadMenu()
{
    if (scratchpadPopup == nullptr)
    {
        scratchpadPopup = std::make_unique<juce::PopupMenu>();
        for (int n = 1; n <= getScratchpadCount(); ++n)
            scratchpadPopup->addItem (n, scratchpadItemText + juce::String (n));
    }
    return *scratchpadPopup;
}

void TavrinDialog::showScratchpadMenu (juce::Label* dropdown, juce::Component* requester)
{
    if (dropdown == nullptr)
        return;
    juce::Component::SafePointer<TavrinDialog> self (this);
    juce::Component::SafePointer<juce::Label> label (dropdown);
    juce::Component::SafePointer<juce::Component> asker (requester);
    getScratchpadMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (dropdown),
                                       [self, label, asker] (int itemId)
                                       {
                                           if (self != nullptr && label != nullptr)
                                               self->scratchpadChosen (itemId, label, asker);
                                       });
}

void TavrinDialog::scratchpadChosen (int itemId, juce::Label* dropdown, juce::Component* requester)
{
    if (itemId <= 0)
        return;
    if (processing != nullptr && browser != nullptr && requester == &browser->getComponent())
        browser->setAuditionScratchpad (itemId - 1);
    if (saveExportDialog != nullptr && requester == saveExportDialog.get())
        saveExportDialog->setScratchpadIndex (itemId - 1);
    if (dropdown != nullptr)
        dropdown->setText (scratchpadItemText + juce::String (itemId), juce::dontSendNotification);
}

// Cab easy setup -----------------------------------------------------------------

void TavrinDialog::readCabBlockSetup()
{
    const int model = communicator->getConnectedModel();
    easySetupInfo = {};
    communicator->getPresetName (easySetupInfo.presetName);
    juce::uint16 number = 0, second = 0;
    if (communicator->getCurrentPresetNumber (number, second))
        easySetupInfo.presetNumber = number;

    if (isThirdGenerationModel (model))
    {
        communicator->getPresetCabInfo (easySetupInfo);
        return;
    }
    int location = 0;
    for (const int blockId : cabBlockIds)
    {
        bool hasLeft = false, hasRight = false;
        communicator->getCabBlockDescription (blockId, hasLeft, easySetupInfo.currentCab[location], hasRight, easySetupInfo.currentCab[location + 1]);
        easySetupInfo.used[location] = hasLeft;
        easySetupInfo.used[location + 1] = hasRight;
        location += 2;
    }
}

void TavrinDialog::showCabEasySetup()
{
    if (easySetup == nullptr)
        return;
    easySetup->getComponent().setAlwaysOnTop (true);
    easySetup->showWithInfo (easySetupInfo, getScratchpadCount());
}

bool TavrinDialog::shouldShowEasySetup() const
{
    return ! easySetupInfo.dontShowAgain;
}

void TavrinDialog::cabEasySetupFinished (bool accepted)
{
    if (easySetup != nullptr)
    {
        easySetup->getComponent().setAlwaysOnTop (false);
        if (accepted)
            easySetupInfo = easySetup->getInfo();
    }
    const int model = communicator->getConnectedModel();
    if (! accepted || model == noDeviceModel)
        return;
    if (isThirdGenerationModel (model))
        communicator->setV3CabSelections (easySetupInfo);
    else
        communicator->setLegacyCabSelections (easySetupInfo);
}
