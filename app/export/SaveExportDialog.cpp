/*
 * Lets the user load a reference IR, plots the mix, and offers to save it to files or send it to
 * the unit. initialise empties the panel and must run before loadSkin, which builds the widgets
 * from a table of skin entries. After that refresh drives the panel: it rewrites the session's
 * labels when the revision calls for it, redraws the plot when the engine's counter has moved,
 * decides whether the mix has stood still long enough, and from that derives which controls are
 * enabled. Painted buttons report through changeListenerCallback and the other buttons through
 * buttonClicked, while edits and link changes only reset flags that the next refresh or control
 * update reads.
 */
#include "app/export/SaveExportDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/boxes/FileChoosers.h"
#include "app/boxes/ImportNotification.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/StoredNameInputFilter.h"
#include "app/mixer/SlotEditor.h"
#include "base/ThreadCheck.h"
#include "device/transactions/UnitRequests.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/engine/MixOutput.h"
#include "widgets/skin/SkinManager.h"

#include <tuple>

namespace
{
// Drawable buttons dim with their state; other widgets dim themselves.
void setControlEnabled (juce::Component* control, bool enabled)
{
    // A null control passes through both tests untouched, so callers may hand in widgets the skin
    // did not provide. The cast comes first because a drawable button is also a component and
    // would otherwise be switched without being dimmed.
    if (auto* drawable = dynamic_cast<ZEBDrawableButton*> (control))
        drawable->setEnabledAndDim (enabled, true);
    else if (control != nullptr)
        control->setEnabled (enabled);
}

juce::String quoted (const char* text)
{
    return juce::String ("\"") + text + "\"";
}
} // namespace

// Keeps the references and nothing more. The widgets do not exist until loadSkin binds them, which
// is why the methods below test each pointer before using it.
SaveExportDialog::SaveExportDialog (Host& toolHost, Parts parts, SlotEditor& slotEditor)
    : tools (toolHost),
      preferences (parts.basics.preferences),
      skin (parts.basics.skin),
      unit (parts.unit),
      activity (parts.activity),
      mix (parts.mix),
      slots (slotEditor)
{
    setInterceptsMouseClicks (true, true);
}

SaveExportDialog::~SaveExportDialog()
{
    // The activity lives on after this panel and must not be left holding a pointer to it.
    activity.removeListener (this);
}

// Set-up -----------------------------------------------------------------------

void SaveExportDialog::initialise (const juce::Image& backgroundImage)
{
    // This detaches the children without deleting them. The resets below delete the widgets, and
    // the bubble, which is kept, is added again at the end.
    removeAllChildren();
    // There is one loop per widget type, since the addresses in a braced list must all have the
    // same type. A new widget belongs in the loop of its type, or a second initialise would leave
    // the old one behind.
    for (auto* button : { &loadReferenceIR, &freqPlotButton, &timePlotButton, &sendToScratchpad, &easyCabButton, &sendToUserCab, &saveAsFile })
        button->reset();
    for (auto* button : { &removeReferenceIR, &muteReferenceIR, &unmuteReferenceIR, &referenceIRQuestion, &scratchpadDropdown, &scratchpadQuestion, &sendToUserCabQuestion, &saveAsFileQuestion })
        button->reset();
    for (auto* label : { &referenceIRLabel, &irPlotLabel, &bypassedLabel, &auditionToLabel, &scratchpadLabel, &mixedIrNameLabel })
        label->reset();
    irPlot.reset();
    editLed.reset();
    editLabel.reset();

    pendingScratchpadName.clear();
    pendingScratchpad = -1;
    sending = refreshing = mixReady = plotRefreshWanted = false;
    // No plot has the counter -1, so the first refresh always enters the plot branch, even while
    // the engine still reports 0, and the first readiness check starts a fresh wait.
    plotCounterSeen = readyPlotCounter = -1;
    bubbleTarget = nullptr;

    background = backgroundImage;
    saveFolder = juce::File (preferences.saveDir);
    referenceFolder = juce::File (preferences.browseRefirDir);
    activity.addListener (this);
    // The link is read here as well, so the panel does not depend on a change message to learn a
    // state that was reached before it began to listen.
    connected = activity.isLinked();

    bubbleSettings = {};
    bubble.setAlwaysOnTop (true);
    addChildComponent (bubble);
}

