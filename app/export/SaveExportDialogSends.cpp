// Sending the mix to the connected unit, and following the unit's transfers.

#include "app/boxes/AlertBoxes.h"

#include "app/boxes/PaddedEditorText.h"
#include "app/export/SaveExportDialog.h"
#include "app/mixer/SlotEditor.h"
#include "base/ThreadCheck.h"
#include "device/transactions/UnitRequests.h"
#include "ir/engine/MixOutput.h"

// Takes the mix to the connected unit in two stages. A request first checks live mode and the mix
// name, then either encodes and sends the image to a scratch pad or opens the cab picker. The
// device activity's callbacks later report how the transfer ended. Between the stages,
// bubbleTarget, sending and the pending scratch pad remember what was asked, so the end can rename
// the pad and confirm at the right button.
void SaveExportDialog::showLiveModeWarning (const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, {}, text, "OK");
}

// A missing field fails like an empty one, so callers may dereference the label after a true
// result.
bool SaveExportDialog::validateMixName (juce::Label* nameField)
{
    if (nameField != nullptr && nameField->getText().isNotEmpty())
        return true;
    showErrorAlert (emptyNameText);
    return false;
}

void SaveExportDialog::sendMixToDevice()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    DeviceInfo device {};
    SystemInfo system {};
    unit.getDeviceInfo (device);
    unit.getSystemInfo (system);
    if (mix.isLiveMode())
        return showLiveModeWarning (liveModeWarningText);
    if (! validateMixName (mixedIrNameLabel.get()))
        return;

    const auto name = getPaddedEditorText (mixedIrNameLabel.get());
    // Encoding comes first because the send below reads the image from the same mix object.
    if (! mix.encodeMixForDevice (LocationKind::scratchPad, scratchpadIndex, &device, &system, name))
        return;

    // A send already under way keeps the unit; this one then never started,
    // and the end of that other send confirms nothing at this button.
    const bool idleBefore = ! unit.getTransaction (TransactionId::sendIR).isActive();
    mix.sendSyxImage (mix.getMixImage());
    // Returning here leaves bubbleTarget and the pending pad as they were, so a running send keeps
    // its own.
    if (! idleBefore || ! unit.getTransaction (TransactionId::sendIR).isActive())
        return;

    bubbleTarget = sendToScratchpad.get();
    sending = true;
    // The cached list shows the new name once the unit has taken it.
    pendingScratchpad = scratchpadIndex;
    pendingScratchpadName = name;
}

void SaveExportDialog::sendMixToUserCab()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (mix.isLiveMode())
        return showLiveModeWarning (liveModeWarningText);
    if (! validateMixName (mixedIrNameLabel.get()))
        return;

    tools.getCabPicker().show (-1, mixedIrNameLabel->getText());
    bubbleTarget = sendToUserCab.get();
}

void SaveExportDialog::startEasySetup()
{
    if (mix.isLiveMode())
        return showLiveModeWarning (liveModeWarningText);
    unit.startLoadPreset();
}

void SaveExportDialog::deviceTransfersChanged()
{
    // Any send keeps the mix from leaving until it has ended.
    if (activity.isSending())
        sending = true;
    // This follows the activity both ways, whereas sending is only raised here and waits for the
    // end of the send to drop.
    refreshing = activity.isReadingCabNames();
}

void SaveExportDialog::deviceTransactionFailed()
{
    cancelPendingTransfer();
}

void SaveExportDialog::imageSendEnded()
{
    if (activity.getLastSendResult() == DeviceActivity::SendResult::done)
        return transferFinished();
    sending = false;
    // The unit did not take the image, so the cached pad name must stay unchanged.
    pendingScratchpad = -1;
    cancelPendingTransfer();
}

void SaveExportDialog::transferFinished()
{
    sending = false;
    slots.mixSent();
    if (editLed != nullptr)
        editLed->setEnabled (false);
    applyPendingScratchpadName();
    showTransferMessage (transferCompleteText);
}

void SaveExportDialog::applyPendingScratchpadName()
{
    // Negative means no pad awaits a name; pad 0 is valid and passes.
    if (pendingScratchpad < 0)
        return;
    unit.setScratchpadCabName ((juce::uint16) pendingScratchpad, pendingScratchpadName);
    pendingScratchpad = -1;
}

void SaveExportDialog::showTransferMessage (const juce::String& text)
{
    // Taking the target clears it even when no bubble follows, so a later call cannot confirm the
    // same request twice.
    auto* target = std::exchange (bubbleTarget, nullptr);
    if (target == nullptr || (target != sendToScratchpad.get() && target != sendToUserCab.get() && target != saveAsFile.get()))
        return;

    juce::AttributedString message;
    message.append (text, bubbleSettings.font, bubbleSettings.textColour);
    message.setJustification (juce::Justification::centred);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleSettings.backgroundColour);
    bubble.showAt (target, message, bubbleSettings.popTimeMs, false, false);
}
