// The main content component's panels: the program's Select & Mix panels,
// each placed in one place from its skin widget, and the skin boxes of the
// tools the tool panel set makes.

#include "app/content/TavrinDialog.h"
#include "app/content/ToolPanelSet.h"

#include "widgets/skin/SkinManager.h"

void TavrinDialog::placeSelectorBox (const juce::XmlElement& widget)
{
    selectMix.placeInContent (panels.selector, skinManager.readPanelBox (widget).bounds);
    panels.selector.loadSkin();
}

void TavrinDialog::placeMixerBox (const juce::XmlElement& widget)
{
    selectMix.placeInContent (panels.mixer, skinManager.readPanelBox (widget).bounds);
    panels.mixer.loadSkin();
    panels.mixer.setSingleSoloMode (parts.slotEditor.isSingleSoloMode());
}

void TavrinDialog::placeSaveExportBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    auto& saveExport = panels.saveExport;
    saveExport.initialise (box.image);
    saveExport.loadSkin();
    saveExport.setBounds (box.bounds.withSize (box.image.getWidth(), box.image.getHeight()));
    addAndMakeVisible (saveExport);
}

void TavrinDialog::placeBrowserBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    parts.tools.placeBrowser (*this, box.image, box.bounds.getPosition());
}
