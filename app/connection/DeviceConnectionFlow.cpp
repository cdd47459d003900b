#include "app/connection/DeviceConnectionFlow.h"

#include "app/connection/ConnectableModels.h"
#include "app/ground/QuitSequence.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceRecords.h"
#include "device/protocol/DeviceSlotCounts.h"

namespace
{
// Older units below this firmware major version are refused.
constexpr juce::uint32 minimumFirmwareMajor = 13;

juce::String incompatibleFirmwareText()
{
    return juce::String ("Tavrin") + " " + juce::String (3) + "." + juce::String (5) + "." + juce::String (0)
           + " requires firmware version " + juce::String (13) + "." + "00" + " or later.";
}
} // namespace

DeviceConnectionFlow::DeviceConnectionFlow (TavrinCommunicator& communicatorToUse, Host& hostToUse)
    : communicator (communicatorToUse), host (hostToUse)
{
}

// Choosing, connecting, disconnecting --------------------------------------------

void DeviceConnectionFlow::selectDevice (int model)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (model == noDeviceModel)
        return disconnectDevice();

    // Whatever link is up goes first: the new unit's ports are opened once it is down.
    if (communicator.getConnectedModel() == noDeviceModel && ! communicator.isDeviceConnected())
        return connectToDevice (model);
    pendingSwitch = true;
    pendingModel = model;
    disconnectDevice();
}

void DeviceConnectionFlow::connectToDevice (int model)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    forgetUnseenLink();
    setDeviceLabelText (getDeviceModelName (model));
    host.resetScratchpadChoices();

    communicator.setRequestedModel (static_cast<juce::uint8> (model));
    if (host.openMidiPortsForModel (model))
        return;
    communicator.setRequestedModel (noDeviceModel);
    host.showAlert (juce::MessageBoxIconType::WarningIcon, errorTitle, notFoundText);
}

void DeviceConnectionFlow::disconnectDevice()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    communicator.setRequestedModel (noDeviceModel);
    if (communicator.isBusy())
    {
        disconnectPending = true;
        host.showAlert (juce::MessageBoxIconType::InfoIcon, {}, disconnectLaterText);
        return;
    }
    communicator.startAppDisconnect();
}

void DeviceConnectionFlow::closeDeviceLink()
{
    communicator.disconnectDevice();
}

// The link's state and the engine's events ---------------------------------------

void DeviceConnectionFlow::connectionStateChanged (bool connected)
{
    const int requestedModel = communicator.getRequestedModel();
    showConnectionStatus (connected);
    if (connected != lastConnected)
    {
        lastConnected = connected;
        showLinkChanged();
        if (connected && requestedModel != noDeviceModel)
            communicator.startQueryDevice();
        else if (! connected)
            reportLinkDown (requestedModel);
    }
    if (! connected && pendingSwitch)
        runPendingSwitch();
}

void DeviceConnectionFlow::showLinkChanged()
{
    // The scratch pads are those of the unit linked when the menu is next shown.
    forgetScratchpadMenu();
    host.linkChanged();
}

void DeviceConnectionFlow::reportLinkDown (int requestedModel)
{
    host.linkDown();
    setDeviceLabelText (connectToText);
    disconnectPending = false;
    if (requestedModel == noDeviceModel)
        return;

    // The unit went away without the user asking. A quit waiting for its mute
    // goes on without it, and says nothing about it.
    if (host.getQuitState() != QuitSequence::State::waitingForMute)
        communicator.notifyConnectionLost();
    communicator.disconnectDevice();
}

void DeviceConnectionFlow::forgetUnseenLink()
{
    // The window's tick looks at the link every 10 ms. A link let go and a new
    // one opened between two ticks would look to it like one link that never
    // went down, and the new unit would never be asked what it is.
    if (! lastConnected)
        return;
    lastConnected = false;
    forgetScratchpadMenu();
    reportLinkDown (noDeviceModel);
}

void DeviceConnectionFlow::runPendingSwitch()
{
    // The old link is down once no transaction still talks over it.
    if (communicator.isBusy())
        return;
    pendingSwitch = false;
    const auto model = std::exchange (pendingModel, (int) noDeviceModel);
    if (getConnectableModel (model).model == -1)
        return disconnectDevice();
    connectToDevice (model);
}

