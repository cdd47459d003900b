#pragma once

#include "app/content/CommandRelay.h"
#include "app/content/ToolLinks.h"
#include "app/contracts/MixerPanels.h"
#include "app/contracts/MixerStripHost.h"
#include "app/contracts/SelectorHost.h"
#include "app/export/SaveExportDialog.h"
#include "app/mixer/SelectMixArea.h"
#include "app/mixer/SlotEditor.h"
#include "widgets/ZEBPaintedButton.h"

class ToolPanelSet;

/** How the Select & Mix panels reach the main content component's objects:
    one small link per host, each holding just what its host offers. The
    objects outlive the links, and the links the panels. Message thread only. */

/** The slots' tools come from the tool panel set. */
class SelectorLink : public SelectorHost,
                     public ToolBasicsLink
{
public:
    SelectorLink (const ToolBasicsLink& basics, CommandRelay& commandsToUse, ToolPanelSet& toolsToUse)
        : ToolBasicsLink (basics), commands (commandsToUse), tools (toolsToUse)
    {
    }

    void invokeCommand (int commandId) override { commands.invokeCommand (commandId); }
    CabPickerPanel* getCabPicker() override;
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor() override;
    juce::Array<juce::File> getBrowserSelection() override;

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
class SaveExportLink : public SaveExportDialog::Host,
                       public ToolBasicsLink
{
public:
    SaveExportLink (const ToolBasicsLink& basics, DeviceConnectionFlow& connectionToUse)
        : ToolBasicsLink (basics), connection (connectionToUse)
    {
    }

    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) override;

private:
    DeviceConnectionFlow& connection;
};

/** The Select & Mix panels and the buttons that switch between the mixer
    and the browser view, made by the content from the skin; each null until
    then. */
struct SelectMixWidgets
{
    std::unique_ptr<SelectorPanel> selector;
    std::unique_ptr<MixerPanel> mixer;
    std::unique_ptr<SaveExportPanel> saveExport;
    std::unique_ptr<ZEBPaintedButton> mixerButton, browserButton;
};

/** The slot editor's and the Select & Mix area's view of the content: the
    panels and view buttons, the browser from the tool panel set and the
    drawers the area keeps. */
class SelectMixLink : public SlotEditor::Host,
                      public SelectMixArea::Host
{
public:
    SelectMixLink (const SelectMixWidgets& widgetsToUse, SelectMixArea& areaToUse, ToolPanelSet& toolsToUse)
        : widgets (widgetsToUse), area (areaToUse), tools (toolsToUse)
    {
    }

    SelectorPanel* getSelectDialog() override { return widgets.selector.get(); }
    MixerPanel* getMixDialog() override { return widgets.mixer.get(); }
    SaveExportPanel* getSaveExportDialog() override { return widgets.saveExport.get(); }

    bool isSlotToolsOpen (int slot) const override { return area.isSlotToolsOpen (slot); }
    void showSlotTools (int slot, bool open) override { area.showSlotTools (slot, open); }
    void showAllDrawersClosed() override { area.showAllDrawersClosed(); }

    juce::Component* getBrowserView() override;
    ZEBPaintedButton* getMixerButton() override { return widgets.mixerButton.get(); }
    ZEBPaintedButton* getBrowserButton() override { return widgets.browserButton.get(); }

private:
    const SelectMixWidgets& widgets;
    SelectMixArea& area;
    ToolPanelSet& tools;
};
