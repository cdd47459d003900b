#pragma once

#include "app/contracts/ToolHosts.h"
#include "app/ground/ToolTable.h"
#include "device/transactions/CabEasySetupInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>

/** A tool's content, kept by the program's tool panel set from its creation
    to the program's end and shown in a modal window by the tool's command.
    Message thread only. */
class ToolPanel
{
public:
    virtual ~ToolPanel() = default;

    virtual juce::Component& getComponent() = 0;

    /** Called before each showing: a batch panel clears its progress and count. */
    virtual void resetProgress() {}

    /** Stops the panel's worker, if it runs, waiting at most the given time. */
    virtual void stopWorker (int /*timeoutMs*/) {}
};

/** The IR browser, shown in place of the selector and mixer. It follows the
    link and the transfers through the device activity it is made with. */
class BrowserPanel : public ToolPanel
{
public:
    virtual void initialise (const juce::Image& background) = 0;
    virtual void loadSkin() = 0;
    virtual void setAuditionScratchpad (int index) = 0;
};

/** Stands in for a browser the program's entry did not install: its view
    stays empty and is never offered. */
class AbsentBrowser : public BrowserPanel
{
public:
    juce::Component& getComponent() override { return view; }
    void initialise (const juce::Image&) override {}
    void loadSkin() override {}
    void setAuditionScratchpad (int) override {}

private:
    juce::Component view;
};

/** The pop-over that sends a slot's IR or the mix to a cab the unit names.
    Its list is offered while the unit's ports are open, as the device
    activity it is made with tells. */
class CabPickerPanel : public ToolPanel
{
public:
    /** Builds the list from the skin; the content then places it. */
    virtual void createContent() = 0;
    /** Offers the unit's cabs for a mixer slot's IR (slot -1: the mix), with
        the name the IR would take there. */
    virtual void show (int slot, const juce::String& name) = 0;
    /** Hides the list when it is shown; whether it was. */
    virtual bool hide() = 0;
};

/** Stands in for a cab picker the program's entry did not install: it never shows. */
class AbsentCabPicker : public CabPickerPanel
{
public:
    juce::Component& getComponent() override { return list; }
    void createContent() override {}
    void show (int, const juce::String&) override {}
    bool hide() override { return false; }

private:
    juce::Component list;
};

/** The cab easy-setup dialog; it reports its outcome as a result code and a
    change message. */
class EasySetupPanel : public ToolPanel,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int resultShown = 1;
    static constexpr int resultCancelled = 2;
    static constexpr int resultAccepted = 3;

    virtual int getResult() = 0;
    /** Shows the preset's cab locations with this many scratch pads to choose from. */
    virtual void showWithInfo (const CabEasySetupInfo& info, int scratchpadCount) = 0;
    /** The user's choices once accepted. */
    virtual CabEasySetupInfo getInfo() = 0;
};

/** The IR capture panel, told of the connected unit on every device tick.
    It hands the labels that show the unit and the link's state to its host
    as it is made. */
class CapturePanel : public ToolPanel
{
public:
    virtual void updateConnectedDevice() = 0;
    /** The label that shows the connected unit and opens the device popup. */
    virtual juce::Label* getDeviceLabel() = 0;
};

/** The metadata editor an IR slot opens in a modal window: the slot's 17
    metadata strings go in, and are read back after the change message that
    follows an accepted edit. */
class MetadataEditorPanel : public ToolPanel,
                            public juce::ChangeBroadcaster
{
public:
    static constexpr int numValues = 17;
    using Values = std::array<juce::String, numValues>;

    virtual void setValues (const Values& values) = 0;
    /** Fills the values the editor has a row for; the others stay as given. */
    virtual void getValues (Values& values) const = 0;
    virtual bool isAccepted() const = 0;
};

/** The tools the program's entry installs, each made with the parts its
    kind reads and, where it asks anything of the program, the host of its
    kind. Each stays null until its tool is built; the commands that open a
    tool without a factory stay disabled. */
struct ToolFactories
{
    template <typename Panel, typename... Takes>
    using Factory = std::function<std::unique_ptr<Panel> (Takes...)>;

    Factory<BrowserPanel, const SendingToolParts&, BrowserHost&> browser;
    Factory<CabPickerPanel, const SendingToolParts&> cabPicker;
    Factory<EasySetupPanel, const ToolBasics&> easySetup;
    /** Made with the background the skin names when its command first
        opens it, like the tools below. */
    Factory<CapturePanel, const CaptureParts&, CaptureHost&, const juce::Image&> capture;
    /** Each IR slot makes an editor of its own. */
    Factory<MetadataEditorPanel, const ToolBasics&> metadataEditor;
    /** Shows the missing-IR search over the paths, replacing each found in
        place, and calls the function once it ended or was cancelled. */
    std::function<void (const ToolBasics&, juce::StringArray& paths, std::function<void()> done)> missingIRSearch;
    /** The other tools a command opens, one row each, each made when its
        command first opens it. */
    std::map<ToolKind, Factory<ToolPanel, const WindowToolParts&>> windowTools;
};
