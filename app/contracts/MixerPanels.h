#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TavrinSession;

/** The panels of the Select & Mix area as the main content component drives
    them: its slot operations and its viewport reach the selector, the mixer
    and the save-and-export panel only through these. Slot indices are the
    mixer slots 0 to 7 unless said otherwise; a panel ignores any other.
    Message thread only. */

/** The eight IR slots beside the mixer. Each slot has a skin position, where
    the skin puts it, and a target position, where it belongs while drawers
    above it are open. */
class SelectorPanel : public juce::Component
{
public:
    /** Shows the session's slots; called every 100 ms. */
    virtual void refreshFromSession (const TavrinSession& session) = 0;
    /** Every slot draws the selection marker only for this slot and kind. */
    virtual void setSelectedSlot (int slot, int kind) = 0;
    /** Every slot forgets its selected widget. */
    virtual void clearSelection() = 0;
    /** Every slot forgets which of its Send buttons started a transfer. */
    virtual void cancelPendingTransfers() = 0;
    /** Moves the slots below slot by a drawer's height, down when open. */
    virtual void animateSlotTools (int slot, bool open) = 0;
    /** Moves the target positions of the slots below slot without moving
        anything; with reset, every target goes back to its skin position. */
    virtual void shiftSlotTargets (int slot, bool open, bool reset) = 0;
    /** Each slot's target becomes its current position. */
    virtual void storeSlotPositions() = 0;
    virtual void animateToTargets() = 0;
    virtual void animateToSkinPositions() = 0;
    /** The duration of later moves; 0 moves at once. */
    virtual void setAnimationTime (int milliseconds) = 0;
};

/** The eight channel strips; a strip's drawer makes it a drawer's height taller. */
class MixerPanel : public juce::Component
{
public:
    /** A drawer makes its slot and its strip this much taller. */
    static constexpr int drawerHeight = 64;

    /** Builds the strips from the loaded skin; once, after the panel is in place. */
    virtual void loadSkin() = 0;
    /** Mirrors the session's slots into the strips; a null session dims them all. */
    virtual void refreshFromSession (const TavrinSession* session) = 0;
    virtual void setStripActive (int slot, bool active) = 0;
    /** Delay, cut-offs and phase back to an empty slot's; the session is not written. */
    virtual void resetStripTools (int slot) = 0;
    /** Shows the strip's drawer closed; the drawer itself is the owner's to close. */
    virtual void closeStripTools (int slot) = 0;
    /** Every strip forgets its selected widget. */
    virtual void clearSelection() = 0;
    virtual void setSelectedSlot (int slot, int kind) = 0;
    /** Switches solo off on every strip but keep. */
    virtual void unsoloOthers (int keep) = 0;
    virtual void setSingleSoloMode (bool on) = 0;
    /** Slides the strips below slot by a drawer's height, down when open. */
    virtual void moveStripsBelow (int slot, bool open) = 0;
    /** Every strip back to its skin position with its drawer shown closed. */
    virtual void resetStripPositions() = 0;
    virtual void setAnimationTime (int milliseconds) = 0;
    /** The strip's top-left corner in the panel. */
    virtual juce::Point<int> getStripPosition (int slot) const = 0;
    virtual int getFirstStripHeight() const = 0;
};

/** Saving the mix to files and sending it to the unit. */
class SaveExportPanel : public juce::Component
{
public:
    /** Slots were emptied; referenceRemoved when it was the reference slot 8. */
    virtual void sessionSlotsCleared (bool referenceRemoved) = 0;
    /** Another session was opened: its reference and a mix name proposed
        from it replace what the panel showed of the last one. */
    virtual void sessionOpened() = 0;
    /** No confirmation follows at the button that started a transfer. */
    virtual void cancelPendingTransfer() = 0;
    /** Shows the session, the engine's plot and what may be sent; every 100 ms. */
    virtual void refresh (const TavrinSession& session) = 0;
    /** The scratch pad chosen from the menu, 0-based. */
    virtual void setScratchpadIndex (int index) = 0;
    /** A slot or mix setting changed: what the panel shows is out of date
        until the engine has mixed again. */
    virtual void mixEdited() = 0;
};

/** The Select & Mix panels as the slot editor, the Select & Mix area and the
    commands drive them. The program makes them with their parts before any
    window; the main content's skin places them, and a panel the skin does
    not place is kept, unseen. Each outlives whoever is given these. The save
    and export panel is shown with the mixer view only. Message thread only. */
struct SelectMixPanels
{
    SelectorPanel& selector;
    MixerPanel& mixer;
    SaveExportPanel& saveExport;
};
