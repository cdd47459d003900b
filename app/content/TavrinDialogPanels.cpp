// The main content component's panels: the Select & Mix panels, each made in
// one place from its skin widget, and the skin boxes of the tools the tool
// panel set makes.

#include "app/content/TavrinDialog.h"
#include "app/content/ToolPanelSet.h"

#include "app/export/SaveExportDialog.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"

#include "widgets/skin/SkinManager.h"

void TavrinDialog::createSelectorBox (const juce::XmlElement& widget)
{
    auto panel = std::make_unique<SelectDialog> (&parts.selectorLink, parts.panels.basics, parts.panels.activity, parts.slotEditor, parts.importer);
    panel->initialise();
    panel->setAnimationTime (selectMix.getAnimationTime());
    auto& selector = *panel;
    setSelectDialog (std::move (panel), skinManager.readPanelBox (widget).bounds);
    selector.loadSkin();
}

void TavrinDialog::createSaveExportBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    auto panel = std::make_unique<SaveExportDialog> (parts.saveExportLink, parts.panels, parts.slotEditor, parts.tools.getCabPicker());
    panel->initialise (box.image);
    panel->loadSkin();
    setSaveExportDialog (std::move (panel), box.bounds.withSize (box.image.getWidth(), box.image.getHeight()));
}

void TavrinDialog::createMixerBox (const juce::XmlElement& widget)
{
    auto mixer = std::make_unique<MixDialog> (parts.panels.basics.commands, skinManager, parts.slotEditor);
    mixer->setAnimationTime (selectMix.getAnimationTime());
    setMixDialog (std::move (mixer), skinManager.readPanelBox (widget).bounds);
}

void TavrinDialog::loadPanelSkins()
{
    if (widgets.mixer != nullptr)
    {
        widgets.mixer->loadSkin();
        widgets.mixer->setSingleSoloMode (parts.slotEditor.isSingleSoloMode());
    }
}

void TavrinDialog::createBrowserBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    parts.tools.createBrowser (*this, box.image, box.bounds.getPosition());
}
