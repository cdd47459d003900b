/*
 * Holds the column of mixer strips: builds them from the skin, shows the session's slot values on
 * them and shifts them as their drawers open and close. loadSkin has to come first, as it creates
 * the strips; until then the per-strip calls find none and do nothing. Each strip's place is
 * worked out afresh from its skin position and the drawers marked open above it, never from where
 * it stands now, so a move that interrupts another still ends in the right place.
 */
#include "app/mixer/MixDialog.h"

#include "app/mixer/SlotEditor.h"
#include "base/ThreadCheck.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/skin/SkinManager.h"

#include <cmath>

MixDialog::MixDialog (CommCommandSink& commandsToUse, const SkinManager& skinToUse, SlotEditor& slotEditor)
    : commands (commandsToUse),
      skin (skinToUse),
      slots (slotEditor)
{
}

MixDialog::~MixDialog()
{
    // Strips still moving stop where they are, without a jump to their targets.
    animator.cancelAllAnimations (false);
}

TavrinMixerSlotComponent* MixDialog::getStrip (int slot) const
{
    // Null both for a slot out of range and for a strip the skin has not placed; callers rely on
    // this one check.
    return slot >= 0 && slot < numStrips ? strips[(size_t) slot].get() : nullptr;
}

// Skin -------------------------------------------------------------------------

const SkinTable<MixDialog>& MixDialog::skinTable()
{
    using D = MixDialog;
    static const SkinTable<D> table = []
    {
        SkinTable<D> t { "MixerSlotSkin", {} };
        // The number at the end of the name picks the strip: "slider3" gives slot 2. placeStrip
        // does not check the range, so the names must stay within 1 to numStrips.
        for (const auto* name : { "slider1", "slider2", "slider3", "slider4", "slider5", "slider6", "slider7", "slider8" })
            t.rows.push_back ({ name, SkinKind::record, {}, nullptr, [] (D& d, auto& s, auto& e)
                                { d.placeStrip (e.getStringAttribute ("name").getTrailingIntValue() - 1, s.readPanelBox (e)); } });
        return t;
    }();
    // The names above are written out by hand: another number of strips needs another list.
    static_assert (numStrips == 8);
    return table;
}

void MixDialog::loadSkin()
{
    bindSkin (*this, &skin, skinTable());
}

void MixDialog::placeStrip (int slot, const PanelBoxSkinProperties& box)
{
    auto& strip = strips[(size_t) slot];
    // On a second skin load the old strip leaves the panel before its replacement is built.
    if (strip != nullptr)
        removeChildComponent (strip.get());
    strip = std::make_unique<TavrinMixerSlotComponent> (skin, commands, &slots, slot);
    // Stored before targetPosition is called below, which reads it.
    skinPositions[(size_t) slot] = box.bounds.getPosition();
    addAndMakeVisible (*strip);
    strip->setTopLeftPosition (targetPosition (slot));
    // Dimmed until the session gives the slot an IR.
    strip->setActive (false);
}

// Refresh ----------------------------------------------------------------------

void MixDialog::refreshFromSession (const TavrinSession* session)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (session == nullptr)
    {
        // Without a session the strips are only dimmed; their knobs keep the last values.
        for (int slot = 0; slot < numStrips; ++slot)
            setStripActive (slot, false);
        return;
    }

    SlotParameters p;
    for (unsigned index = 0; index < (unsigned) TavrinSession::numSlots; ++index)
    {
        if (! session->getShownSlotParameters (index, p))
            continue;
        // The strip is chosen by the index the session filled in, not by the loop's; one with no
        // strip here is passed over.
        auto* strip = getStrip (p.index);
        if (strip == nullptr)
            continue;

        // A dimmed strip's drawer still shows what the session keeps for the slot.
        const bool loaded = p.path.isNotEmpty();
        strip->setActive (loaded);
        if (loaded)
        {
            strip->setLevel (p.level);
            setStripMuted (p.index, p.muted);
            setStripSoloed (p.index, p.soloed);
        }
        setStripPhaseInverted (p.index, p.phaseInverted);
        strip->setKnobPosition ((float) p.delay, TavrinMixerSlotComponent::Knob::delay);
        // The knobs turn by decades of frequency: a low cut of 20 gives 0 and 200 gives 1, a high
        // cut of 2000 gives 0 and 20000 gives 1. Both values must be above 0 for the logarithm to
        // be finite.
        strip->setKnobPosition ((float) std::log10 (p.lowCut / 20.0), TavrinMixerSlotComponent::Knob::lowCut);
        strip->setKnobPosition ((float) std::log10 (p.highCut / 2000.0), TavrinMixerSlotComponent::Knob::highCut);
    }
}

