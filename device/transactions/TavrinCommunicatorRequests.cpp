#include "device/transactions/TavrinCommunicator.h"

#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/V3Packet.h"
#include "device/transactions/CabEasySetupInfo.h"
#include "device/transactions/CommStep.h"

// The requests of the steps, one function per family of steps.

namespace
{
// The capture steps that send a CONTROL_IRCAP command; saving the capture to
// disk asks for the cab dump, as the cab dump step does.
struct CaptureStepCommand
{
    CommStep step;
    int command;
};

constexpr CaptureStepCommand captureStepCommands[] = {
    { irCaptureGui, captureCommandGui },
    { irCaptureSetModeAndMethod, captureCommandModeAndMethod },
    { irCaptureTest, captureCommandTest },
    { performIrCapture, captureCommandPerform },
    { queryIrCapture, captureCommandQuery },
    { irCaptureDumpRaw, captureCommandRawDump },
    { irCaptureDumpCab, captureCommandCabDump },
    { irCaptureSaveToDisk, captureCommandCabDump },
    { irCaptureSaveToUserCabSlot, captureCommandSaveToSlot },
};
} // namespace

juce::uint8 TavrinCommunicator::model() const
{
    return currentDeviceModel.load();
}

std::unique_ptr<SysExRequest> TavrinCommunicator::makeRequest() const
{
    return std::make_unique<SysExRequest> (requestTimeoutMs);
}

void TavrinCommunicator::issue (CommTransaction& t, const juce::MidiMessage& message)
{
    auto request = makeRequest();
    request->setMessage (message);
    issue (t, std::move (request));
}

void TavrinCommunicator::issue (CommTransaction& t, std::unique_ptr<SysExRequest> request)
{
    if (pending.handle.send (io, std::move (request)))
    {
        pending.owner = &t;
        pending.handled = false;
    }
}

void TavrinCommunicator::issueStep (CommTransaction& t, int step)
{
    switch (step)
    {
        case identifyDevice:
        case queryDeviceVersion:
        case querySysInfo:
            issueIdentityStep (t, step);
            return;

        case irCaptureGui:
        case irCaptureSetModeAndMethod:
        case irCaptureSetName:
        case irCaptureSetCabSlot:
        case irCaptureTest:
        case performIrCapture:
        case queryIrCapture:
        case irCaptureDumpRaw:
        case irCaptureDumpCab:
        case irCaptureSaveToUserCabSlot:
        case irCaptureSaveToDisk:
            issueCaptureStep (t, step);
            return;

        case tavrinDisconnect:
        case mute:
            issueLeaveStep (t, step);
            return;

        case getAllCabNames:
        case getScratchpadCabName:
            issueCabNameStep (t, step);
            return;

        case configDisplayOffset:
        case presetQueryStates:
        case getCurrentPatchNum:
        case presetQueryGrid:
        case cab1QueryParams:
        case cab2QueryParams:
        case presetQueryName:
            issuePresetStep (t, step);
            return;

        case setParams:
        case setV3Params:
            issueParamStep (t, step);
            return;

        default:
            return;
    }
}

// Who the unit is, its version and its system information. The version
// query fixes the model byte of every later frame.
void TavrinCommunicator::issueIdentityStep (CommTransaction& t, int step)
{
    juce::MidiMessage message;
    if (step == identifyDevice)
    {
        buildWhoAmI (message);
        issue (t, message);
        return;
    }

    if (! data.identified)
        return;

    if (step == queryDeviceVersion)
    {
        currentDeviceModel = data.identifiedModel;
        v3Codec.setModel (data.identifiedModel);
        buildQueryVersion (message, model());
    }
    else
    {
        buildGetSysInfo (message, model());
    }
    issue (t, message);
}

void TavrinCommunicator::issueCaptureStep (CommTransaction& t, int step)
{
    for (const auto& row : captureStepCommands)
    {
        if (row.step == step)
        {
            issueCaptureControl (t, row.command, step == irCaptureSetModeAndMethod ? captureMode | captureMethod : 0);
            return;
        }
    }

    // Setting the capture's name and setting its cab slot are one message.
    juce::MidiMessage message;
    buildSetIRCaptureName (message, captureSlot, captureName, model());
    issue (t, message);
}

void TavrinCommunicator::issueCaptureControl (CommTransaction& t, int command, int argument)
{
    auto request = makeRequest();
    buildIRCaptureControl (*request, command, argument, model());
    issue (t, std::move (request));
}

// What the program tells the unit before it lets go of it: the editor goes
// away, or the output is muted (a parameter packet on the third generation).
void TavrinCommunicator::issueLeaveStep (CommTransaction& t, int step)
{
    juce::MidiMessage message;
    if (step == tavrinDisconnect)
        buildEditorDisconnect (message, model());
    else if (data.isThirdGeneration())
        v3Codec.requestSetParameter (message, v3MuteBlock, v3MuteParameter, V3Opcode::setParameter, t.getLegacyFlag() ? 1.0f : 0.0f);
    else
        buildMute (message, t.getLegacyFlag() ? 1 : 0, model());
    issue (t, message);
}

// An older unit's names: all of them to one request, then its scratch pads
// one by one from the base slot.
void TavrinCommunicator::issueCabNameStep (CommTransaction& t, int step)
{
    if (step == getAllCabNames && ! getDeviceCapabilities (data.identifiedModel).hasScratchPadNames)
        return;

    auto request = makeRequest();
    if (step == getAllCabNames)
    {
        buildGetCabName (*request, allCabNamesSlot, model());
        data.allNamesPending = true;
        issue (t, std::move (request));
        return;
    }

    if (! buildGetCabName (*request, data.getScratchpadBaseSlot() + t.getRepeatCounter(), model()))
    {
        // A slot the message cannot carry is not asked.
        t.completeLoopItem();
        return;
    }
    if (t.getRepeatCounter() == 0)
        data.scratchpadPending = true;
    issue (t, std::move (request));
}

// An older unit's current preset, piece by piece.
void TavrinCommunicator::issuePresetStep (CommTransaction& t, int step)
{
    juce::MidiMessage message;
    switch (step)
    {
        case configDisplayOffset:
            buildGetDisplayOffset (message, model());
            break;
        case presetQueryStates:
        {
            auto request = makeRequest();
            buildQueryStates (*request, model());
            issue (t, std::move (request));
            return;
        }
        case getCurrentPatchNum:
            buildGetPatchNumber (message, model());
            break;
        case presetQueryGrid:
            buildGetGrid (message, model());
            break;
        case cab1QueryParams:
        case cab2QueryParams:
        {
            const auto block = step == cab1QueryParams ? legacyCab1Block : legacyCab2Block;
            if (! data.grid.contains (block))
                return;
            auto request = makeRequest();
            buildParamDump (*request, block, model());
            issue (t, std::move (request));
            return;
        }
        default:
            buildQueryName (message, model());
            break;
    }
    issue (t, message);
}

// One queued parameter change per request, as a message to an older unit or
// a packet to the third generation.
void TavrinCommunicator::issueParamStep (CommTransaction& t, int step)
{
    if (t.getParamChanges().empty())
        return;

    const auto& change = t.getParamChanges().front();
    juce::MidiMessage message;
    if (step == setV3Params)
        v3Codec.requestSetParameter (message, change.blockId, change.parameterId, change.mode, static_cast<float> (change.value));
    else
        buildParamSet (message, change, model());
    issue (t, message);
}
