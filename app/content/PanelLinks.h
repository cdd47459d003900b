#pragma once

#include "app/content/CommandRelay.h"
#include "app/content/ToolLinks.h"
#include "app/contracts/MixerPanels.h"
#include "app/contracts/MixerStripHost.h"
#include "app/contracts/SelectorHost.h"
#include "app/export/SaveExportDialog.h"
#include "app/mixer/SelectMixArea.h"
#include "app/mixer/SlotEditor.h"

class ToolPanelSet;

/** How the Select & Mix panels reach the main content component's objects:
    one small link per host, each holding just what its host offers. The
    objects outlive the links, and the links the panels. Message thread only. */

/** The slots' tools come from the tool panel set. */
class SelectorLink : public SelectorHost
{
public:
    SelectorLink (CommandRelay& commandsToUse, ToolPanelSet& toolsToUse) : commands (commandsToUse), tools (toolsToUse) {}

    void invokeCommand (int commandId) override { commands.invokeCommand (commandId); }
    CabPickerPanel* getCabPicker() override;
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor() override;

private:
    CommandRelay& commands;
    ToolPanelSet& tools;
};

class MixerStripLink : public MixerStripHost
{
public:
    explicit MixerStripLink (CommandRelay& commandsToUse) : commands (commandsToUse) {}

    void invokeCommand (int commandId) override { commands.invokeCommand (commandId); }

private:
    CommandRelay& commands;
};

/** The scratch-pad menu is the device connection flow's. */
class SaveExportLink : public SaveExportDialog::Host
{
public:
    explicit SaveExportLink (DeviceConnectionFlow& connectionToUse) : connection (connectionToUse) {}

    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override;

private:
    DeviceConnectionFlow& connection;
};

/** The slot editor's and the Select & Mix area's requests of the content:
    the browser from the tool panel set and the drawers the area keeps. */
class SelectMixLink : public SlotEditor::Host,
                      public SelectMixArea::Host
{
public:
    SelectMixLink (SelectMixArea& areaToUse, ToolPanelSet& toolsToUse) : area (areaToUse), tools (toolsToUse) {}

    bool isSlotToolsOpen (int slot) const override { return area.isSlotToolsOpen (slot); }
    void showSlotTools (int slot, bool open) override { area.showSlotTools (slot, open); }
    void showAllDrawersClosed() override { area.showAllDrawersClosed(); }

    juce::Component* getBrowserView() override;

private:
    SelectMixArea& area;
    ToolPanelSet& tools;
};
