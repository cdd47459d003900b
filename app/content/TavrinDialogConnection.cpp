/*
 * Joins the device connection flow to the dialog in both directions. The flow calls a small Host
 * object that forwards to the dialog's menus, live mode and scratchpad panels, while the dialog
 * passes link changes and the capture panel's labels to the flow.
 */
#include "app/content/TavrinDialog.h"

namespace
{
/** The connection flow's view of the main content component. */
class ConnectionBridge : public DeviceConnectionFlow::Host
{
public:
    // The bridge keeps a plain reference, so the dialog must outlive it.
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
        // An index reaches only the panel that asked for it; the other keeps its own choice, and
        // an unknown requester changes nothing.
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

std::unique_ptr<DeviceConnectionFlow::Host> TavrinDialog::createConnectionHost()
{
    return std::make_unique<ConnectionBridge> (*this);
}

void TavrinDialog::connectionStateChanged (bool connected)
{
    // deviceActivity and connection must exist before this is called; only the capture panel may
    // be absent.
    deviceActivity->updateLink (connected);
    if (auto* capture = toolPanels.getCapture())
        capture->updateConnectedDevice();
    connection->connectionStateChanged (connected);
}

void TavrinDialog::adoptCaptureLabels()
{
    if (auto* capture = toolPanels.getCapture())
        connection->setLabels (capture->getDeviceLabel(), capture->getStatusLabel());
}
