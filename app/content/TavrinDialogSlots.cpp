// The main content component's session-slot operations: the one way the
// panels and the commands change a slot, and the mixer-wide switches (live
// mode, bypass, series mix, output format, default processing mode, single
// solo). Each write goes to the session under its lock and marks it changed;
// the mix engine picks the change up on its next cycle.

#include "app/content/TavrinDialog.h"

#include "device/link/MidiProcessing.h"

// A slot outside 0 to numSlots - 1 becomes numSlots, one past the last. Without the test, -1 would
// turn into a huge unsigned number.
unsigned TavrinDialog::sessionIndex (int slot)
{
    return slot >= 0 && slot < TavrinSession::numSlots ? (unsigned) slot : (unsigned) TavrinSession::numSlots;
}

// Setters and getters ----------------------------------------------------------

void TavrinDialog::mixEdited()
{
    // The mix on show is out of date from now until the engine has remixed.
    if (saveExportDialog != nullptr)
        saveExportDialog->mixEdited();
}

// The slot setters below share this pattern: a missing session skips the write, but the
// save-and-export panel is told of an edit in either case, even if the value is the one already
// set.
void TavrinDialog::setSlotLevel (int slot, double levelDb)
{
    if (session != nullptr)
        session->setSlotLevel (sessionIndex (slot), levelDb);
    mixEdited();
}

void TavrinDialog::setSlotProcessingMode (int slot, ProcessingMode mode)
{
    if (session != nullptr)
        session->setSlotProcessingMode (sessionIndex (slot), mode);
    mixEdited();
}

void TavrinDialog::setSlotDephase (int slot, double dephase)
{
    if (session != nullptr)
        session->setSlotDephase (sessionIndex (slot), dephase);
    mixEdited();
}

void TavrinDialog::setSlotDelay (int slot, double delayMs)
{
    if (session != nullptr)
        session->setSlotDelay (sessionIndex (slot), delayMs);
    mixEdited();
}

void TavrinDialog::setSlotLowCut (int slot, double hz)
{
    if (session != nullptr)
        session->setSlotLowCut (sessionIndex (slot), hz);
    mixEdited();
}

void TavrinDialog::setSlotHighCut (int slot, double hz)
{
    if (session != nullptr)
        session->setSlotHighCut (sessionIndex (slot), hz);
    mixEdited();
}

void TavrinDialog::setSlotPhaseInverted (int slot, bool inverted)
{
    if (session != nullptr)
        session->setSlotPhaseInverted (sessionIndex (slot), inverted);
    mixEdited();
}

void TavrinDialog::setSlotMuted (int slot, bool muted)
{
    if (session != nullptr)
        session->setSlotMuted (sessionIndex (slot), muted);
    mixEdited();
}

void TavrinDialog::setSlotSoloed (int slot, bool soloed)
{
    if (session != nullptr)
        session->setSlotSoloed (sessionIndex (slot), soloed);
    mixEdited();
}

// The slot getters fall back on a fixed value when there is no session, so callers need no test of
// their own.
double TavrinDialog::getSlotDephase (int slot)
{
    return session != nullptr ? session->getSlotDephase (sessionIndex (slot)) : 0.0;
}

double TavrinDialog::getSlotDelay (int slot)
{
    return session != nullptr ? session->getSlotDelay (sessionIndex (slot)) : 0.0;
}

// Here the fallback is a SlotParameters constant, not the 0.0 that dephase and delay use.
double TavrinDialog::getSlotLowCut (int slot)
{
    return session != nullptr ? session->getSlotLowCut (sessionIndex (slot)) : SlotParameters::lowCutOffHz;
}

double TavrinDialog::getSlotHighCut (int slot)
{
    return session != nullptr ? session->getSlotHighCut (sessionIndex (slot)) : SlotParameters::highCutOffHz;
}

// Without a session out is left untouched, so the caller should pass it in with usable values.
void TavrinDialog::getSlotParameters (int slot, SlotParameters& out)
{
    if (session != nullptr)
        session->getSlotParameters (sessionIndex (slot), out);
}

// Session ----------------------------------------------------------------------

