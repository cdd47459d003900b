#include "app/content/ToolPanelSet.h"

#include "app/ground/DialogLaunch.h"

ToolPanelSet::ToolPanelSet (ToolFactories toolsToInstall, const Parts& partsToUse, const Hosts& hostsToUse, juce::ChangeListener& listener)
    : factories (std::move (toolsToInstall)), parts (partsToUse), hosts (hostsToUse), easySetupListener (listener)
{
    for (auto& [kind, factory] : factories.windowTools)
        tools[kind].factory = std::move (factory);
    factories.windowTools.clear();
    // Set after the loop, so this factory replaces a capture entry among the window tools.
    if (factories.capture)
        tools[ToolKind::capture].factory = [this] (const WindowToolParts&) -> std::unique_ptr<ToolPanel>
        {
            auto panel = factories.capture ({ parts.basics, parts.unit, parts.capture }, hosts.capture, captureBackground);
            // A plain pointer for calls particular to the capture panel; its row in tools owns it.
            capture = panel.get();
            return panel;
        };
    browser = factories.browser ? factories.browser (sendingParts(), hosts.browser) : std::make_unique<AbsentBrowser>();
    if (factories.cabPicker)
        cabPicker = factories.cabPicker (sendingParts());
    else
        cabPicker = std::make_unique<AbsentCabPicker>();
}

ToolPanelSet::~ToolPanelSet()
{
    // Done while the panels still exist, since the members are destroyed after this body. A tool
    // that was never made has no panel and is passed over.
    for (auto& [kind, tool] : tools)
        if (tool.panel != nullptr && tool.panel->getComponent().isShowing())
            tool.panel->stopWorker (toolWorkerStopTimeoutMs);
}

void ToolPanelSet::placeBrowser (juce::Component& contentToUse, const juce::Image& background, juce::Point<int> position)
{
    content = &contentToUse;
    browser->initialise (background);
    browser->loadSkin();
    // The background gives the size: a 400 by 300 image at (20, 50) gives the bounds 20, 50, 400,
    // 300.
    browser->getComponent().setBounds (juce::Rectangle<int> (background.getWidth(), background.getHeight()).withPosition (position));
    content->addChildComponent (browser->getComponent());
}

CabPickerPanel& ToolPanelSet::getCabPicker()
{
    if (content == nullptr)
        return *cabPicker;
    if (! cabListBuilt)
    {
        // Set before the build, so a call made from within createContent does not build the list
        // twice.
        cabListBuilt = true;
        cabPicker->createContent();
    }
    if (auto& list = cabPicker->getComponent(); list.getParentComponent() != content)
        content->addChildComponent (list);
    return *cabPicker;
}

EasySetupPanel* ToolPanelSet::easySetupToShow()
{
    if (factories.easySetup == nullptr || content == nullptr)
        return nullptr;
    if (easySetup == nullptr)
    {
        easySetup = factories.easySetup (parts.basics);
        // Added once, when the panel is made, so later showings do not register it again.
        easySetup->addChangeListener (&easySetupListener);
    }
    if (auto& panel = easySetup->getComponent(); panel.getParentComponent() != content)
        content->addChildComponent (panel);
    return easySetup.get();
}

std::unique_ptr<MetadataEditorPanel> ToolPanelSet::createMetadataEditor()
{
    // Nothing is kept: each call makes a new editor, which the caller owns.
    return factories.metadataEditor ? factories.metadataEditor (parts.basics) : nullptr;
}

void ToolPanelSet::searchForMissingFiles (juce::StringArray& paths, std::function<void()> done)
{
    if (factories.missingIRSearch)
        factories.missingIRSearch (parts.basics, paths, std::move (done));
    else
        done();
}

bool ToolPanelSet::hasTool (ToolKind kind) const
{
    // A lookup with find adds no empty row for an unknown kind.
    const auto row = tools.find (kind);
    return row != tools.end() && (row->second.panel != nullptr || row->second.factory != nullptr);
}

ToolPanel* ToolPanelSet::makeTool (ToolKind kind)
{
    const auto row = tools.find (kind);
    if (row == tools.end())
        return nullptr;
    auto& tool = row->second;
    // A factory that returns null is tried again at the next call.
    if (tool.panel == nullptr && tool.factory != nullptr)
        tool.panel = tool.factory ({ parts.basics, parts.unit });
    return tool.panel.get();
}

void ToolPanelSet::openTool (ToolKind kind, const juce::String& title)
{
    auto* panel = makeTool (kind);
    if (panel == nullptr)
        return;

    // The panel is reused between openings, so the last run's progress is cleared first.
    panel->resetProgress();
    // A run left going when the window closes ends with it. The panel's
    // component goes with the panel, which may go first at the program's end.
    launchToolWindow (title, panel->getComponent(), content != nullptr ? content->getParentComponent() : nullptr, [panel, shown = juce::Component::SafePointer<juce::Component> (&panel->getComponent())]
                      {
                          if (shown != nullptr)
                              panel->stopWorker (toolWorkerStopTimeoutMs); });
}