// The table is built at the first call and then shared. Each row ties an entry of the skin to the
// member that receives it, so a widget renamed in the skin needs only its string changed here. The
// rows that end in a function finish their widget there and use the member without a null test, so
// they rely on the widget having been made by then.
const SkinTable<SaveExportDialog>& SaveExportDialog::skinTable()
{
    using D = SaveExportDialog;
    using K = SkinKind;
    using O = SkinOption;
    static const SkinTable<D> table {
        "SaveExportSkin",
        {
            { "loadReferenceIR", K::paintedButton, &D::loadReferenceIR },
            { "freqPlotButton", K::paintedButton, &D::freqPlotButton, nullptr, O::toggledOn },
            { "timePlotButton", K::paintedButton, &D::timePlotButton },
            { "sendToScratchpad", K::paintedButton, &D::sendToScratchpad, nullptr, O::disabled },
            { "easyCabButton", K::paintedButton, &D::easyCabButton },
            { "sendToUserCab", K::paintedButton, &D::sendToUserCab, nullptr, O::disabled },
            { "saveAsFile", K::paintedButton, &D::saveAsFile, nullptr, O::disabled },
            { "removeReferenceIR", K::button, &D::removeReferenceIR },
            { "muteReferenceIR", K::button, &D::muteReferenceIR },
            { "unmuteReferenceIR", K::button, &D::unmuteReferenceIR, nullptr, O::hidden },
            { "referenceIRQuestion", K::button, &D::referenceIRQuestion },
            { "scratchpadDropdown", K::button, &D::scratchpadDropdown },
            { "scratchpadQuestion", K::button, &D::scratchpadQuestion },
            { "sendToUserCabQuestion", K::button, &D::sendToUserCabQuestion },
            { "saveAsFileQuestion", K::button, &D::saveAsFileQuestion },
            { "referenceIRLabel", K::label, &D::referenceIRLabel, referencePrompt },
            { "irPlotLabel", K::label, &D::irPlotLabel, "Mix Output Plot (Hz/db)" },
            { "cabProcessingBypassedLabel", K::label, &D::bypassedLabel, "PROCESSING BYPASSED", O::onTop | O::hidden },
            { "auditionToLabel", K::label, &D::auditionToLabel, "Audition to:", O::panelHearsMouse },
            { "scratchpadLabel", K::label, &D::scratchpadLabel, "Scratch Pad 1", O::panelHearsMouse },
            { "mixedIrNameLabel", K::label, &D::mixedIrNameLabel, mixNamePrompt, [] (D& d, auto& s, auto& e)
              {
                  // A single or a double click starts the editing, and losing the focus keeps what
                  // was typed instead of discarding it.
                  d.mixedIrNameLabel->setEditable (true, true, false);
                  applyEditableNameSkin (*d.mixedIrNameLabel, s.readEditableNameProperties (e));
                  // The filter sees only what is typed. Names set by the program go past it, so
                  // proposeMixName cuts them to the same length itself.
                  d.mixedIrNameLabel->setInputFilter (std::make_unique<StoredNameInputFilter> (maxMixNameLength));
              } },
            { "irPlot", K::plot, &D::irPlot, nullptr, [] (D& d, auto& s, auto& e)
              {
                  // Both pictures are kept, because setPlotMode swaps them without going back to
                  // the skin.
                  const auto look = s.readPlotProperties (e);
                  d.frequencyBackground = look.background;
                  d.timeBackground = look.timeBackground;
                  // The picture the plot shows first, drawn in the window's first paint.
                  s.decodeAhead (look.background);
                  d.irPlot->setName ("irPlot");
              } },
            { "divider", K::record, &D::divider },
            { "bubbleMessage", K::record, &D::bubbleSettings },
            { "editLed", K::led, &D::editLed, nullptr, O::disabled },
            { "editLabel", K::readout, &D::editLabel },
        },
    };
    return table;
}

void SaveExportDialog::loadSkin()
{
    if (bindSkin (*this, &skin, skinTable()) == nullptr)
        return;
    // The first paint shows the controls as they stand, not as built.
    shownControls.reset();
    // With shownControls emptied, no set of states can equal it, so this call applies every state
    // to the new widgets.
    updateControls (slots.readSession());
}

