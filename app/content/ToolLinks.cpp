/*
 * Forwards the requests of the browser and the capture panel to the objects that serve them. The
 * links hold references and no state of their own, so each answer is the target's current one, and
 * a target must be constructed before the first call that reaches it.
 */
#include "app/content/ToolLinks.h"

#include "app/connection/CabEasySetup.h"
#include "app/connection/DeviceConnectionFlow.h"
#include "app/content/ToolPanelSet.h"
#include "app/mixer/SelectMixArea.h"

void BrowserLink::showScratchpadMenu (juce::Label* dropdown, juce::Component* requester)
{
    parts.connection.showScratchpadMenu (dropdown, requester);
}

void BrowserLink::readCabBlockSetup()
{
    parts.easySetup.readCabBlockSetup();
}

void BrowserLink::showCabEasySetup()
{
    // Without a factory or placed content there is no panel, and the request does nothing. The
    // scratch-pad count is read afresh each time.
    if (auto* panel = parts.tools.easySetupToShow())
        parts.easySetup.show (*panel, parts.connection.getScratchpadCount());
}

bool BrowserLink::shouldShowEasySetup() const
{
    return parts.easySetup.shouldShow();
}

void BrowserLink::showMixerView (bool showMixer)
{
    parts.selectMix.showMixerView (showMixer);
}

void CaptureLink::showLinkIn (juce::Label* deviceLabel, juce::Label* statusLabel)
{
    connection.setLabels (deviceLabel, statusLabel);
}

juce::String CaptureLink::getDeviceMenuText()
{
    return connection.getDeviceMenuText();
}

void CaptureLink::showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel)
{
    connection.showDeviceMenu (deviceLabel, statusLabel);
}
