#pragma once

#include "app/contracts/ToolPanels.h"

/** The easy-setup dialog: keeps what it was shown and hands back the
    choices the test made for it. */
struct EasySetupChoices : EasySetupPanel
{
    juce::Component holder;
    CabEasySetupInfo shown, chosen;
    int shownScratchpads = 0;
    int result = resultShown;

    juce::Component& getComponent() override { return holder; }
    int getResult() override { return result; }
    void showWithInfo (const CabEasySetupInfo& info, int scratchpadCount) override
    {
        shown = info;
        shownScratchpads = scratchpadCount;
    }
    CabEasySetupInfo getInfo() override { return chosen; }
};