// Per-strip operations ------------------------------------------------------------

void MixDialog::setStripActive (int slot, bool active)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (auto* strip = getStrip (slot))
        strip->setActive (active);
}

void MixDialog::setStripMuted (int slot, bool muted)
{
    if (auto* strip = getStrip (slot))
        strip->setMuted (muted);
}

void MixDialog::setStripSoloed (int slot, bool soloed)
{
    if (auto* strip = getStrip (slot))
        strip->setSoloed (soloed);
}

void MixDialog::setStripPhaseInverted (int slot, bool inverted)
{
    if (auto* strip = getStrip (slot))
        strip->setPhaseInverted (inverted);
}

void MixDialog::resetStripTools (int slot)
{
    if (auto* strip = getStrip (slot))
        strip->resetTools();
}

void MixDialog::closeStripTools (int slot)
{
    if (auto* strip = getStrip (slot))
        strip->closeTools();
}

void MixDialog::clearSelection()
{
    for (auto& strip : strips)
        if (strip != nullptr)
            strip->clearSelection();
    repaint();
}

void MixDialog::setSelectedSlot (int slot, int kind)
{
    // Every strip gets the same slot and kind, not just the selected one, so that each can compare
    // the slot with its own.
    for (auto& strip : strips)
        if (strip != nullptr)
            strip->setSelection (slot, kind);
}

void MixDialog::setSingleSoloMode (bool on)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    for (auto& strip : strips)
        if (strip != nullptr)
            strip->setSingleSoloMode (on);
}

void MixDialog::unsoloOthers (int keep)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Both the strip and the slot behind it are changed, or the button and the sound would
    // disagree. A keep that matches no slot, such as -1, clears every solo.
    for (int slot = 0; slot < numStrips; ++slot)
        if (auto* strip = getStrip (slot); strip != nullptr && slot != keep && strip->isSoloed())
        {
            strip->setSoloed (false);
            slots.setSlotSoloed (slot, false);
        }
}

// Drawers ----------------------------------------------------------------------

juce::Point<int> MixDialog::targetPosition (int slot) const
{
    // Only drawers above the slot count, not its own: with those of slots 0 and 2 open, slot 1
    // moves down by one drawer height and slot 3 by two. The slot must be in range.
    const auto openAbove = (int) std::count (drawerOpen.begin(), drawerOpen.begin() + slot, true);
    return skinPositions[(size_t) slot].translated (0, openAbove * drawerHeight);
}

juce::Point<int> MixDialog::getStripPosition (int slot) const
{
    // Where the strip will come to rest, which during an animation is not where it is drawn.
    return getStrip (slot) != nullptr ? targetPosition (slot) : juce::Point<int>();
}

int MixDialog::getFirstStripHeight() const
{
    return strips[0] != nullptr ? strips[0]->getHeight() : 0;
}

void MixDialog::moveStrip (int slot)
{
    auto* strip = getStrip (slot);
    if (strip == nullptr)
        return;

    const auto target = strip->getBounds().withPosition (targetPosition (slot));
    // The animator takes a tick even for no time at all; with animations off
    // the strip is in place at once.
    if (animationTime <= 0)
    {
        // An animation still running would go on moving the strip away from the bounds set next.
        animator.cancelAnimation (strip, false);
        strip->setBounds (target);
        return;
    }
    animator.animateComponent (strip, target, 1.0f, animationTime, false, 1.0, 1.0);
}

void MixDialog::moveStripsBelow (int slot, bool open)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (slot >= 0 && slot < numStrips)
        drawerOpen[(size_t) slot] = open;
    // The slot's own strip stays put. A slot of -1 marks no drawer and moves every strip; the last
    // slot moves none.
    for (int below = juce::jmax (0, slot + 1); below < numStrips; ++below)
        moveStrip (below);
}

void MixDialog::resetStripPositions()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // All cleared before the first move, so that each target is the plain skin position.
    drawerOpen.fill (false);
    for (int slot = 0; slot < numStrips; ++slot)
        if (auto* strip = getStrip (slot))
        {
            moveStrip (slot);
            strip->showToolsClosed();
        }
}
