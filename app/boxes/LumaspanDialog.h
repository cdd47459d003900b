#pragma once

#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The box that explains the Lumaspan form, built from the skin's
    "LumaspanInfoSkin" section. show() opens it modally without blocking; its
    window deletes it once it is closed. Message thread only. */
class LumaspanDialog : public juce::Component,
                       public juce::ChangeListener
{
public:
    static constexpr const char* title = "Tavrin 3 Lumaspan Information";

    explicit LumaspanDialog (SkinManager* skinManager);
    ~LumaspanDialog() override;

    static void show (SkinManager* skinManager);

    /** The paragraph, with the symbol face's Lumaspan mark after the name. */
    static juce::String getInfoText();
    /** The skin's elements of the box, checked against the program's skin by a test. */
    static const SkinTable<LumaspanDialog>& skinTable();

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkin();

    SkinManager* skinManager = nullptr;
    std::unique_ptr<ZEBPaintedButton> okButton;
    std::unique_ptr<ZEBMultiLineLabelComponent> infoLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaspanDialog)
};