bool TavrinDialog::isSessionModified()
{
    return session != nullptr && session->hasUnsavedChanges();
}

void TavrinDialog::clearMixChangedFlag()
{
    if (session != nullptr)
        session->clearMixChangedFlag();
}

bool TavrinDialog::isSerialMix()
{
    return session != nullptr && session->isSerialMix();
}

void TavrinDialog::setSerialMix (bool serial)
{
    // The session marks itself changed when the mode really changes.
    if (session != nullptr)
        session->setSerialMix (serial);
    // This runs even when the chosen mode was already set, unlike the session's own change mark.
    mixEdited();
}

bool TavrinDialog::hasMixSlotLoaded()
{
    return session != nullptr && session->hasMixSlotLoaded();
}

// Empties the session's slot and nothing more. removeIR is the call that also clears the engine's
// output, the strip and the drawer.
void TavrinDialog::clearSlot (int slot)
{
    if (session != nullptr)
        session->clearSlot (sessionIndex (slot));
}

// The result is an empty string when there is no session.
juce::String TavrinDialog::getReferenceIRPath()
{
    juce::String path;
    if (session != nullptr)
        session->getSlotPath (TavrinSession::referenceSlot, path);
    return path;
}

// Removes one slot's IR everywhere it shows: session, engine output, mixer strip, drawer and
// save-and-export panel. closeTools is false when the caller closes the drawers itself.
void TavrinDialog::removeIR (int slot, bool closeTools)
{
    juce::String path;
    if (session != nullptr)
    {
        // The path is read before the slot is cleared, because it decides whether there is
        // anything to remove.
        session->getSlotPath (sessionIndex (slot), path);
        // A slot whose IR was not found is removed like a loaded one.
        if (path.isEmpty())
            path = session->getMissingSlotPath (sessionIndex (slot));
    }
    // A path can only have been filled in through the session, so past this point session is not
    // null. An empty slot ends here, with no panel told.
    if (path.isEmpty())
        return;

    session->clearSlot ((unsigned) slot);
    processing->clearSlotOutput (slot);

    // Only mixer slots have a strip; the reference slot skips this step.
    if (isMixerSlot (slot) && mixDialog != nullptr)
    {
        mixDialog->setStripActive (slot, false);
        mixDialog->resetStripTools (slot);
    }
    if (closeTools && isSlotToolsOpen (slot))
    {
        if (mixDialog != nullptr)
            mixDialog->closeStripTools (slot);
        showSlotTools (slot, false);
    }
    // The flag tells the panel whether the slot just cleared was the reference slot.
    if (saveExportDialog != nullptr)
        saveExportDialog->sessionSlotsCleared (slot == TavrinSession::referenceSlot);
}

void TavrinDialog::removeAllIRs()
{
    // Passing false keeps the drawers from closing one by one, as they are all closed together
    // below. The loop covers the mixer slots only, so the reference IR stays.
    for (int slot = 0; slot < TavrinSession::numMixerSlots; ++slot)
        removeIR (slot, false);

    // Every drawer is shown closed: the flags follow, so the next drawer
    // opened or closed starts from what the user sees.
    slotToolsOpen.fill (false);
    if (viewportContent != nullptr)
        animateContentHeight (closedContentHeight());
    // Returning from the browser animates the content to savedContentHeight. If two drawers were
    // open when the browser came up, that value is the closed height plus 2 * drawerHeight and
    // would leave two drawers' worth of empty space.
    if (auto* browserView = browserComponent(); browserView != nullptr && browserView->isVisible())
        savedContentHeight = closedContentHeight();

    if (selectDialog != nullptr)
    {
        selectDialog->shiftSlotTargets (-1, false, true);
        selectDialog->animateToSkinPositions();
    }
    if (mixDialog != nullptr)
        mixDialog->resetStripPositions();
}

// removeIR returns early for an empty slot and then tells the save-and-export panel nothing, so
// that panel is told once more at the end whatever was loaded.
void TavrinDialog::clearForNewSession()
{
    removeAllIRs();
    removeIR (TavrinSession::referenceSlot, true);
    // A name typed while no IR was loaded goes too.
    if (saveExportDialog != nullptr)
        saveExportDialog->sessionSlotsCleared (false);
}

