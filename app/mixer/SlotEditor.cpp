/*
 * Turns edits from the panels into session changes and tells the panels about them. A slot setter
 * goes through write, which maps the slot number to a session index, calls the session and then
 * reports the mix as out of date to the save-and-export panel. Loading, renaming and storing
 * metadata go to the session without that report. Removing an IR works outwards from the session
 * to the engine's output, the strip, the drawer and the save-and-export panel, and the bulk
 * removals are built on it. Preferences are changed here too, then passed on where a panel or the
 * session follows them.
 */
#include "app/mixer/SlotEditor.h"

#include "base/ThreadCheck.h"

// The session, engine, preferences and host are held by reference and must outlive the editor; the
// panels structure is copied.
SlotEditor::SlotEditor (TavrinSession& sessionToEdit, TavrinProcessing& engine, AppPreferences& preferencesToUse, const SelectMixPanels& panelsToUse, Host& hostToUse)
    : session (sessionToEdit),
      processing (engine),
      preferences (preferencesToUse),
      panels (panelsToUse),
      host (hostToUse)
{
}

unsigned SlotEditor::sessionIndex (int slot)
{
    // A negative number and one past the end both become numSlots, the first index outside the
    // range. With slots 0 to 8, -1 and 12 both give 9.
    return slot >= 0 && slot < TavrinSession::numSlots ? (unsigned) slot : (unsigned) TavrinSession::numSlots;
}

void SlotEditor::mixEdited()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The mix on show is out of date from now until the engine has remixed.
    panels.saveExport.mixEdited();
}

// Value is deduced from the setter and from the argument, so both must have exactly the same type
// or the call does not compile.
template <typename Value>
void SlotEditor::write (void (TavrinSession::*setter) (unsigned, Value), int slot, Value value)
{
    (session.*setter) (sessionIndex (slot), value);
    // Comes after the setter, so a panel that reads the session in response finds the new value.
    mixEdited();
}

// Slot settings ----------------------------------------------------------------

void SlotEditor::setSlotLevel (int slot, double levelDb) { write (&TavrinSession::setSlotLevel, slot, levelDb); }
void SlotEditor::setSlotProcessingMode (int slot, ProcessingMode mode) { write (&TavrinSession::setSlotProcessingMode, slot, mode); }
void SlotEditor::setSlotDephase (int slot, double dephase) { write (&TavrinSession::setSlotDephase, slot, dephase); }
void SlotEditor::setSlotDelay (int slot, double delayMs) { write (&TavrinSession::setSlotDelay, slot, delayMs); }
void SlotEditor::setSlotLowCut (int slot, double hz) { write (&TavrinSession::setSlotLowCut, slot, hz); }
void SlotEditor::setSlotHighCut (int slot, double hz) { write (&TavrinSession::setSlotHighCut, slot, hz); }
void SlotEditor::setSlotPhaseInverted (int slot, bool inverted) { write (&TavrinSession::setSlotPhaseInverted, slot, inverted); }
void SlotEditor::setSlotMuted (int slot, bool muted) { write (&TavrinSession::setSlotMuted, slot, muted); }
void SlotEditor::setSlotSoloed (int slot, bool soloed) { write (&TavrinSession::setSlotSoloed, slot, soloed); }

double SlotEditor::getSlotDephase (int slot) const { return session.getSlotDephase (sessionIndex (slot)); }
double SlotEditor::getSlotDelay (int slot) const { return session.getSlotDelay (sessionIndex (slot)); }
double SlotEditor::getSlotLowCut (int slot) const { return session.getSlotLowCut (sessionIndex (slot)); }
double SlotEditor::getSlotHighCut (int slot) const { return session.getSlotHighCut (sessionIndex (slot)); }

void SlotEditor::loadSlots (const juce::Array<IRRecord*>& records, int firstSlot)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    session.loadSlots (records, firstSlot);
}

void SlotEditor::loadReference (IRRecord& record)
{
    // A list of one record starting at the reference slot fills that slot alone.
    loadSlots ({ &record }, TavrinSession::referenceSlot);
}

juce::Result SlotEditor::renameSlotIR (int slot, const juce::String& newName)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::String path;
    session.getSlotPath (sessionIndex (slot), path);
    const auto result = processing.renameSlotIR (slot, newName, path);
    if (result.wasOk())
        session.setSlotName (sessionIndex (slot), newName);
    return result;
}