// State from the main content component -----------------------------------------

void SaveExportDialog::setScratchpadIndex (int index)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The index counts from 0 and the label from 1, so index 0 reads "Scratch Pad 1". The index is
    // kept even when there is no label to show it.
    scratchpadIndex = index;
    if (scratchpadLabel != nullptr)
        scratchpadLabel->setText ("Scratch Pad " + juce::String (index + 1), juce::dontSendNotification);
}

// A link that comes up only sets the flag, and the next refresh enables the send controls. A link
// that goes down must also end whatever was waiting on the unit.
void SaveExportDialog::deviceLinkChanged()
{
    connected = activity.isLinked();
    if (connected)
        return;
    // Left set, these flags would keep readControlStates at busy and so block saving to a file
    // too, which needs no link.
    sending = refreshing = false;
    // A confirmation of a transfer over a link that went down never comes.
    bubbleTarget = nullptr;
    pendingScratchpad = -1;
}

void SaveExportDialog::sessionSlotsCleared (bool referenceRemoved)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Letting the reference go does not touch the mix name. When mixer slots are emptied, the name
    // goes only with the last of them: with slots 0 and 3 loaded, clearing slot 3 keeps it.
    if (referenceRemoved)
        setReferenceLabel (false);
    else if (! slots.readSession().hasMixSlotLoaded())
        resetMixName();
}

void SaveExportDialog::sessionOpened()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The name typed or proposed for the last session is not this one's.
    resetMixName();
    // This must follow the reset, since updateMixName proposes a name only where the prompt is
    // showing.
    showSession (slots.readSession());
}

void SaveExportDialog::cancelPendingTransfer()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Only the place for the confirmation is forgotten. The sending flag stays as it is, so the
    // controls remain disabled for as long as it is set.
    bubbleTarget = nullptr;
}

void SaveExportDialog::mixEdited()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Nothing leaves until the engine has mixed the edit and the new mix has
    // stood still; the refresh takes it from here.
    mixReady = false;
    // The wait has to restart here. If the engine has not yet begun the new mix at the next
    // refresh, it is neither busy nor at a new counter, and an old start time would make the
    // outdated mix ready at once.
    readySince = juce::Time::getMillisecondCounter();
    // This disables saving and sending immediately instead of at the next refresh.
    updateControls (slots.readSession());
}

// Refresh ------------------------------------------------------------------------

void SaveExportDialog::refresh (const TavrinSession& session)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (sessionRead.isDue (session.getRevision()))
        showSession (session);
    const int counter = mix.getPlotCounter();
    // The counter tells of a new mix and the flag of a changed plot mode. When the counter goes
    // from 4 to 5 the plot is drawn once, and the next refresh finds 5 again and leaves it alone.
    // At counter 0 the curves are cleared.
    if (plotRefreshWanted || counter != plotCounterSeen)
    {
        plotCounterSeen = counter;
        plotRefreshWanted = false;
        if (counter != 0)
            updatePlot();
        else
            clearPlot();
    }
    // This comes before the controls are updated, because they read mixReady and would otherwise
    // lag one refresh behind.
    updateMixReady();
    updateControls (session);
}

void SaveExportDialog::showSession (const TavrinSession& session)
{
    bool mixChanged = false;
    {
        // The lock is held just for reading the flag and is released before the LED is touched.
        const juce::ScopedLock sl (session.getLock());
        mixChanged = session.isMixChanged();
    }
    showReference (session);
    if (editLed != nullptr)
        editLed->setEnabled (mixChanged);
    updateMixName (session);
}

// Shows the prompt, or the file name with the whole path as its tooltip. The path is read from the
// slot editor, so the reference must already be in its slot when this is called with true.
void SaveExportDialog::setReferenceLabel (bool loaded)
{
    if (referenceIRLabel == nullptr)
        return;
    if (! loaded)
    {
        referenceIRLabel->setText (referencePrompt, juce::dontSendNotification);
        referenceIRLabel->setTooltip ({});
        return;
    }
    const auto path = slots.getReferenceIRPath().trimEnd();
    referenceIRLabel->setText (juce::File (path).getFileName(), juce::dontSendNotification);
    referenceIRLabel->setTooltip (path);
}

