// What the capture panel's buttons set going on the unit, and what comes back:
// the capture and its plot, the files, the user cab.

#include "tools/capture/IRCaptureDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/boxes/FileChoosers.h"
#include "app/boxes/PaddedEditorText.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/DialogLaunch.h"
#include "app/ground/FileNameChars.h"
#include "app/ground/SaveTarget.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"
#include "ir/core/PlotMapping.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBPaintedButton.h"

#include <cmath>

namespace
{
// The lookup indexes the array with the number behind a Waiting value, so the array has to list
// the transactions in the order in which Waiting declares its values. A value added or moved there
// needs the same change here, or the dialog will watch the wrong transaction.
TransactionId transactionFor (int waitingFor)
{
    const TransactionId ids[] = { TransactionId::performIrCapture, TransactionId::irCaptureDumpCab, TransactionId::saveIrCaptureToUserCabSlot };
    return ids[waitingFor];
}
} // namespace

// Starts a capture under the name in the field. The state flags and the overlay change only once
// the command has been accepted, so a refused start leaves neither a running capture nor a covered
// panel.
void IRCaptureDialog::startCapture()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (nameField == nullptr)
        return;
    if (plot != nullptr)
        plot->clearCurves();
    captureName = getPaddedEditorText (nameField.get());
    // Saving proposes the capture's own name until a generated file name replaces it.
    pendingFileName = captureName;
    // Slot code 0: the unit puts a new capture into scratch pad 1.
    if (! startCaptureCommand (captureCommandPerform, Waiting::capture, 0))
        return;

    captureRunning = true;
    // The earlier capture stops counting as available as soon as a new one runs, and its verdict
    // on bad data goes with it.
    captureAvailable = false;
    captureInvalid = false;
    if (overlay != nullptr)
    {
        overlay->setVisible (true);
        overlay->toFront (false);
    }
}

void IRCaptureDialog::startSaveToFile()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    startCaptureCommand (captureCommandCabDump, Waiting::cabDump, 0);
}

// All three commands go through here. An entry joins the waiting list only when the command has
// really started. The transaction must already be active when startIRCaptureCommand returns true,
// because collectEndedTransactions takes an inactive one for ended and would read whatever result
// it holds.
bool IRCaptureDialog::startCaptureCommand (int command, Waiting waitFor, juce::uint16 slotCode)
{
    if (! capture.startIRCaptureCommand (command, capture.getCaptureMode(), capture.getCaptureMethod(), captureName, slotCode))
        return false;
    waiting.push_back (waitFor);
    return true;
}

void IRCaptureDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (generatorButton != nullptr && source == generatorButton.get())
    {
        // Other events of this button are dropped here and never reach the generator check below.
        if (generatorButton->getEventCode() == ZEBEffectParam::clicked)
            openNameGenerator();
        return;
    }
    if (nameGenerator != nullptr && source == nameGenerator.get())
        nameGeneratorEnded();
}

// Polls the unit for each waiting command in two passes. The first moves the ended ones, with
// their results, into a local list; the second hands them on in the order they were started. A
// result that is neither done, notConnected nor aborted arrives as not done with the link intact.
void IRCaptureDialog::collectEndedTransactions()
{
    // Ended ones are taken off the list before any is handled: handling one
    // may start another.
    std::vector<std::pair<Waiting, TransactionResult>> ended;
    for (auto it = waiting.begin(); it != waiting.end();)
    {
        const auto& transaction = unit.getTransaction (transactionFor ((int) *it));
        if (transaction.isActive())
        {
            // The iterator moves on by hand only for entries that stay; for the others erase
            // returns the next one.
            ++it;
            continue;
        }
        ended.emplace_back (*it, transaction.getResult());
        it = waiting.erase (it);
    }
    for (const auto& [which, result] : ended)
        transactionEnded (which, result == TransactionResult::done, result == TransactionResult::notConnected || result == TransactionResult::aborted);
}

