#pragma once

#include "app/content/CommandRelay.h"
#include "app/contracts/ToolHosts.h"

class CabEasySetup;
class DeviceConnectionFlow;
class SelectMixArea;
class ToolPanelSet;

/** How the tools reach the main content component's objects: one small link
    per kind of tool, each holding just what its host offers. The objects
    outlive the links, and the links the tools made with them. Message thread
    only. */

/** A tool's basics: the content's preferences and skin. */
class ToolBasicsLink : public virtual ToolHost
{
public:
    ToolBasicsLink (AppPreferences& preferencesToUse, SkinManager& skinToUse) : preferences (preferencesToUse), skin (skinToUse) {}

    AppPreferences* getPreferences() override { return &preferences; }
    SkinManager* getSkinManager() override { return &skin; }

private:
    AppPreferences& preferences;
    SkinManager& skin;
};

class WindowToolLink : public WindowToolHost,
                       public ToolBasicsLink
{
public:
    WindowToolLink (const ToolBasicsLink& basics, UnitRequests& unitToUse) : ToolBasicsLink (basics), unit (unitToUse) {}

    UnitRequests* getUnit() override { return &unit; }

private:
    UnitRequests& unit;
};

/** The browser's requests go to the device connection flow (the scratch-pad
    menu), the easy setup and its panel, and the Select & Mix area (the view). */
class BrowserLink : public BrowserHost,
                    public ToolBasicsLink
{
public:
    struct Parts
    {
        UnitRequests& unit;
        DeviceActivity& activity;
        MixOutput& mix;
        DeviceConnectionFlow& connection;
        CabEasySetup& easySetup;
        ToolPanelSet& tools;
        SelectMixArea& selectMix;
    };

    BrowserLink (const ToolBasicsLink& basics, const Parts& partsToUse) : ToolBasicsLink (basics), parts (partsToUse) {}

    UnitRequests* getUnit() override { return &parts.unit; }
    DeviceActivity* getDeviceActivity() override { return &parts.activity; }
    MixOutput* getMixOutput() override { return &parts.mix; }
    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override;
    void readCabBlockSetup() override;
    void showCabEasySetup() override;
    bool shouldShowEasySetup() const override;
    void showMixerView (bool showMixer) override;

private:
    Parts parts;
};

class CabPickerLink : public CabPickerHost,
                      public ToolBasicsLink
{
public:
    CabPickerLink (const ToolBasicsLink& basics, UnitRequests& unitToUse, DeviceActivity& activityToUse, MixOutput& mixToUse, CommandRelay& commandsToUse)
        : ToolBasicsLink (basics), unit (unitToUse), activity (activityToUse), mix (mixToUse), commands (commandsToUse)
    {
    }

    UnitRequests* getUnit() override { return &unit; }
    DeviceActivity* getDeviceActivity() override { return &activity; }
    MixOutput* getMixOutput() override { return &mix; }
    void invokeCommand (int commandId) override { commands.invokeCommand (commandId); }

private:
    UnitRequests& unit;
    DeviceActivity& activity;
    MixOutput& mix;
    CommandRelay& commands;
};

/** The capture panel's device menu is the device connection flow's. */
class CaptureLink : public CaptureHost,
                    public ToolBasicsLink
{
public:
    CaptureLink (const ToolBasicsLink& basics, UnitRequests& unitToUse, CaptureRequests& captureToUse, CommandRelay& commandsToUse, DeviceConnectionFlow& connectionToUse)
        : ToolBasicsLink (basics), unit (unitToUse), capture (captureToUse), commands (commandsToUse), connection (connectionToUse)
    {
    }

    UnitRequests* getUnit() override { return &unit; }
    CaptureRequests* getCaptureRequests() override { return &capture; }
    void invokeCommand (int commandId) override { commands.invokeCommand (commandId); }
    juce::String getDeviceMenuText() override;
    void showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel) override;

private:
    UnitRequests& unit;
    CaptureRequests& capture;
    CommandRelay& commands;
    DeviceConnectionFlow& connection;
};
