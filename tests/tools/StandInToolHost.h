#pragma once

#include "app/contracts/ToolPanels.h"
#include "ir/engine/TavrinProcessing.h"
#include "tests/app/PanelRigParts.h"

#include <gtest/gtest.h>

#include <memory>

/** The program as a tool reaches it in a test: the program's own skin, a set
    of preferences that is never written and, when the test links them, the
    mix engine and the transaction engine, with the device activity that
    follows it (told of the link only when the test says). A test that links
    neither gets an engine with no unit and a mix engine that never runs. It
    gives every kind of tool its parts and stands in for the host of every
    kind, and for the commands. What the tool asks of the program is kept in
    `calls`, in order ("command 1234", "readCabBlockSetup", ...). */
class StandInToolHost : public BrowserHost,
                        public CaptureHost,
                        public CommCommandSink
{
public:
    StandInToolHost() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }

    /** Links the transaction engine, which must outlive this host. */
    void useEngine (TavrinCommunicator& engine)
    {
        communicator = &engine;
        activity = std::make_unique<DeviceActivity> (engine);
    }

    ToolBasics basics() { return { preferences, skin, *this }; }
    WindowToolParts windowTools() { return { basics(), engine() }; }
    SendingToolParts sendingTools() { return { basics(), engine(), deviceActivity(), mix() }; }
    CaptureParts captureParts() { return { basics(), engine(), engine() }; }

    /** The linked transaction engine, or one with no unit. */
    TavrinCommunicator& engine() { return communicator != nullptr ? *communicator : unlinked().communicator; }
    DeviceActivity& deviceActivity() { return activity != nullptr ? *activity : unlinked().activity; }
    /** The mix engine the test set, or one that never runs. */
    MixOutput& mix()
    {
        if (processing != nullptr)
            return *processing;
        if (idleMix == nullptr)
            idleMix = std::make_unique<TavrinProcessing>();
        return *idleMix;
    }

    void invokeCommand (int commandId) override { calls.add ("command " + juce::String (commandId)); }
    void showScratchpadMenu (juce::Label*, juce::Component*) override { calls.add ("showScratchpadMenu"); }
    void readCabBlockSetup() override { calls.add ("readCabBlockSetup"); }
    void showCabEasySetup() override { calls.add ("showCabEasySetup"); }
    bool shouldShowEasySetup() const override { return easySetupWanted; }
    void showMixerView (bool mixer) override { calls.add ("showMixerView " + juce::String ((int) mixer)); }
    void showLinkIn (juce::Label* device, juce::Label* status) override
    {
        linkLabels = device->getName() + " " + status->getName();
    }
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
    // The names of the labels a capture panel has the link's state shown in.
    juce::String linkLabels;
    bool easySetupWanted = false;

private:
    UnlinkedUnit& unlinked()
    {
        if (noUnit == nullptr)
            noUnit = std::make_unique<UnlinkedUnit>();
        return *noUnit;
    }

    TavrinCommunicator* communicator = nullptr;
    std::unique_ptr<DeviceActivity> activity;
    std::unique_ptr<UnlinkedUnit> noUnit;
    std::unique_ptr<TavrinProcessing> idleMix;
};