void IRCaptureDialog::transactionEnded (Waiting which, bool done, bool linkLost)
{
    switch (which)
    {
        case Waiting::capture:
            captureEnded (done, linkLost);
            return;
        case Waiting::cabDump:
            // The dump is the first half of saving to files: the chooser opens only when the cab
            // image has arrived. A failed dump ends the save here without a file being touched.
            if (done)
                saveCaptureToFiles();
            return;
        case Waiting::userCabWrite:
            if (done)
            {
                if (sendButton != nullptr)
                    showBubble (*sendButton, irSavedText);
                // New names come only after the write has succeeded, since changing the name field
                // asks for a new capture. A failed write keeps the name, so the same capture can
                // be sent again.
                applyGeneratedNames();
            }
            return;
    }
}

void IRCaptureDialog::captureEnded (bool done, bool linkLost)
{
    // The result counts only while a capture is marked as running, so the flag going down first
    // also keeps a second call from handling the same end twice.
    if (! captureRunning)
        return;
    captureRunning = false;
    if (overlay != nullptr)
        overlay->setVisible (false);

    if (done)
    {
        processCapturedIR();
        captureAvailable = true;
        if (unsavedLabel != nullptr)
            unsavedLabel->setVisible (true);
    }
    else
        // A dump the line spoilt fails its step's checks: corrupted, like a
        // dump whose words are no numbers.
        showErrorAlert (linkLost ? lostLinkText : processingErrorText);
}

// Turns the raw dump into samples and a curve. Each step runs only if the one before it succeeded,
// and one alert at the end covers whichever step failed.
void IRCaptureDialog::processCapturedIR()
{
    // Clearing first means that a dump of the wrong length leaves zeros behind and not the samples
    // of the previous capture.
    std::fill (capturedIR.begin(), capturedIR.end(), 0.0);
    const auto& words = capture.getCaptureResult().rawDump.words;

    // A dump of another length, or with a word that is no number, is corrupted.
    bool ok = words.getSize() == (size_t) capturedSamples * sizeof (juce::uint32);
    if (ok)
    {
        std::vector<juce::uint32> samples ((size_t) capturedSamples);
        words.copyTo (samples.data(), 0, words.getSize());
        // The finite check runs over the converted values, because a 32-bit word can have the
        // right size and still stand for infinity or NaN.
        ok = convertRawIRSamples (samples.data(), capturedIR.data())
             && std::all_of (capturedIR.begin(), capturedIR.end(), [] (double v)
                             { return std::isfinite (v); });
    }
    // The left side is tested first, so rejected samples are never handed to the plot mapping.
    ok = ok && plotWaveform (plotPoints, capturedIR.data(), -1.0f, plotSamples.data(), 1.0f);

    if (ok && plot != nullptr)
        plot->setCurve (plotSamples.data(), plotPoints);
    if (! ok)
    {
        captureInvalid = true;
        showErrorAlert (processingErrorText);
    }
}

// Saving as files ---------------------------------------------------------------

void IRCaptureDialog::saveCaptureToFiles()
{
    const auto baseName = removeIllegalFileNameChars (pendingFileName.trimEnd());
    const auto proposed = saveFolder.getChildFile (baseName + ".syx");
    // Model and image are read before the chooser opens and travel by value in its callback. The
    // answer may come much later, when another unit could be connected or the capture's image
    // replaced.
    const auto model = unit.getConnectedModel();
    const auto image = capture.getCapturedCabImage();

    juce::Component::SafePointer<IRCaptureDialog> self (this);
    // The chooser asks before either file the save writes replaces one.
    const auto filesWritten = [] (const juce::File& chosen)
    {
        // This has to derive the target exactly as writeChosen does; otherwise the question about
        // replacing would name other files than those written.
        const auto target = SaveTarget::withExtension (chosen, { ".syx", ".ir" });
        return juce::Array<juce::File> { target, target.withFileExtension (".ir") };
    };
    // The chooser answers later, possibly after the dialog is gone, hence the safe pointer. A
    // cancelled chooser gives an empty list, whose getFirst is a default File; the generated names
    // are applied in that case too.
    FileChoosers::open ({ ChooserRequest::Kind::saveFile, "Save", proposed, "*.syx", filesWritten },
                        [self, model, image] (const juce::Array<juce::File>& files)
                        {
                            if (self == nullptr)
                                return;
                            const auto chosen = files.getFirst();
                            if (chosen != juce::File())
                                self->writeChosen (chosen, model, image);
                            else
                                self->applyGeneratedNames();
                        });
}

