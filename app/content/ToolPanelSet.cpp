#include "app/content/ToolPanelSet.h"

#include "app/ground/DialogLaunch.h"

ToolPanelSet::ToolPanelSet (ToolFactories factories, ToolHost& hostToUse, juce::Component& contentToUse)
    : tools (std::move (factories)), host (hostToUse), content (contentToUse)
{
}

void ToolPanelSet::createBrowser (const juce::Image& background, juce::Point<int> position)
{
    if (! tools.browser)
        return;

    browser = tools.browser (host);
    browser->initialise (background);
    browser->loadSkin();
    browser->getComponent().setBounds (juce::Rectangle<int> (background.getWidth(), background.getHeight()).withPosition (position));
    content.addChildComponent (browser->getComponent());
}

void ToolPanelSet::createCabPicker()
{
    if (! tools.cabPicker)
        return;
    cabPicker = tools.cabPicker (host);
    cabPicker->createContent();
    content.addChildComponent (cabPicker->getComponent());
}

void ToolPanelSet::createToolPanels (juce::ChangeListener& easySetupListener)
{
    if (tools.capture)
        capture = tools.capture (host, captureBackground);
    if (tools.easySetup)
    {
        easySetup = tools.easySetup (host);
        content.addChildComponent (easySetup->getComponent());
        easySetup->addChangeListener (&easySetupListener);
    }
}

std::unique_ptr<MetadataEditorPanel> ToolPanelSet::createMetadataEditor()
{
    return tools.metadataEditor ? tools.metadataEditor (host) : nullptr;
}

juce::Array<juce::File> ToolPanelSet::getBrowserSelection() const
{
    return browser != nullptr ? browser->getSelectedFiles() : juce::Array<juce::File>();
}

void ToolPanelSet::searchForMissingFiles (juce::StringArray& paths, std::function<void()> done)
{
    if (tools.missingIRSearch)
        tools.missingIRSearch (host, paths, std::move (done));
    else
        done();
}

ToolPanelSet::FirstUseTool ToolPanelSet::firstUseTool (ToolKind kind)
{
    switch (kind)
    {
        case ToolKind::wav2Syx:
            return { &wav2Syx, &tools.wav2Syx };
        case ToolKind::ir2Syx:
            return { &ir2Syx, &tools.ir2Syx };
        case ToolKind::phaseInvert:
            return { &phaseInvert, &tools.phaseInvert };
        case ToolKind::refIRBatch:
            return { &refIRBatch, &tools.refIRBatch };
        case ToolKind::rawSyx2IR:
            return { &rawSyx2IR, &tools.rawSyx2IR };
        case ToolKind::ir2RawData:
            return { &ir2RawData, &tools.ir2RawData };
        case ToolKind::rename:
            return { &rename, &tools.rename };
        case ToolKind::copyFileName:
            return { &copyFileName, &tools.copyFileName };
        case ToolKind::capture:
        case ToolKind::searchPaths:
            break;
    }
    return {};
}

ToolPanel* ToolPanelSet::findTool (ToolKind kind) const
{
    switch (kind)
    {
        case ToolKind::wav2Syx:
            return wav2Syx.get();
        case ToolKind::ir2Syx:
            return ir2Syx.get();
        case ToolKind::phaseInvert:
            return phaseInvert.get();
        case ToolKind::refIRBatch:
            return refIRBatch.get();
        case ToolKind::rawSyx2IR:
            return rawSyx2IR.get();
        case ToolKind::ir2RawData:
            return ir2RawData.get();
        case ToolKind::capture:
            return capture.get();
        case ToolKind::rename:
            return rename.get();
        case ToolKind::copyFileName:
            return copyFileName.get();
        case ToolKind::searchPaths:
            return searchPaths.get();
    }
    return nullptr;
}

bool ToolPanelSet::hasTool (ToolKind kind)
{
    if (findTool (kind) != nullptr)
        return true;
    if (kind == ToolKind::searchPaths)
        return tools.searchPaths != nullptr;
    const auto tool = firstUseTool (kind);
    return tool.factory != nullptr && *tool.factory != nullptr;
}

void ToolPanelSet::makeToolOnFirstUse (ToolKind kind)
{
    if (findTool (kind) != nullptr)
        return;
    if (kind == ToolKind::searchPaths && tools.searchPaths)
    {
        searchPaths = tools.searchPaths (host);
        searchPaths->loadPaths();
    }
    else if (auto tool = firstUseTool (kind); tool.panel != nullptr && *tool.factory != nullptr)
        *tool.panel = (*tool.factory) (host);
}

void ToolPanelSet::openTool (ToolKind kind, const juce::String& title)
{
    makeToolOnFirstUse (kind);
    auto* panel = findTool (kind);
    if (panel == nullptr)
        return;

    panel->resetProgress();
    runToolWindow (title, panel->getComponent(), content.getParentComponent());

    // A run left going when the window closes ends with it.
    panel->stopWorker (toolWorkerStopTimeoutMs);
}
