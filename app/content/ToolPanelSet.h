#pragma once

#include "app/contracts/ToolPanels.h"

/** The tools the program's entry installed, each panel made once from its
    factory and kept to the program's end: the browser and the cab picker
    with the set (without a factory, a stand-in: a browser view that is never
    offered, a picker that never shows), the browser placed where the
    content's skin says and the cab picker's list when a send first shows it,
    the easy setup on the content when it is first to show, and the tools a
    command opens (a table, one row per kind, capture's among them) when
    their command first opens them. A tool without a factory is never made,
    and its command stays off.

    Every tool is made with the parts its kind reads, taken from those this
    set is given, and the host of its kind; the set itself reaches nothing
    of the program but the component the content places the hidden panels
    on (the browser, the cab picker, the easy setup), whose window the tool
    windows are centred on, and the listener that hears the easy setup's
    outcome. Message thread only. */
class ToolPanelSet
{
public:
    static constexpr int toolWorkerStopTimeoutMs = 5000;

    /** What the tools read; each kind is given only its share: the basics
        alone to the easy setup, the metadata editors and the missing-IR
        search, the activity and the mix to the browser and the cab picker,
        the capture's commands to the capture panel. */
    struct Parts
    {
        ToolBasics basics;
        UnitRequests& unit;
        DeviceActivity& activity;
        MixOutput& mix;
        CaptureRequests& capture;
    };

    /** What the tools that ask anything of the program ask it through. */
    struct Hosts
    {
        BrowserHost& browser;
        CaptureHost& capture;
    };

    ToolPanelSet (ToolFactories factories, const Parts& parts, const Hosts& hosts, juce::ChangeListener& easySetupListener);
    /** A tool's window still open at the program's end closes with it: its
        run is stopped as a closing window stops it. */
    ~ToolPanelSet();

    /** The browser on the content, hidden until the browser view is chosen,
        at the position with its background's size, its widgets built from the skin. */
    void placeBrowser (juce::Component& content, const juce::Image& background, juce::Point<int> position);
    /** The capture panel's background, for the panel made later. */
    void setCaptureBackground (const juce::Image& background) { captureBackground = background; }
    /** The content the hidden panels go on when they are first to show. */
    void setContent (juce::Component& contentToUse) { content = &contentToUse; }
    /** The content the hidden panels are on goes: the tool windows are
        centred on no window until another content places them. */
    void leaveContent() { content = nullptr; }

    BrowserPanel& getBrowser() const { return *browser; }
    /** The browser was installed: its view is offered. */
    bool hasBrowser() const { return factories.browser != nullptr; }
    /** The cab picker. At the first call with a content that places the
        hidden panels, its list is built from the skin and put over the
        whole content, hidden until the picker shows it. */
    CabPickerPanel& getCabPicker();
    /** The capture panel once its command has first opened it, else null. */
    CapturePanel* getCapture() const { return capture; }
    /** The easy setup once made, else null. */
    EasySetupPanel* getEasySetup() const { return easySetup.get(); }
    /** The easy setup, made at the first call and kept, hidden on the
        content that places the hidden panels; null without its factory or
        such a content. */
    EasySetupPanel* easySetupToShow();

    /** A metadata editor for one slot; null until the editor is installed. */
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor();

    /** Runs the missing-IR search over the paths when it is installed, then done. */
    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done);

    /** True when the tool's panel exists or its factory is installed. */
    bool hasTool (ToolKind kind) const;

    /** The tool's panel, made now unless its command has opened it before;
        null without its factory. */
    ToolPanel* makeTool (ToolKind kind);

    /** Shows the tool's panel in a modal window with the given title, creating
        the panel on first use, and returns at once; when the window closes,
        the panel's worker is stopped. */
    void openTool (ToolKind kind, const juce::String& title);

private:
    /** A tool a command opens: how it is made and, once made, its panel. Most
        are made when their command first opens them, since JUCE's text boxes
        run timers that wake an idle program from the moment they exist. */
    struct Tool
    {
        ToolFactories::Factory<ToolPanel, const WindowToolParts&> factory;
        std::unique_ptr<ToolPanel> panel;
    };

    SendingToolParts sendingParts() const { return { parts.basics, parts.unit, parts.activity, parts.mix }; }

    ToolFactories factories;
    Parts parts;
    Hosts hosts;
    juce::ChangeListener& easySetupListener;
    // The component the hidden panels are on; null until the content places them.
    juce::Component* content = nullptr;

    juce::Image captureBackground;
    std::unique_ptr<BrowserPanel> browser;
    std::unique_ptr<CabPickerPanel> cabPicker;
    bool cabListBuilt = false;
    std::unique_ptr<EasySetupPanel> easySetup;
    std::map<ToolKind, Tool> tools;
    // The capture tool's panel, in its row once made.
    CapturePanel* capture = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolPanelSet)
};