void SlotEditor::setSlotMetadata (int slot, const IRMetadata& metadata)
{
    session.setSlotMetadata (sessionIndex (slot), metadata);
}

void SlotEditor::mixSent()
{
    // The lock is held around the clearing, so code on another thread that takes the same lock
    // cannot run in the middle of it.
    const juce::ScopedLock sl (session.getLock());
    session.clearMixChangedFlag();
}

void SlotEditor::setSerialMix (bool serial)
{
    session.setSerialMix (serial);
    mixEdited();
}

juce::String SlotEditor::getReferenceIRPath() const
{
    juce::String path;
    session.getSlotPath (TavrinSession::referenceSlot, path);
    return path;
}

// Removing IRs -----------------------------------------------------------------

void SlotEditor::removeIR (int slot, bool closeTools)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::String path;
    session.getSlotPath (sessionIndex (slot), path);
    // A slot whose IR was not found is removed like a loaded one.
    if (path.isEmpty())
        path = session.getMissingSlotPath (sessionIndex (slot));
    // Nothing below runs for an empty slot, so its strip and the save-and-export panel hear
    // nothing.
    if (path.isEmpty())
        return;

    // A number outside the range has no path and has returned above, so the plain cast is enough
    // here.
    session.clearSlot ((unsigned) slot);
    processing.clearSlotOutput (slot);

    // The reference slot has an engine output but no mixer strip.
    if (slot < TavrinSession::numMixerSlots)
    {
        panels.mixer.setStripActive (slot, false);
        panels.mixer.resetStripTools (slot);
    }
    if (closeTools && host.isSlotToolsOpen (slot))
    {
        panels.mixer.closeStripTools (slot);
        host.showSlotTools (slot, false);
    }
    panels.saveExport.sessionSlotsCleared (slot == TavrinSession::referenceSlot);
}

void SlotEditor::removeAllIRs()
{
    // Drawers are left alone in the loop, since one host call afterwards closes them all together.
    for (int slot = 0; slot < TavrinSession::numMixerSlots; ++slot)
        removeIR (slot, false);

    // Every drawer is shown closed: the host's flags follow, so the next
    // drawer opened or closed starts from what the user sees.
    host.showAllDrawersClosed();

    panels.selector.shiftSlotTargets (-1, false, true);
    panels.selector.animateToSkinPositions();
    panels.mixer.resetStripPositions();
}

void SlotEditor::clearForNewSession()
{
    // removeIR returns early on an empty slot, without reaching sessionSlotsCleared. That is why
    // the panel gets one more call at the end.
    removeAllIRs();
    removeIR (TavrinSession::referenceSlot, true);
    // A name typed while no IR was loaded goes too.
    panels.saveExport.sessionSlotsCleared (false);
}

// Selection and transfers ------------------------------------------------------

void SlotEditor::setSelectedSlot (int slot, int kind)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Both panels get the same pair, so a new selection in one also takes the mark off the other.
    panels.mixer.setSelectedSlot (slot, kind);
    panels.selector.setSelectedSlot (slot, kind);
}

void SlotEditor::clearSelectedParameter()
{
    panels.selector.clearSelection();
    panels.mixer.clearSelection();
}

void SlotEditor::unsoloOthers (int slot)
{
    panels.mixer.unsoloOthers (slot);
}

void SlotEditor::resetTransferButtons()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    panels.selector.cancelPendingTransfers();
    panels.saveExport.cancelPendingTransfer();
}

// Mixer-wide switches ----------------------------------------------------------

void SlotEditor::setDefaultProcessingMode (ProcessingMode mode)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    preferences.defaultProcessingMode = mode;
    // The session reads the new default through its owner.
    session.applyDefaultProcessingMode();
}

void SlotEditor::toggleSingleSoloMode()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    preferences.singleSoloMode = ! preferences.singleSoloMode;
    panels.mixer.setSingleSoloMode (preferences.singleSoloMode);
}

bool SlotEditor::isSingleSoloMode() const
{
    return preferences.singleSoloMode;
}

void SlotEditor::setOutputFormat (OutputFormat format)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Only the preference changes; neither the session nor the save-and-export panel is told.
    preferences.outputFormat = format;
}
