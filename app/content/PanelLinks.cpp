/*
 * Forwards the panels' requests to the tool panel set and the connection flow, handing back the
 * answers unchanged.
 */
#include "app/content/PanelLinks.h"

#include "app/connection/DeviceConnectionFlow.h"
#include "app/content/ToolPanelSet.h"

CabPickerPanel& SelectorLink::getCabPicker()
{
    return tools.getCabPicker();
}

// The caller owns the editor; the link keeps no pointer to it.
std::unique_ptr<MetadataEditorPanel> SelectorLink::createMetadataEditor()
{
    return tools.createMetadataEditor();
}

CabPickerPanel& SaveExportLink::getCabPicker()
{
    return tools.getCabPicker();
}

void SaveExportLink::showScratchpadMenu (juce::Label* dropdown, juce::Component* requester)
{
    connection.showScratchpadMenu (dropdown, requester);
}
