#pragma once

#include "app/content/CommandRelay.h"
#include "app/contracts/ToolHosts.h"

class CabEasySetup;
class DeviceConnectionFlow;
class SelectMixArea;
class ToolPanelSet;

/** How the tools' requests reach the program's objects: one small link per
    kind of tool that asks anything, each holding just what its host's
    requests go to. The program owns the objects and the links; the objects
    outlive the links, and the links the tools made with them. Message thread
    only. */

/** The browser's requests go to the device connection flow (the scratch-pad
    menu), the easy setup and its panel, and the Select & Mix area (the view). */
class BrowserLink : public BrowserHost
{
public:
    struct Parts
    {
        DeviceConnectionFlow& connection;
        CabEasySetup& easySetup;
        ToolPanelSet& tools;
        SelectMixArea& selectMix;
    };

    explicit BrowserLink (const Parts& partsToUse) : parts (partsToUse) {}

    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override;
    void readCabBlockSetup() override;
    void showCabEasySetup() override;
    bool shouldShowEasySetup() const override;
    void showMixerView (bool showMixer) override;

private:
    Parts parts;
};

/** The capture panel's labels and device menu are the device connection flow's. */
class CaptureLink : public CaptureHost
{
public:
    explicit CaptureLink (DeviceConnectionFlow& connectionToUse) : connection (connectionToUse) {}

    void showLinkIn (juce::Label* deviceLabel, juce::Label* statusLabel) override;
    juce::String getDeviceMenuText() override;
    void showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel) override;

private:
    DeviceConnectionFlow& connection;
};
