// The main content component's panels and tools: each made in one place, from
// its skin widget or, for the tools, from the factory the program installed.

#include "app/content/TavrinDialog.h"

#include "app/export/SaveExportDialog.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"
#include "app/shell/DialogLaunch.h"

#include "widgets/list/ScrollableListCell.h"
#include "widgets/skin/SkinValues.h"

bool TavrinDialog::readPanel (const juce::String& name, const juce::XmlElement& widget)
{
    const std::pair<const char*, void (TavrinDialog::*) (const juce::XmlElement&)> panels[] = {
        { "SelectorBox", &TavrinDialog::createSelectorBox },
        { "MixerBox", &TavrinDialog::createMixerBox },
        { "BrowserBox", &TavrinDialog::createBrowserBox },
        { "SaveExportBox", &TavrinDialog::createSaveExportBox },
        { "IRCaptureBackground", &TavrinDialog::readCaptureBackground },
    };
    for (auto& [widgetName, create] : panels)
        if (name == widgetName)
        {
            (this->*create) (widget);
            return true;
        }
    return false;
}

void TavrinDialog::createSelectorBox (const juce::XmlElement& widget)
{
    auto panel = std::make_unique<SelectDialog> (this, *slotEditor);
    panel->initialise();
    auto& selector = *panel;
    setSelectDialog (std::move (panel), getSkinPosition (widget));
    selector.loadSkin();
}

namespace
{
/** The save-and-export panel's view of the main content component. */
class SaveExportBridge : public SaveExportHost
{
public:
    explicit SaveExportBridge (TavrinDialog& ownerToUse) : owner (ownerToUse) {}

    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override { owner.showScratchpadMenu (dropdown, requester); }
    CabPickerPanel* getCabPicker() override { return owner.getCabPicker(); }

private:
    TavrinDialog& owner;
};
} // namespace

void TavrinDialog::createSaveExportBox (const juce::XmlElement& widget)
{
    const auto image = skinManager->readImage (widget, "icon");
    saveExportHost = std::make_unique<SaveExportBridge> (*this);
    auto panel = std::make_unique<SaveExportDialog> (*this, *saveExportHost, *slotEditor);
    panel->initialise (image);
    panel->loadSkin();
    setSaveExportDialog (std::move (panel), { getSkinInt (widget, "positionX"), getSkinInt (widget, "positionY"), image.getWidth(), image.getHeight() });
}

void TavrinDialog::createMixerBox (const juce::XmlElement& widget)
{
    auto mixer = std::make_unique<MixDialog> (*this, *slotEditor);
    mixer->setAnimationTime (selectMix.getAnimationTime());
    setMixDialog (std::move (mixer), { getSkinInt (widget, "positionX"), getSkinInt (widget, "positionY"), getSkinInt (widget, "width"), getSkinInt (widget, "height") });
}

void TavrinDialog::loadPanelSkins()
{
    if (mixDialog != nullptr)
    {
        mixDialog->loadSkin();
        mixDialog->setSingleSoloMode (slotEditor->isSingleSoloMode());
    }
}

void TavrinDialog::refreshPanels()
{
    if (mixDialog != nullptr)
        mixDialog->refreshFromSession (session.get());
}

void TavrinDialog::createBrowserBox (const juce::XmlElement& widget)
{
    if (! tools.browser)
        return;

    const auto image = skinManager->readImage (widget, "icon");
    browser = tools.browser (*this);
    browser->initialise (image);
    browser->loadSkin();
    // Hidden until the browser view is chosen.
    browser->getComponent().setBounds (getSkinInt (widget, "positionX"), getSkinInt (widget, "positionY"), image.getWidth(), image.getHeight());
    addChildComponent (browser->getComponent());
}

void TavrinDialog::readCaptureBackground (const juce::XmlElement& widget)
{
    captureBackground = skinManager->readImage (widget, "icon");
}

void TavrinDialog::createCabPicker()
{
    if (! tools.cabPicker)
        return;
    cabPicker = tools.cabPicker (*this);
    cabPicker->createContent();
    // The list covers the whole content and stays hidden until a send asks for it.
    addChildComponent (cabPicker->getComponent());
}

std::unique_ptr<MetadataEditorPanel> TavrinDialog::createMetadataEditor()
{
    return tools.metadataEditor ? tools.metadataEditor (*this) : nullptr;
}

juce::StringArray TavrinDialog::getBrowserSelection()
{
    // A browser cell's tooltip is its entry's full path.
    juce::StringArray paths;
    if (browser == nullptr)
        return paths;
    juce::Array<ScrollableListCell*> cells;
    browser->getSelectedItems (cells);
    for (auto* cell : cells)
        paths.add (cell->getTooltip());
    return paths;
}

void TavrinDialog::createToolPanels()
{
    if (tools.capture)
        capture = tools.capture (*this, captureBackground);
    if (tools.easySetup)
    {
        easySetup = tools.easySetup (*this);
        addChildComponent (easySetup->getComponent());
        easySetup->addChangeListener (this);
    }
}

// Tool windows -----------------------------------------------------------------

TavrinDialog::FirstUseTool TavrinDialog::firstUseTool (ToolKind kind)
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

ToolPanel* TavrinDialog::findTool (ToolKind kind) const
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

void TavrinDialog::searchForMissingFiles (juce::StringArray& paths, std::function<void()> done)
{
    if (tools.missingIRSearch)
        tools.missingIRSearch (*this, paths, std::move (done));
    else
        done();
}

bool TavrinDialog::hasTool (ToolKind kind)
{
    if (findTool (kind) != nullptr)
        return true;
    if (kind == ToolKind::searchPaths)
        return tools.searchPaths != nullptr;
    const auto tool = firstUseTool (kind);
    return tool.factory != nullptr && *tool.factory != nullptr;
}

void TavrinDialog::makeToolOnFirstUse (ToolKind kind)
{
    if (findTool (kind) != nullptr)
        return;
    if (kind == ToolKind::searchPaths && tools.searchPaths)
    {
        searchPaths = tools.searchPaths (*this);
        searchPaths->loadPaths();
    }
    else if (auto tool = firstUseTool (kind); tool.panel != nullptr && *tool.factory != nullptr)
        *tool.panel = (*tool.factory) (*this);
}

void TavrinDialog::openTool (ToolKind kind, const juce::String& title)
{
    makeToolOnFirstUse (kind);
    auto* panel = findTool (kind);
    if (panel == nullptr)
        return;

    panel->resetProgress();
    runToolWindow (title, panel->getComponent(), getParentComponent());

    // A run left going when the window closes ends with it.
    panel->stopWorker (toolWorkerStopTimeoutMs);
}
