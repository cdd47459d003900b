#pragma once

#include "app/content/CommandRelay.h"
#include "app/content/ToolLinks.h"
#include "app/contracts/MixerPanels.h"
#include "app/contracts/SelectorHost.h"
#include "app/export/SaveExportDialog.h"
#include "app/mixer/SelectMixArea.h"
#include "app/mixer/SlotEditor.h"

class ToolPanelSet;

/** How the Select & Mix panels' requests reach the program's objects: one
    small link per host, each holding just what its host's requests go to. The
    program owns the objects and the links; the objects outlive the links, and
    the links the panels. Message thread only. */

/** The slots' tools come from the tool panel set. */
class SelectorLink : public SelectorHost
{
public:
    explicit SelectorLink (ToolPanelSet& toolsToUse) : tools (toolsToUse) {}

    CabPickerPanel& getCabPicker() override;
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor() override;

private:
    ToolPanelSet& tools;
};

/** The scratch-pad menu is the device connection flow's, the cab picker
    the tool panel set's. */
class SaveExportLink : public SaveExportDialog::Host
{
public:
    SaveExportLink (DeviceConnectionFlow& connectionToUse, ToolPanelSet& toolsToUse) : connection (connectionToUse), tools (toolsToUse) {}

    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override;
    CabPickerPanel& getCabPicker() override;

private:
    DeviceConnectionFlow& connection;
    ToolPanelSet& tools;
};

/** The slot editor's requests: the drawers the Select & Mix area keeps. */
class SelectMixLink : public SlotEditor::Host
{
public:
    explicit SelectMixLink (SelectMixArea& areaToUse) : area (areaToUse) {}

    bool isSlotToolsOpen (int slot) const override { return area.isSlotToolsOpen (slot); }
    void showSlotTools (int slot, bool open) override { area.showSlotTools (slot, open); }
    void showAllDrawersClosed() override { area.showAllDrawersClosed(); }

private:
    SelectMixArea& area;
};
