#pragma once

#include "app/contracts/MixerPanels.h"
#include "app/mixer/TavrinMixerSlotComponent.h"

#include <array>
#include <memory>

class CommCommandSink;
class SkinManager;
class SlotEditor;
class TavrinSession;

/** The mixer: eight channel strips, one per mixer slot, built from the skin's
    "MixerSlotSkin" section and overlapping so that each strip lies on the
    drawer of the one above until that drawer opens. Every 100 ms it mirrors the
    session into the strips; it writes the session only when single solo
    switches other strips' solo off.

    A strip's place is always its skin place moved down by a drawer's height
    for each open drawer above it, whatever an animation is doing, so quick
    clicks never leave a strip out of line with its slot.

    Message thread only. */
class MixDialog : public MixerPanel
{
public:
    static constexpr int numStrips = 8;

    /** The strips are built from the skin, which is loaded by the time loadSkin is called. */
    MixDialog (CommCommandSink& commands, const SkinManager& skin, SlotEditor& slots);
    ~MixDialog() override;

    void loadSkin() override;
    /** The skin's elements of the mixer, checked against the program's skin by a test. */
    static const SkinTable<MixDialog>& skinTable();
    void refreshFromSession (const TavrinSession* session) override;

    void setStripActive (int slot, bool active) override;
    void setStripMuted (int slot, bool muted);
    void setStripSoloed (int slot, bool soloed);
    void setStripPhaseInverted (int slot, bool inverted);
    void resetStripTools (int slot) override;
    void closeStripTools (int slot) override;
    void clearSelection() override;
    void setSelectedSlot (int slot, int kind) override;
    void unsoloOthers (int keep) override;
    void setSingleSoloMode (bool on) override;
    void moveStripsBelow (int slot, bool open) override;
    void resetStripPositions() override;
    void setAnimationTime (int milliseconds) override { animationTime = milliseconds; }
    juce::Point<int> getStripPosition (int slot) const override;
    int getFirstStripHeight() const override;

    /** Strip of a mixer slot; null outside 0..7 or when the skin has none. */
    TavrinMixerSlotComponent* getStrip (int slot) const;

private:
    void placeStrip (int slot, const PanelBoxSkinProperties& box);
    /** Where a strip belongs with the drawers open now. */
    juce::Point<int> targetPosition (int slot) const;
    void moveStrip (int slot);

    CommCommandSink& commands;
    const SkinManager& skin;
    SlotEditor& slots;
    std::array<std::unique_ptr<TavrinMixerSlotComponent>, numStrips> strips;
    std::array<juce::Point<int>, numStrips> skinPositions {};
    std::array<bool, numStrips> drawerOpen {};
    juce::ComponentAnimator animator;
    int animationTime = 150;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixDialog)
};
