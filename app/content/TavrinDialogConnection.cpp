#include "app/content/TavrinDialog.h"

#include "device/protocol/DeviceModel.h"

namespace
{
// The effect blocks of an older unit's preset that hold its two cabs.
constexpr int cabBlockIds[] = { 108, 109 };

/** The connection flow's view of the main content component. */
class ConnectionBridge : public DeviceConnectionFlow::Host
{
public:
    explicit ConnectionBridge (TavrinDialog& ownerToUse) : owner (ownerToUse) {}

    void linkChanged() override { owner.refreshMenus(); }
    void linkDown() override { owner.stopLiveMode(); }

    void resetScratchpadChoices() override
    {
        if (auto* browser = owner.getBrowseDialog())
            browser->setAuditionScratchpad (0);
        if (auto* saveExport = owner.getSaveExportDialog())
            saveExport->setScratchpadIndex (0);
    }

    void scratchpadChosen (juce::Component* requester, int index) override
    {
        auto* browser = owner.getBrowseDialog();
        if (owner.getProcessing() != nullptr && browser != nullptr && requester == &browser->getComponent())
            browser->setAuditionScratchpad (index);
        if (auto* saveExport = owner.getSaveExportDialog(); saveExport != nullptr && requester == saveExport)
            saveExport->setScratchpadIndex (index);
    }

    void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) override
    {
        juce::AlertWindow::showMessageBoxAsync (icon, title, text, "OK");
    }

private:
    TavrinDialog& owner;
};
} // namespace

void TavrinDialog::createConnectionFlow()
{
    connectionHost = std::make_unique<ConnectionBridge> (*this);
    connection = std::make_unique<DeviceConnectionFlow> (*communicator, *connectionHost);
}

void TavrinDialog::connectionStateChanged (bool connected)
{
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
    connection->connectionStateChanged (connected);
}

void TavrinDialog::adoptCaptureLabels()
{
    if (capture != nullptr)
        connection->setLabels (capture->getDeviceLabel(), capture->getStatusLabel());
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
    easySetup->showWithInfo (easySetupInfo, connection->getScratchpadCount());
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