void DeviceConnectionFlow::handleCommunicatorEvent (CommEvent event)
{
    switch (event)
    {
        case commEventFailed:
            // A unit that could not be identified is let go; after any other
            // failure the link stays, so a later unplug is still reported.
            if (communicator.getTransaction (TransactionId::queryDevice).getResult() == TransactionResult::failed)
            {
                communicator.setRequestedModel (noDeviceModel);
                closeDeviceLink();
            }
            continueQuitAfterMute();
            break;
        case commEventConnectionLost:
            // A unit unplugged while the program quits is no news to the user.
            if (! isQuitting())
                host.showAlert (juce::MessageBoxIconType::WarningIcon, linkLostTitle, linkLostText);
            continueQuitAfterMute();
            break;
        case commEventQueryDeviceEnd:
            // No model requested: the user disconnected or switched meanwhile.
            if (communicator.getRequestedModel() != noDeviceModel && validateConnectedDevice())
            {
                communicator.startRefreshCabNames();
                // The Connect menu ticks the unit now known and offers Disconnect.
                showLinkChanged();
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

    if (disconnectPending && ! communicator.isBusy())
    {
        disconnectPending = false;
        communicator.startAppDisconnect();
    }
}

bool DeviceConnectionFlow::validateConnectedDevice()
{
    const int requestedModel = communicator.getRequestedModel();
    DeviceInfo info;
    const bool identified = communicator.getConnectedModel() != noDeviceModel && communicator.getDeviceInfo (info);
    const int reportedModel = identified ? (int) info.modelByte : 0;
    const auto firmwareMajor = identified ? info.majorVersion : 0;

    if (reportedModel != requestedModel)
    {
        disconnectDevice();
        host.showAlert (juce::MessageBoxIconType::WarningIcon, errorTitle, notFoundText);
        return false;
    }
    if (getDeviceCapabilities (reportedModel).refusesOldFirmware && firmwareMajor < minimumFirmwareMajor)
    {
        disconnectDevice();
        host.showAlert (juce::MessageBoxIconType::WarningIcon, incompatibleFirmwareTitle, incompatibleFirmwareText());
        return false;
    }
    return true;
}

// Quitting -----------------------------------------------------------------------

void DeviceConnectionFlow::muteDeviceForQuit()
{
    if (QuitSequence::needsMuteBeforeQuit (communicator.getConnectedModel()))
        communicator.startHardwareMute();
}

bool DeviceConnectionFlow::isQuitting()
{
    return host.getQuitState() != QuitSequence::State::normal;
}

void DeviceConnectionFlow::continueQuitAfterMute()
{
    // Only the mute's own end lets a waiting quit go on: a transfer that the
    // quit stopped fails before the mute has even reached the unit.
    if (communicator.getTransaction (TransactionId::hardwareMute).isActive())
        return;
    if (host.getQuitState() == QuitSequence::State::waitingForMute)
        host.continueQuit();
}

// Labels and popups --------------------------------------------------------------

juce::String DeviceConnectionFlow::getDeviceMenuText() const
{
    const int model = communicator.getConnectedModel();
    return model != noDeviceModel ? getDeviceModelName (model) : juce::String (connectToText);
}

void DeviceConnectionFlow::setLabels (juce::Label* device, juce::Label* status)
{
    deviceLabel = device;
    statusLabel = status;
    shownStatus.reset();
    showConnectionStatus (lastConnected);
}

void DeviceConnectionFlow::setDeviceLabelText (const juce::String& text)
{
    if (deviceLabel != nullptr)
        deviceLabel->setText (text, juce::dontSendNotification);
}

void DeviceConnectionFlow::setStatusLabelText (const juce::String& text)
{
    if (statusLabel != nullptr)
        statusLabel->setText (text, juce::dontSendNotification);
}

void DeviceConnectionFlow::showConnectionStatus (bool connected)
{
    // Written as the link changes, not on every tick.
    if (shownStatus == connected)
        return;
    shownStatus = connected;
    setStatusLabelText (connected ? connectedText : notConnectedText);
}

juce::PopupMenu& DeviceConnectionFlow::getDeviceMenu()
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

void DeviceConnectionFlow::showDeviceMenu (juce::Label* deviceLabelToUse, juce::Label* statusLabelToUse)
{
    auto& menu = getDeviceMenu();
    if (deviceLabelToUse == nullptr)
        return;

    juce::WeakReference<DeviceConnectionFlow> self (this);
    juce::Component::SafePointer<juce::Label> device (deviceLabelToUse), status (statusLabelToUse);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (deviceLabelToUse),
                        [self, device, status] (int model)
                        {
                            if (self == nullptr || model <= 0)
                                return;
                            self->setLabels (device, status);
                            // A unit already linked is let go first.
                            self->selectDevice (model);
                        });
}

int DeviceConnectionFlow::getScratchpadCount() const
{
    DeviceInfo info;
    const int identified = communicator.getConnectedModel();
    if (identified == noDeviceModel || ! communicator.getDeviceInfo (info))
        return getScratchPadCount (currentDeviceModel.load(), nullptr);
    return getScratchPadCount (identified, &info);
}

juce::PopupMenu& DeviceConnectionFlow::getScratchpadMenu()
{
    if (scratchpadPopup == nullptr)
    {
        scratchpadPopup = std::make_unique<juce::PopupMenu>();
        for (int n = 1; n <= getScratchpadCount(); ++n)
            scratchpadPopup->addItem (n, scratchpadItemText + juce::String (n));
    }
    return *scratchpadPopup;
}

void DeviceConnectionFlow::forgetScratchpadMenu()
{
    scratchpadPopup.reset();
}

void DeviceConnectionFlow::showScratchpadMenu (juce::Label* dropdown, juce::Component* requester)
{
    if (dropdown == nullptr)
        return;
    juce::WeakReference<DeviceConnectionFlow> self (this);
    juce::Component::SafePointer<juce::Label> label (dropdown);
    juce::Component::SafePointer<juce::Component> asker (requester);
    getScratchpadMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (dropdown),
                                       [self, label, asker] (int itemId)
                                       {
                                           if (self != nullptr && label != nullptr)
                                               self->scratchpadChosen (itemId, label, asker);
                                       });
}

void DeviceConnectionFlow::scratchpadChosen (int itemId, juce::Label* dropdown, juce::Component* requester)
{
    if (itemId <= 0)
        return;
    host.scratchpadChosen (requester, itemId - 1);
    if (dropdown != nullptr)
        dropdown->setText (scratchpadItemText + juce::String (itemId), juce::dontSendNotification);
}
