#pragma once

#include "app/ground/ToolPanels.h"

/** The tools the program's entry installed, each panel made once from its
    factory and kept to the program's end: the browser when the skin names its
    box, the cab picker, capture and easy setup once the skin is read, the
    tools with text boxes (the batch tools, rename, copy-file-name, search
    paths) when their command first opens them. A tool without a factory is
    never made, and its command stays off.

    Every tool is made with the host this set is given; the set itself reaches
    nothing of the program but the content component the hidden panels (the
    browser, the cab picker, the easy setup) are placed on, whose window the
    tool windows are centred on. Message thread only. */
class ToolPanelSet
{
public:
    static constexpr int toolWorkerStopTimeoutMs = 5000;

    ToolPanelSet (ToolFactories factories, ToolHost& host, juce::Component& content);

    /** The browser, hidden until the browser view is chosen, at the position
        with its background's size. */
    void createBrowser (const juce::Image& background, juce::Point<int> position);
    /** The capture panel's background, for the panel made later. */
    void setCaptureBackground (const juce::Image& background) { captureBackground = background; }
    /** The cab picker's list covers the whole content and stays hidden until a send asks for it. */
    void createCabPicker();
    /** The capture panel and the easy setup, made once the skin is read; the
        listener hears the easy setup's outcome. */
    void createToolPanels (juce::ChangeListener& easySetupListener);

    BrowserPanel* getBrowser() const { return browser.get(); }
    CabPickerPanel* getCabPicker() const { return cabPicker.get(); }
    CapturePanel* getCapture() const { return capture.get(); }
    EasySetupPanel* getEasySetup() const { return easySetup.get(); }

    /** A metadata editor for one slot; null until the editor is installed. */
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor();
    /** The files of the browser's selected entries, in list order. */
    juce::Array<juce::File> getBrowserSelection() const;

    /** Runs the missing-IR search over the paths when it is installed, then done. */
    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done);

    /** True when the tool's panel exists or its factory is installed. */
    bool hasTool (ToolKind kind);

    /** Shows the tool's panel in a modal window with the given title, creating
        the panel on first use; when the window closes, the panel's worker is
        stopped. */
    void openTool (ToolKind kind, const juce::String& title);

private:
    // A tool with text boxes, made when its command first opens it: JUCE's
    // text boxes run timers that wake an idle program from the moment they exist.
    struct FirstUseTool
    {
        std::unique_ptr<ToolPanel>* panel = nullptr;
        const ToolFactories::Factory<ToolPanel>* factory = nullptr;
    };
    FirstUseTool firstUseTool (ToolKind kind);
    ToolPanel* findTool (ToolKind kind) const;
    void makeToolOnFirstUse (ToolKind kind);

    ToolFactories tools;
    ToolHost& host;
    juce::Component& content;

    juce::Image captureBackground;
    std::unique_ptr<BrowserPanel> browser;
    std::unique_ptr<CabPickerPanel> cabPicker;
    std::unique_ptr<CapturePanel> capture;
    std::unique_ptr<ToolPanel> rename;
    std::unique_ptr<SearchPathsPanel> searchPaths;
    std::unique_ptr<ToolPanel> copyFileName;
    std::unique_ptr<EasySetupPanel> easySetup;
    std::unique_ptr<ToolPanel> wav2Syx, ir2Syx, phaseInvert, refIRBatch, rawSyx2IR, ir2RawData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolPanelSet)
};