void SaveExportDialog::showReference (const TavrinSession& session)
{
    const auto missingPath = session.getMissingSlotPath (TavrinSession::referenceSlot);
    // A loaded reference wins over any missing path, and with neither the prompt returns. Only a
    // reference that is named but not loaded goes on to the prefixed text below.
    if (session.isReferenceSlotLoaded() || missingPath.isEmpty())
    {
        setReferenceLabel (session.isReferenceSlotLoaded());
        return;
    }
    if (referenceIRLabel == nullptr)
        return;
    const auto fileName = fileNameOfAnySystemPath (missingPath);
    const auto* prefix = session.isSlotUnreadable (TavrinSession::referenceSlot) ? unreadableReferencePrefix : missingReferencePrefix;
    referenceIRLabel->setText (prefix + fileName, juce::dontSendNotification);
    referenceIRLabel->setTooltip (missingPath);
}

// The prompt also serves as the mark that no name has been given: while the label shows it,
// updateMixName is free to propose one.
void SaveExportDialog::resetMixName()
{
    if (mixedIrNameLabel != nullptr)
        mixedIrNameLabel->setText (mixNamePrompt, juce::dontSendNotification);
}

juce::String SaveExportDialog::proposeMixName (const juce::String& slotName)
{
    // Names made from other names keep to what the unit can show.
    const auto name = toStoredIRName (slotName);
    // The suffix is counted in before the cut, so it always survives whole. If the limit were 20
    // and the suffix 4 characters, a name of 30 would keep its first 16 and end up at exactly 20,
    // while a shorter name would be kept in full.
    const int kept = maxMixNameLength - (int) std::strlen (mixNameSuffix);
    return name.substring (0, kept) + mixNameSuffix;
}

void SaveExportDialog::updateMixName (const TavrinSession& session)
{
    // Any text but the prompt is the user's or an earlier proposal and is left alone. The editing
    // test is needed as well, since the label still returns its old text while its editor is open,
    // and setting a text would close the editor and lose the typing.
    if (mixedIrNameLabel == nullptr || mixedIrNameLabel->getText() != mixNamePrompt || mixedIrNameLabel->isBeingEdited())
        return;

    juce::String firstName;
    {
        const juce::ScopedLock sl (session.getLock());
        if (! session.hasMixSlotLoaded())
            return;
        // The search ends at the first slot that yields a name. With slots 0 and 1 giving none and
        // slot 2 giving "Room", the proposal is made from "Room".
        for (unsigned slot = 0; slot < TavrinSession::numMixerSlots && firstName.isEmpty(); ++slot)
            session.getSlotName (slot, firstName);
    }
    mixedIrNameLabel->setText (proposeMixName (firstName), juce::dontSendNotification);
}

// Sets mixReady once the engine has been idle, with a valid mix and an unchanged plot counter, for
// longer than readyAfterMs. If that were 300 and a new counter were seen at 1000 ms, the refresh
// at 1300 would still say no, because the comparison is strict, and the one at 1400 would say yes.
void SaveExportDialog::updateMixReady()
{
    const auto now = juce::Time::getMillisecondCounter();
    const int counter = mix.getPlotCounter();
    // A new mix restarts the wait too: a remix between two refreshes must not
    // count as a mix that stood still.
    if (mix.isMixBusy() || ! mix.isMixValid() || counter != readyPlotCounter)
    {
        readyPlotCounter = counter;
        mixReady = false;
        readySince = now;
        return;
    }
    mixReady = now - readySince > readyAfterMs;
}

// A field added to ControlStates must be added to both lists, in the same place. Otherwise a
// change in that field alone would compare as equal and updateControls would never apply it.
bool SaveExportDialog::ControlStates::operator== (const ControlStates& other) const
{
    return std::tie (referenceEditable, referenceRemovable, referenceMuted, bypassedShown, canSave, canSend)
           == std::tie (other.referenceEditable, other.referenceRemovable, other.referenceMuted, other.bypassedShown, other.canSave, other.canSend);
}

