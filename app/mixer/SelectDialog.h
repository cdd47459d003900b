#pragma once

#include "app/contracts/MixerPanels.h"
#include "app/contracts/SelectorHost.h"
#include "app/mixer/TavrinSlotComponent.h"

#include <array>

/** The column of the eight IR slots beside the mixer, built from the skin's
    "SelectorSkin" section. It mirrors the session into the slots on every
    refresh, shares the selection and slides the slots below an opened drawer;
    each slot follows the unit's activity itself. A slot whose
    skin element is missing stays null and every operation skips it.
    Message thread only. */
class SelectDialog : public SelectorPanel,
                     public juce::ChangeBroadcaster
{
public:
    static constexpr int slotCount = 8;
    static constexpr int drawerHeight = 64;
    static constexpr int defaultAnimationTimeMs = 150;

    /** Each slot is built from the basics' skin, follows the transfers
        under way on the activity and hands the files it is given to the importer. */
    SelectDialog (SelectorHost* host, const ToolBasics& basics, DeviceActivity& activity, SlotEditor& slots, IRImporter& importer);

    /** Not opaque; moves take 150 ms. */
    void initialise();
    /** Builds the slots from the skin. */
    void loadSkin();
    /** The skin's elements of the selector, checked against the program's skin by a test. */
    static const SkinTable<SelectDialog>& skinTable();

    TavrinSlotComponent* getSlot (int slot) const;

    // SelectorPanel
    void refreshFromSession (const TavrinSession& session) override;
    void setSelectedSlot (int slot, int kind) override;
    void clearSelection() override;
    void cancelPendingTransfers() override;
    void animateSlotTools (int slot, bool open) override;
    void shiftSlotTargets (int slot, bool open, bool reset) override;
    void storeSlotPositions() override;
    void animateToTargets() override;
    void animateToSkinPositions() override;
    void setAnimationTime (int milliseconds) override { animationTime = milliseconds; }

    void paint (juce::Graphics&) override {}

private:
    void placeSlot (int index, const PanelBoxSkinProperties& box);
    template <typename Action>
    void forEachSlot (Action&& action);
    void animateSlot (TavrinSlotComponent& slot, juce::Point<int> position);
    /** Where a slot belongs with the drawers above it as they are. */
    int drawerY (int slot) const;

    SelectorHost* host = nullptr;
    const ToolBasics basics;
    DeviceActivity& activity;
    SlotEditor& slotEditor;
    IRImporter& importer;
    std::array<std::unique_ptr<TavrinSlotComponent>, slotCount> slots;
    std::array<juce::Point<int>, slotCount> skinPositions {};
    std::array<juce::Point<int>, slotCount> targetPositions {};
    std::array<bool, slotCount> drawerOpen {};
    juce::ComponentAnimator animator;
    int animationTime = defaultAnimationTimeMs;
};
