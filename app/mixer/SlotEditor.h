#pragma once

#include "app/contracts/MixerPanels.h"
#include "app/ground/AppPreferences.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

/** The one way the panels and the commands change a session slot, and the
    mixer-wide switches that go with them (series mix, default processing
    mode, single solo, output format). Each write goes to the session under
    its lock and marks it changed, then tells the save-and-export panel that
    the mix on show is out of date; the mix engine picks the change up on its
    next cycle. Removing an IR also empties its output in the engine, resets
    its strip and, when asked, closes its drawer.

    Slots 0 to 7 are the mixer's, 8 the reference IR; any other index (-1
    too) changes no slot, yet a setter still marks the session changed, and a
    getter gives an empty slot's value.

    The drawers are the host's. Message thread only. */
class SlotEditor
{
public:
    /** The drawers the Select & Mix area keeps. */
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual bool isSlotToolsOpen (int slot) const = 0;
        /** Opens or closes the slot's drawer, moving what lies below it. */
        virtual void showSlotTools (int slot, bool open) = 0;
        /** Every drawer is shown closed and counts as closed from now on. */
        virtual void showAllDrawersClosed() = 0;
    };

    SlotEditor (TavrinSession& session, TavrinProcessing& processing, AppPreferences& preferences, const SelectMixPanels& panels, Host& host);

    void setSlotLevel (int slot, double levelDb);
    void setSlotProcessingMode (int slot, ProcessingMode mode);
    void setSlotDephase (int slot, double dephase);
    void setSlotDelay (int slot, double delayMs);
    void setSlotLowCut (int slot, double hz);
    void setSlotHighCut (int slot, double hz);
    void setSlotPhaseInverted (int slot, bool inverted);
    void setSlotMuted (int slot, bool muted);
    void setSlotSoloed (int slot, bool soloed);
    /** The session as the panels read it; every change goes through this editor. */
    const TavrinSession& readSession() const { return session; }
    double getSlotDephase (int slot) const;
    double getSlotDelay (int slot) const;
    double getSlotLowCut (int slot) const;
    double getSlotHighCut (int slot) const;

    /** Fills the slots from firstSlot on with the records in order, never past
        the reference slot; a null record leaves its slot as it is. The
        records stay the caller's. */
    void loadSlots (const juce::Array<IRRecord*>& records, int firstSlot);
    /** The reference IR, loaded into slot 8. */
    void loadReference (IRRecord& record);
    /** Writes the new name into the slot's file first; the slot takes it only
        when the file did, else the result carries the file's error. */
    juce::Result renameSlotIR (int slot, const juce::String& newName);
    /** Stores the slot's metadata; the session is not marked changed. */
    void setSlotMetadata (int slot, const IRMetadata& metadata);
    /** The unit holds the mix on show: the session's mix counts as unchanged. */
    void mixSent();

    /** The session marks itself changed only when the mode really changes. */
    void setSerialMix (bool serial);
    juce::String getReferenceIRPath() const;

    /** Empties a loaded slot (or one whose IR was not found), its output in
        the engine and its strip; with closeTools an open drawer closes. An
        empty slot stays untouched. */
    void removeIR (int slot, bool closeTools);
    /** Empties the mixer slots (the reference stays) and shows every drawer closed. */
    void removeAllIRs();
    /** Before a new session: every slot emptied, the reference too, every
        drawer shown closed and the mix name's prompt back. */
    void clearForNewSession();

    /** Announces the selected widget's slot and kind (1 a selector slot, 2 a
        mixer strip) to every slot and strip. */
    void setSelectedSlot (int slot, int kind);
    void clearSelectedParameter();
    void unsoloOthers (int slot);
    /** The slots and the save-and-export panel forget which button started a transfer. */
    void resetTransferButtons();

    /** Stores the mode and gives it to every empty mixer slot. */
    void setDefaultProcessingMode (ProcessingMode mode);
    void toggleSingleSoloMode();
    bool isSingleSoloMode() const;
    void setOutputFormat (OutputFormat format);

private:
    /** The session's index for a slot number: anything outside 0 to 8 stays outside. */
    static unsigned sessionIndex (int slot);
    template <typename Value>
    void write (void (TavrinSession::*setter) (unsigned, Value), int slot, Value value);
    void mixEdited();

    TavrinSession& session;
    TavrinProcessing& processing;
    AppPreferences& preferences;
    const SelectMixPanels panels;
    Host& host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotEditor)
};
