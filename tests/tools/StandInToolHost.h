#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/contracts/ToolPanels.h"
#include "app/ground/AppPreferences.h"
#include "ir/engine/TavrinProcessing.h"
#include "resources/EmbeddedSkin.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

#include <memory>

/** The program as a tool reaches it in a test: the program's own skin, a set
    of preferences that is never written and, when the test links them, the
    mix engine and the transaction engine, with the device activity that
    follows it (told of the link only when the test says). It stands in for
    the host of every kind of tool. What the tool asks of the main content
    component is kept in `calls`, in order ("command 1234",
    "readCabBlockSetup", ...). */
class StandInToolHost : public WindowToolHost,
                        public BrowserHost,
                        public CabPickerHost,
                        public CaptureHost
{
public:
    StandInToolHost() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }

    /** Links the transaction engine, which must outlive this host. */
    void useEngine (TavrinCommunicator& engine)
    {
        communicator = &engine;
        activity = std::make_unique<DeviceActivity> (engine);
    }

    AppPreferences* getPreferences() override { return &preferences; }
    SkinManager* getSkinManager() override { return &skin; }
    DeviceActivity* getDeviceActivity() override { return activity.get(); }
    UnitRequests* getUnit() override { return communicator; }
    CaptureRequests* getCaptureRequests() override { return communicator; }
    MixOutput* getMixOutput() override { return processing; }

    void invokeCommand (int commandId) override { calls.add ("command " + juce::String (commandId)); }
    void showScratchpadMenu (juce::Label*, juce::Component*) override { calls.add ("showScratchpadMenu"); }
    void readCabBlockSetup() override { calls.add ("readCabBlockSetup"); }
    void showCabEasySetup() override { calls.add ("showCabEasySetup"); }
    bool shouldShowEasySetup() const override { return easySetupWanted; }
    void showMixerView (bool mixer) override { calls.add ("showMixerView " + juce::String ((int) mixer)); }
    juce::String getDeviceMenuText() override { return deviceText; }
    void showDeviceMenu (juce::Label* device, juce::Label* status) override
    {
        calls.add ("device menu " + device->getName() + " " + status->getName());
    }

    SkinManager skin;
    AppPreferences preferences;
    TavrinProcessing* processing = nullptr;
    juce::StringArray calls;
    juce::String deviceText;
    bool easySetupWanted = false;

private:
    TavrinCommunicator* communicator = nullptr;
    std::unique_ptr<DeviceActivity> activity;
};
