#pragma once

#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The box that explains the Lumaspan form, built from the skin's
    "LumaspanInfoSkin" section. The constructor shows it modally and returns
    once it is closed; the caller then deletes it. Message thread only. */
class LumaspanDialog : public juce::Component,
                       public juce::ChangeListener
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
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkin();

    SkinManager* skinManager = nullptr;
    std::unique_ptr<ZEBPaintedButton> okButton;
    std::unique_ptr<ZEBMultiLineLabelComponent> infoLabel;
    int modalResult = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumaspanDialog)
};