// The widgets are touched only when a state differs from the last one applied. Code that enables
// or hides one of these widgets elsewhere must therefore empty shownControls, or its change may
// stay in place.
void SaveExportDialog::updateControls (const TavrinSession& session)
{
    const auto states = readControlStates (session);
    if (states == shownControls)
        return;
    shownControls = states;
    applyControlStates (states);
}

SaveExportDialog::ControlStates SaveExportDialog::readControlStates (const TavrinSession& session) const
{
    bool mixLoaded = false, referenceLoaded = false, referenceMissing = false, allMuted = false;
    ControlStates states;
    {
        // Everything taken from the session is read under one lock, so the states describe a
        // single moment and not a mix of before and after an edit.
        const juce::ScopedLock sl (session.getLock());
        mixLoaded = session.hasMixSlotLoaded();
        referenceLoaded = session.isReferenceSlotLoaded();
        referenceMissing = session.getMissingSlotPath (TavrinSession::referenceSlot).isNotEmpty();
        SlotParameters reference;
        // When the slot has no parameters to give, the second half is not evaluated and the
        // reference counts as not muted.
        states.referenceMuted = session.getSlotParameters (TavrinSession::referenceSlot, reference) && reference.muted;
        allMuted = session.areAllLoadedSlotsMuted();
    }
    const bool busy = sending || refreshing || unit.isBusy();

    states.referenceEditable = referenceLoaded && ! busy;
    // A reference the session could not find can only be let go.
    states.referenceRemovable = (referenceLoaded || referenceMissing) && ! busy;
    // Muting every loaded slot shows the same label as a bypass, and outside live mode the label
    // stays hidden in both cases.
    states.bypassedShown = mix.isLiveMode() && (mix.isBypassed() || allMuted);
    states.canSave = mixLoaded && mixReady && ! busy;
    // Sending needs all that saving needs and a link besides. With a mix loaded and ready, nothing
    // busy and no unit linked, canSave is true and canSend is false.
    states.canSend = states.canSave && connected;
    return states;
}

void SaveExportDialog::applyControlStates (const ControlStates& states)
{
    for (auto* button : { muteReferenceIR.get(), unmuteReferenceIR.get() })
        setControlEnabled (button, states.referenceEditable);
    setControlEnabled (removeReferenceIR.get(), states.referenceRemovable);
    // Exactly one of the two buttons is shown, the one that would change the current state. They
    // are switched by the session's state, not by the click, so a mute set from elsewhere shows
    // here too.
    if (muteReferenceIR != nullptr)
        muteReferenceIR->setVisible (! states.referenceMuted);
    if (unmuteReferenceIR != nullptr)
        unmuteReferenceIR->setVisible (states.referenceMuted);
    if (bypassedLabel != nullptr)
        bypassedLabel->setVisible (states.bypassedShown);

    // The name can be edited only while the mix can be saved. The casts give the list one common
    // type, as the widgets are of different classes.
    for (juce::Component* control : { static_cast<juce::Component*> (mixedIrNameLabel.get()), static_cast<juce::Component*> (saveAsFile.get()) })
        setControlEnabled (control, states.canSave);
    for (juce::Component* control : { static_cast<juce::Component*> (sendToScratchpad.get()),
                                      static_cast<juce::Component*> (scratchpadDropdown.get()),
                                      static_cast<juce::Component*> (scratchpadLabel.get()),
                                      static_cast<juce::Component*> (auditionToLabel.get()),
                                      static_cast<juce::Component*> (easyCabButton.get()),
                                      static_cast<juce::Component*> (sendToUserCab.get()) })
        setControlEnabled (control, states.canSend);
}

// Plot ---------------------------------------------------------------------------

void SaveExportDialog::setPlotMode (bool frequency)
{
    if (freqPlotButton != nullptr && freqPlotButton->getToggleState() != (frequency ? 1 : 0))
        freqPlotButton->setToggleState (frequency ? 1 : 0);
    if (timePlotButton != nullptr && timePlotButton->getToggleState() != (frequency ? 0 : 1))
        timePlotButton->setToggleState (frequency ? 0 : 1);
    if (irPlot != nullptr)
        irPlot->setBackgroundImage (frequency ? frequencyBackground : timeBackground);
    // Changing the mode does not move the engine's counter, so without this flag the refresh below
    // would see no reason to draw and the old curve would stay over the new background.
    plotRefreshWanted = true;
    // Redrawn now, not at the next refresh.
    refresh (slots.readSession());
    if (irPlot != nullptr)
        irPlot->repaint();
}