// Writing comes before the names are applied: the files carry captureName, and changing the name
// field starts the name check.
void IRCaptureDialog::writeChosen (const juce::File& chosen, juce::uint8 model, const juce::MemoryBlock& image)
{
    writeCaptureFiles (SaveTarget::withExtension (chosen, { ".syx", ".ir" }), model, image);
    applyGeneratedNames();
}

void IRCaptureDialog::writeCaptureFiles (const juce::File& target, juce::uint8 model, const juce::MemoryBlock& image)
{
    // The folder is remembered before anything is written, so the next chooser opens there even if
    // this write fails.
    saveFolder = target.getParentDirectory();
    preferences.tools.irCaptureSaveDir = saveFolder.getFullPathName();

    // The .syx file decides whether the capture counts as saved. If it fails, the .ir file is not
    // attempted and the unsaved mark stays.
    if (const auto syxWritten = writeSyxFile (target.getFullPathName(), image, model); syxWritten.failed())
    {
        showErrorAlert (juce::String (syxWriteErrorText) + "\n\n" + syxWritten.getErrorMessage());
        return;
    }
    if (saveButton != nullptr)
        showBubble (*saveButton, fileSavedText);
    if (unsavedLabel != nullptr)
        unsavedLabel->setVisible (false);

    if (const auto irWritten = writeIrFile (target.getFullPathName(), captureName, capturedIR.data(), false); irWritten.failed())
        showErrorAlert (juce::String (irWriteErrorText) + "\n\n" + irWritten.getErrorMessage());
}

// The user cab and the name generator ---------------------------------------------

void IRCaptureDialog::saveToUserCab()
{
    // Without device information there is no slot list to offer, so nothing opens. System
    // information is optional and goes in as a null pointer when the unit has none to give.
    TAVRIN_ASSERT_MESSAGE_THREAD();
    DeviceInfo device;
    SystemInfo system;
    if (! unit.getDeviceInfo (device))
        return;
    const bool hasSystem = unit.getSystemInfo (system);
    juce::Component::SafePointer<IRCaptureDialog> self (this);
    // The model byte is kept with the callback, so the slot code is later worked out for the same
    // model whose slots the user saw.
    getCabSlotChooser().chooseUserCabSlot (device, hasSystem ? &system : nullptr, captureName.trimEnd(), getParentComponent(), [self, model = (int) device.modelByte] (int result, int slot)
                                           {
                                          if (self != nullptr && result == CabSlotChooser::resultSend)
                                              self->writeToUserCab (model, slot); });
}

void IRCaptureDialog::writeToUserCab (int model, int slot)
{
    startCaptureCommand (captureCommandSaveToSlot, Waiting::userCabWrite, getUserCabSlotCode (model, slot));
}

void IRCaptureDialog::openNameGenerator()
{
    auto& generator = getNameGenerator();
    // The panel is filled before it is shown. The launch does not wait for an answer; that comes
    // back as a change message through changeListenerCallback.
    generator.prepareNameGenerator (generatorState.entries, ".syx", generatorState.iterationEntry);
    juce::DialogWindow::LaunchOptions options;
    setToolWindowOptions (options, "Auto Generate IR Name", generator, getParentComponent());
    launchDialogAsync (options);
}

void IRCaptureDialog::nameGeneratorEnded()
{
    if (! nameGenerator->isAccepted())
        return;
    generatorState.collectGeneratedNames (*nameGenerator, &preferences);
    applyGeneratedNames();
}

// Does nothing when the generator state has no names to give. Callers run it after a save or a
// write, when the old name is no longer needed.
void IRCaptureDialog::applyGeneratedNames()
{
    const auto names = generatorState.applyGeneratedNames (captureName);
    if (! names.has_value())
        return;
    // A changed name runs the name check, which asks for a new capture.
    if (nameField != nullptr)
        nameField->setText (names->irName, juce::sendNotificationSync);
    // Set after the field, so whatever the synchronous text handlers do to the pending name is
    // overwritten by the generated one.
    pendingFileName = names->pendingFileName;
}