void TavrinDialog::clearSelectedParameter()
{
    if (selectDialog != nullptr)
        selectDialog->clearSelection();
    if (mixDialog != nullptr)
        mixDialog->clearSelection();
}

// Both panels get the same slot and kind, so the selector and the mixer agree on what is selected.
void TavrinDialog::setSelectedSlot (int slot, int kind)
{
    if (mixDialog != nullptr)
        mixDialog->setSelectedSlot (slot, kind);
    if (selectDialog != nullptr)
        selectDialog->setSelectedSlot (slot, kind);
}

void TavrinDialog::unsoloOthers (int slot)
{
    if (mixDialog != nullptr)
        mixDialog->unsoloOthers (slot);
}

void TavrinDialog::resetTransferButtons()
{
    if (selectDialog != nullptr)
        selectDialog->cancelPendingTransfers();
    if (saveExportDialog != nullptr)
        saveExportDialog->cancelPendingTransfer();
}

// Preferences ------------------------------------------------------------------

void TavrinDialog::setDefaultProcessingMode (ProcessingMode mode)
{
    // The preference is stored first, since applying the default makes the session read it.
    if (preferences != nullptr)
        preferences->defaultProcessingMode = mode;
    // The session reads the new default through its owner.
    if (session != nullptr)
        session->applyDefaultProcessingMode();
}

void TavrinDialog::toggleSingleSoloMode()
{
    // Without preferences there is nowhere to keep the mode, so nothing flips and isSingleSoloMode
    // goes on answering false.
    if (preferences == nullptr)
        return;
    preferences->singleSoloMode = ! preferences->singleSoloMode;
    if (mixDialog != nullptr)
        mixDialog->setSingleSoloMode (preferences->singleSoloMode);
}

bool TavrinDialog::isSingleSoloMode()
{
    return preferences != nullptr && preferences->singleSoloMode;
}

void TavrinDialog::setOutputFormat (OutputFormat format)
{
    // Only the stored preference changes, as the enum's integer value; neither the session nor a
    // panel is told from here.
    if (preferences != nullptr)
        preferences->outputFormat = static_cast<int> (format);
}

// Live mode --------------------------------------------------------------------

bool TavrinDialog::hasDuplexAudioDevice() const
{
    auto* deviceIO = MidiProcessing::getInstance();
    auto* device = deviceIO != nullptr ? deviceIO->getAudioDeviceManager().getCurrentAudioDevice() : nullptr;
    // Live mode needs sound both in and out, so at least one channel must be active each way. A
    // device with two outputs and no active input gives false, as does having no device at all.
    return device != nullptr && ! device->getActiveInputChannels().isZero() && ! device->getActiveOutputChannels().isZero();
}

void TavrinDialog::startLiveMode()
{
    if (! hasDuplexAudioDevice())
    {
        // The click may have switched the button on already, so it is put back before the warning
        // appears.
        if (liveModeButton != nullptr)
            liveModeButton->setToggleState (0);
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Warning", liveModeDeviceWarning, "OK");
        // Leaving here means the engine has not been touched when no suitable device is open.
        return;
    }
    processing->startLiveMode();
    if (liveModeButton != nullptr)
        liveModeButton->setToggleState (1);
    if (liveBypassButton != nullptr)
        liveBypassButton->setEnabled (true);
}

// Also reached when the device link goes down, not just from a click, so the buttons are set here
// and not assumed to be off.
void TavrinDialog::stopLiveMode()
{
    if (liveModeButton != nullptr)
    {
        liveModeButton->setEnabled (true);
        liveModeButton->setToggleState (0);
    }
    if (liveBypassButton != nullptr)
    {
        liveBypassButton->setEnabled (false);
        liveBypassButton->setToggleState (0);
    }
    // Bypass goes with the button, so live mode never comes back bypassed.
    processing->setBypass (false);
    processing->stopLiveMode();
}

void TavrinDialog::setLiveBypass()
{
    // The button is the only source of the wish; without it the engine's bypass stays as it is.
    if (liveBypassButton != nullptr)
        processing->setBypass (liveBypassButton->getToggleState() == 1);
}
