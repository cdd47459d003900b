/*
 * Builds a column of slot components from the skin and keeps their contents, selection and
 * vertical places in step with the program. Skin loading fills the slots and their skin positions,
 * on which all later placing rests. A drawer change takes one of two paths: animateSlotTools moves
 * the slots at once, while shiftSlotTargets only records the new places until animateToTargets
 * applies them. Both share drawerOpen, so either path starts from the drawers the other left.
 */
#include "app/mixer/SelectDialog.h"

#include "base/ThreadCheck.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/skin/SkinManager.h"

SelectDialog::SelectDialog (SelectorHost* hostToUse, const ToolBasics& basicsToUse, DeviceActivity& activityToFollow, SlotEditor& slotsToEdit, IRImporter& irImporter)
    : host (hostToUse),
      basics (basicsToUse),
      activity (activityToFollow),
      slotEditor (slotsToEdit),
      importer (irImporter)
{
}

void SelectDialog::initialise()
{
    // The paint method draws nothing, so whatever lies behind has to show through between the
    // slots.
    setOpaque (false);
    animationTime = defaultAnimationTimeMs;
}

const SkinTable<SelectDialog>& SelectDialog::skinTable()
{
    using D = SelectDialog;
    // Built once, on the first call, and shared by every later caller.
    static const SkinTable<D> table = []
    {
        SkinTable<D> t { "SelectorSkin", {} };
        // The trailing number of the element's name picks the slot, counted from one in the skin
        // and from zero here: "slot3" fills index 2.
        for (const auto* name : { "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7", "slot8" })
            t.rows.push_back ({ name, SkinKind::record, {}, nullptr, [] (D& d, auto& s, auto& e)
                                { d.placeSlot (e.getStringAttribute ("name").getTrailingIntValue() - 1, s.readPanelBox (e)); } });
        return t;
    }();
    static_assert (slotCount == 8);
    return table;
}

void SelectDialog::loadSkin()
{
    bindSkin (*this, &basics.skin, skinTable());
}

void SelectDialog::placeSlot (int index, const PanelBoxSkinProperties& box)
{
    auto& slot = slots[(size_t) index];
    // Loading a skin again destroys the slot held here before, so pointers from getSlot do not
    // outlive a reload.
    slot = std::make_unique<TavrinSlotComponent> (host, basics, activity, slotEditor, importer, index);
    skinPositions[(size_t) index] = box.bounds.getPosition();
    targetPositions[(size_t) index] = skinPositions[(size_t) index];
    slot->setTopLeftPosition (skinPositions[(size_t) index]);
    addAndMakeVisible (*slot);
}

TavrinSlotComponent* SelectDialog::getSlot (int slot) const
{
    return slot >= 0 && slot < slotCount ? slots[(size_t) slot].get() : nullptr;
}

template <typename Action>
void SelectDialog::forEachSlot (Action&& action)
{
    for (auto& slot : slots)
        if (slot != nullptr)
            action (*slot);
}

void SelectDialog::refreshFromSession (const TavrinSession& session)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    forEachSlot ([&session] (TavrinSlotComponent& slot)
                 {
                     const auto index = (unsigned) slot.getSlotIndex();
                     SlotParameters parameters;
                     session.getShownSlotParameters (index, parameters);
                     const bool hasMetadata = session.hasSlotMetadata (index);
                     const bool nameEditable = session.isSlotFileDataLoaded (index);
                     slot.updateFromSession (parameters, hasMetadata, nameEditable, session.getMissingSlotPath (index), session.isSlotUnreadable (index)); });
}

void SelectDialog::setSelectedSlot (int slot, int kind)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    forEachSlot ([slot, kind] (TavrinSlotComponent& s)
                 { s.setSelection (slot, kind); });
}

void SelectDialog::clearSelection()
{
    forEachSlot ([] (TavrinSlotComponent& slot)
                 { slot.clearSelection(); });
    repaint();
}

void SelectDialog::cancelPendingTransfers()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    forEachSlot ([] (TavrinSlotComponent& slot)
                 { slot.forgetSendSource(); });
}

// Moving the slots -------------------------------------------------------------

void SelectDialog::animateSlot (TavrinSlotComponent& slot, juce::Point<int> position)
{
    // Equal start and end speeds make the slide even, and the final alpha of 1 keeps the slot
    // fully visible. Without a proxy the slot itself moves.
    animator.animateComponent (&slot, slot.getBounds().withPosition (position), 1.0f, animationTime, false, 1.0, 1.0);
}

int SelectDialog::drawerY (int slot) const
{
    // From the skin and the drawers, never from where a running animation has got to.
    int open = 0;
    // A slot's own drawer does not move it. With drawers 0 and 2 open, slot 2 lies 64 pixels below
    // its skin place and slot 3 lies 128 below.
    for (int above = 0; above < slot; ++above)
        if (drawerOpen[(size_t) above])
            ++open;
    return skinPositions[(size_t) slot].y + open * drawerHeight;
}

void SelectDialog::animateSlotTools (int slot, bool open)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (auto* s = getSlot (slot))
    {
        drawerOpen[(size_t) slot] = open;
        s->setToolsOpen (open);
    }
    // Slots above and the slot itself stay put. Each one below gets its whole offset afresh, so a
    // repeated call with the same state leads to the same place.
    for (int i = slot + 1; i < slotCount; ++i)
        if (auto* s = getSlot (i))
            animateSlot (*s, { s->getX(), drawerY (i) });
}

void SelectDialog::shiftSlotTargets (int slot, bool open, bool reset)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The slot below keeps its place, so the drawer stays shut until the
    // slots move to their targets: open, it would lie over the slot below.
    if (reset)
        drawerOpen = {};
    else if (getSlot (slot) != nullptr)
        drawerOpen[(size_t) slot] = open;
    // A reset ignores the slot and open arguments and takes both coordinates from the skin;
    // otherwise x is kept and y is recomputed from the flags.
    forEachSlot ([this, reset] (TavrinSlotComponent& s)
                 {
                     const auto i = s.getSlotIndex();
                     targetPositions[(size_t) i] = reset ? skinPositions[(size_t) i] : juce::Point<int> (targetPositions[(size_t) i].x, drawerY (i)); });
}

// Has to run before animateToSkinPositions, which moves the slots away from the places recorded
// here.
void SelectDialog::storeSlotPositions()
{
    forEachSlot ([this] (TavrinSlotComponent& slot)
                 { targetPositions[(size_t) slot.getSlotIndex()] = slot.getPosition(); });
}

void SelectDialog::animateToTargets()
{
    forEachSlot ([this] (TavrinSlotComponent& slot)
                 {
                     const auto i = (size_t) slot.getSlotIndex();
                     // Drawers recorded by shiftSlotTargets become visible here, together with the
                     // move that makes room for them.
                     slot.setToolsOpen (drawerOpen[i]);
                     animateSlot (slot, { slot.getX(), targetPositions[i].y }); });
}

// Closes the drawers on screen only: drawerOpen and the targets stay untouched, so
// animateToTargets can bring the same layout back.
void SelectDialog::animateToSkinPositions()
{
    forEachSlot ([this] (TavrinSlotComponent& slot)
                 {
                     slot.setToolsOpen (false);
                     animateSlot (slot, { slot.getX(), skinPositions[(size_t) slot.getSlotIndex()].y }); });
}
