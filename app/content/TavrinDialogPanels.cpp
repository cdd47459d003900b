// The main content component's panels: the Select & Mix panels, each made in
// one place from its skin widget, and the skin boxes of the tools the tool
// panel set makes.

#include "app/content/TavrinDialog.h"

#include "app/export/SaveExportDialog.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"

#include "widgets/skin/SkinManager.h"

void TavrinDialog::createSelectorBox (const juce::XmlElement& widget)
{
    auto panel = std::make_unique<SelectDialog> (&program.getSelectorLink(), program.getToolBasics(), program.getDeviceActivity(), program.getSlotEditor(), program.getImporter());
    panel->initialise();
    panel->setAnimationTime (selectMix.getAnimationTime());
    auto& selector = *panel;
    setSelectDialog (std::move (panel), skinManager.readPanelBox (widget).bounds);
    selector.loadSkin();
}

void TavrinDialog::createSaveExportBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    auto panel = std::make_unique<SaveExportDialog> (program.getSaveExportLink(), program.getSaveExportParts(), program.getSlotEditor(), program.getTools().getCabPicker());
    panel->initialise (box.image);
    panel->loadSkin();
    setSaveExportDialog (std::move (panel), box.bounds.withSize (box.image.getWidth(), box.image.getHeight()));
}

void TavrinDialog::createMixerBox (const juce::XmlElement& widget)
{
    auto mixer = std::make_unique<MixDialog> (program.getToolBasics().commands, skinManager, program.getSlotEditor());
    mixer->setAnimationTime (selectMix.getAnimationTime());
    setMixDialog (std::move (mixer), skinManager.readPanelBox (widget).bounds);
}

void TavrinDialog::loadPanelSkins()
{
    if (widgets.mixer != nullptr)
    {
        widgets.mixer->loadSkin();
        widgets.mixer->setSingleSoloMode (program.getSlotEditor().isSingleSoloMode());
    }
}

void TavrinDialog::createBrowserBox (const juce::XmlElement& widget)
{
    const auto box = skinManager.readPanelBox (widget);
    program.getTools().createBrowser (*this, box.image, box.bounds.getPosition());
}
