#pragma once

#include "app/contracts/MixerPanels.h"
#include "app/contracts/ToolPanels.h"

#include <array>

/** Panels of the Select & Mix area for the main content component's tests,
    until the real ones exist: each keeps the geometry its calls change (the
    mixer's strips really move, so the viewport's scrolling reads real
    positions) and a log of the calls it got, written as "name(args)". */

/** Eight strips of stripHeight, the first at firstStripY, pitch apart. */
class FixtureMixer : public MixerPanel
{
public:
    FixtureMixer (int firstStripY, int pitch, int stripHeight);

    juce::StringArray log;
    int animationTime = 150;
    bool singleSolo = false;

    void loadSkin() override {}
    void refreshFromSession (const TavrinSession*) override {}
    void setStripActive (int slot, bool active) override;
    void resetStripTools (int slot) override;
    void closeStripTools (int slot) override;
    void clearSelection() override;
    void setSelectedSlot (int slot, int kind) override;
    void unsoloOthers (int keep) override;
    void setSingleSoloMode (bool on) override { singleSolo = on; }
    void moveStripsBelow (int slot, bool open) override;
    void resetStripPositions() override;
    void setAnimationTime (int milliseconds) override { animationTime = milliseconds; }
    juce::Point<int> getStripPosition (int slot) const override;
    int getFirstStripHeight() const override { return strips[0].getHeight(); }

private:
    std::array<juce::Component, 8> strips;
    std::array<juce::Point<int>, 8> skinPositions;
};

class FixtureSelector : public SelectorPanel
{
public:
    juce::StringArray log;
    int animationTime = 150;

    void refreshFromSession (const TavrinSession&) override {}
    void setSelectedSlot (int slot, int kind) override;
    void clearSelection() override { log.add ("clearSelection()"); }
    void cancelPendingTransfers() override { log.add ("cancelPendingTransfers()"); }
    void animateSlotTools (int slot, bool open) override;
    void shiftSlotTargets (int slot, bool open, bool reset) override;
    void storeSlotPositions() override { log.add ("storeSlotPositions()"); }
    void animateToTargets() override { log.add ("animateToTargets()"); }
    void animateToSkinPositions() override { log.add ("animateToSkinPositions()"); }
    void setAnimationTime (int milliseconds) override { animationTime = milliseconds; }
};

class FixtureSaveExport : public SaveExportPanel
{
public:
    juce::StringArray log;

    void sessionSlotsCleared (bool referenceRemoved) override;
    void sessionOpened() override { log.add ("sessionOpened()"); }
    void cancelPendingTransfer() override { log.add ("cancelPendingTransfer()"); }
    void refresh (const TavrinSession&) override {}
    void setScratchpadIndex (int index) override { log.add ("setScratchpadIndex (" + juce::String (index) + ")"); }
    void mixEdited() override { log.add ("mixEdited()"); }
};

/** One fixture of each panel, as the slot editor and the Select & Mix area
    take them; the mixer's strips as FixtureMixer places them. */
struct FixturePanelSet
{
    explicit FixturePanelSet (int firstStripY = 0, int pitch = 60, int stripHeight = 58) : mixer (firstStripY, pitch, stripHeight) {}

    SelectMixPanels faces() { return { selector, mixer, saveExport }; }

    FixtureSelector selector;
    FixtureMixer mixer;
    FixtureSaveExport saveExport;
};