void SaveExportDialog::updatePlot()
{
    if (irPlot == nullptr)
        return;
    const juce::ScopedLock pl (plotLock);
    // If neither button is on, the block stays empty and the plot is left without a curve.
    juce::MemoryBlock values;
    if (freqPlotButton != nullptr && freqPlotButton->getToggleState() == 1)
        mix.getSpectrumPlot (values);
    else if (timePlotButton != nullptr && timePlotButton->getToggleState() == 1)
        mix.getWaveformPlot (values);
    irPlot->clearCurves();
    // The block's size is in bytes and the curve's in values, so 4096 bytes become 1024 floats.
    if (values.getSize() > 0)
        irPlot->setCurve (static_cast<const float*> (values.getData()), (int) (values.getSize() / sizeof (float)));
}

void SaveExportDialog::clearPlot()
{
    const juce::ScopedLock pl (plotLock);
    if (irPlot != nullptr)
        irPlot->clearCurves();
}

// Painting and user actions ------------------------------------------------------------

void SaveExportDialog::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty())
        return;
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
    // Drawn after the background so that it lies on top of it.
    if (divider.image.isValid())
        g.drawImageAt (divider.image, divider.position.x, divider.position.y);
}

juce::String SaveExportDialog::referenceHelpText()
{
    return "An IR created using a power amp will bear the tonal coloration of that power amp. A separate IR of JUST the "
           "power amp can be used to correct this effect. When you load a reference IR here, it is subtracted "
           "individually from every IR in your cab mix to correct the response. A separate batch utility is included "
           "under TOOLS.  IRs captured using the new DI-box-based "
           + quoted ("Method 2")
           + " are created without the tonal coloration of a power amp. See Help | IR Capture Guide for details.";
}

juce::String SaveExportDialog::scratchpadHelpText()
{
    return "The Scratchpad allows you to audition a mix in the Vortan II without over-writing any of its User Cab "
           "slots.\n\nUse the EZ Setup button below to temporarily configure the cab block(s) of your current preset "
           "to use the Scratchpad.\n\nPress the "
           + quoted ("Send Mix to Scratchpad")
           + " button to send your mix to the Vortan Scratchpad. This must be done every time you make a change to "
             "your cab mix.\n\nTavrin must be connected to an Vortan II for this button to do anything.\n\nThis "
             "feature is only available in the standalone version of Tavrin.";
}

juce::String SaveExportDialog::userCabHelpText()
{
    return "The Vortan II stores User Cabs in its own memory slots.\n\nPress the " + quoted ("Send Mix to User Cab #")
           + " button to write your cab mix directly to a memory slot in the Vortan.\n\nTavrin must be connected to an "
             "Vortan II for this button to do anything.\n\nThis feature is only available in the standalone version "
             "of Tavrin.";
}

juce::String SaveExportDialog::saveHelpText()
{
    return "Press the " + quoted ("Save Mix to File")
           + " button to save your cab mix to your computer.\n\nThis creates TWO files: One .syx for use with Quarvel "
             "Audio hardware products and a .IR file for use in Tavrin.\n\nThis feature is available even when Tavrin "
             "is not connected to an Vortan II.\n\nTIP: You may also want to save your entire Session from the Tavrin "
             "main menu.";
}

void SaveExportDialog::showHelp (const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, text, "OK");
}

// Each member is compared by address, so a widget the skin did not provide is null and never
// matches a real button. The two mute buttons share one branch, in which the comparison itself
// gives the new state: true from mute, false from unmute.
void SaveExportDialog::buttonClicked (juce::Button* button)
{
    if (button == referenceIRQuestion.get())
        showHelp (referenceHelpText());
    else if (button == scratchpadQuestion.get())
        showHelp (scratchpadHelpText());
    else if (button == sendToUserCabQuestion.get())
        showHelp (userCabHelpText());
    else if (button == saveAsFileQuestion.get())
        showHelp (saveHelpText());
    else if (button == scratchpadDropdown.get())
        tools.showScratchpadMenu (scratchpadLabel.get(), this);
    else if (button == muteReferenceIR.get() || button == unmuteReferenceIR.get())
        slots.setSlotMuted (TavrinSession::referenceSlot, button == muteReferenceIR.get());
    else if (button == removeReferenceIR.get())
        slots.removeIR (TavrinSession::referenceSlot, false);
}

