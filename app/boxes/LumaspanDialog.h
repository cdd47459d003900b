#pragma once

#include "app/boxes/ModalInfoBox.h"
#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The box that explains the Lumaspan form, built from the skin's
    "LumaspanInfoSkin" section. show() opens it modally without blocking; its
    window deletes it once it is closed. Message thread only. */
class LumaspanDialog : public ModalInfoBox<LumaspanDialog>
{
public:
    static constexpr const char* title = "Tavrin 3 Lumaspan Information";

    explicit LumaspanDialog (SkinManager* skinManager);
    ~LumaspanDialog() override;

    /** The paragraph, with the symbol face's Lumaspan mark after the name. */
    static juce::String getInfoText();
    /** The skin's elements of the box, checked against the program's skin by a test. */
    static const SkinTable<LumaspanDialog>& skinTable();

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}

private:
    std::unique_ptr<ZEBMultiLineLabelComponent> infoLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaspanDialog)
};