// The label opens the same menu as the button beside it. The enabled tests keep it quiet while the
// mix cannot be sent, as readControlStates then has the label disabled.
void SaveExportDialog::mouseDown (const juce::MouseEvent& event)
{
    if (scratchpadLabel != nullptr && event.eventComponent == scratchpadLabel.get() && scratchpadLabel->isEnabled()
        && isEnabled())
        tools.showScratchpadMenu (scratchpadLabel.get(), this);
}

void SaveExportDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A button's focus or right click is no press.
    if (auto* button = dynamic_cast<ZEBPaintedButton*> (source); button != nullptr && button->getEventCode() != ZEBEffectParam::clicked)
        return;
    if (source == freqPlotButton.get() || source == timePlotButton.get())
        setPlotMode (source == freqPlotButton.get());
    else if (source == loadReferenceIR.get())
        chooseReferenceIR();
    else if (source == sendToScratchpad.get())
        sendMixToDevice();
    else if (source == sendToUserCab.get())
        sendMixToUserCab();
    else if (source == easyCabButton.get())
        startEasySetup();
    else if (source == saveAsFile.get())
        saveMixToFile();
}

// The reference IR and file drops ---------------------------------------------------

void SaveExportDialog::chooseReferenceIR()
{
    // The chooser answers later, when the panel may already be gone. The safe pointer then reads
    // as null, and a cancelled choice arrives as an empty array.
    juce::Component::SafePointer<SaveExportDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::openFile, "Load Reference IR", referenceFolder, "*.wav;*.syx;*.ir;*.irx" },
                        [self] (const juce::Array<juce::File>& chosen)
                        {
                            if (self != nullptr && ! chosen.isEmpty())
                                self->loadReferenceFile (chosen.getFirst());
                        });
}

void SaveExportDialog::loadReferenceFile (const juce::File& file)
{
    // The folder is remembered before the load, so the next chooser opens there even if this file
    // turns out to be unusable.
    referenceFolder = file.getParentDirectory();
    preferences.browseRefirDir = referenceFolder.getFullPathName();

    IRBatchLoader loader (juce::StringArray (file.getFullPathName()));
    // The record is shared because this method returns before the notification is answered. The
    // copy held by the callback keeps it alive, while show itself is given only a plain pointer.
    auto record = std::make_shared<IRRecord>();
    // One path: the record tells how its load went.
    loader.loadNextFile (*record);
    // As for a slot: why a file failed, and which channel of a stereo one.
    ImportNotification (ImportNotification::Kind::import).show ({ record.get() }, [self = juce::Component::SafePointer<SaveExportDialog> (this), record]
                                                                {
                                                                    if (self != nullptr)
                                                                        self->useReference (*record); });
}

// Runs once the notification has been answered, since the silence test below looks at the chosen
// channel. A failed or silent file leaves the current reference and its label as they were.
void SaveExportDialog::useReference (IRRecord& record)
{
    if (! record.ok)
        return;
    // Nothing can be compensated by silence.
    if (record.getChosenChannel().getNumKept() == 0)
    {
        showErrorAlert (silentReferenceText);
        return;
    }
    // The slot is filled first, because setReferenceLabel asks the slot editor for the path it
    // shows.
    slots.loadReference (record);
    setReferenceLabel (true);
}

// Every drag is accepted, whatever its number or type of files, so that filesDropped can tell the
// user what is expected instead of the drop being silently refused.
bool SaveExportDialog::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void SaveExportDialog::filesDropped (const juce::StringArray& files, int, int)
{
    // The panel's one file input is the reference IR.
    if (files.size() != 1)
    {
        showErrorAlert ("Drop one IR file here to load it as the reference IR.");
        return;
    }
    // The file's type is not tested here. A dropped file takes the same path as a chosen one, so
    // the notification reports a load that failed.
    loadReferenceFile (juce::File (files[0]));
}
