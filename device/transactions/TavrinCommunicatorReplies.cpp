/*
 * Turns the answer to a finished request into stored device data, a captured cab image or an error
 * alert. processReplyQueue takes the pending request once it has ended, and parseReply picks a
 * parser by the request's function id. Answers that may span several frames are collected from the
 * whole request, the others are read from their first frame. A parser that rejects an answer does
 * not fail the transaction: the sequencer judges a step by the request's state alone.
 */
#include "device/transactions/TavrinCommunicator.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/V3Packet.h"
#include "ir/core/IRSyxImage.h"

// The parsing of the unit's replies, picked by the function of the request
// they answer.

namespace
{
// A packet reply is a frame of more than this many bytes.
constexpr int minV3ReplyBytes = 8;

// A cab dump carries the 8192-byte image and may pad it by up to three bytes.
constexpr size_t maxCabDumpBytes = IRDataBlock::numBytes + 3;

bool firstReply (const SysExRequest& request, juce::MidiMessage& out)
{
    return request.getNumReplies() > 0 && request.getReply (out, 0);
}
} // namespace

// Marks an ended request handled once, and the sequencer's retirePending does not free the slot
// before that. A reply is therefore in data before its transaction moves to the next step.
void TavrinCommunicator::processReplyQueue()
{
    if (! pending.handle || pending.handled)
        return;

    const auto state = pending.handle->getState();
    if (state == SysExRequest::State::pending)
        return;

    if (state == SysExRequest::State::complete)
        parseReply (*pending.handle.get());
    // Raised for a request that ended without completing too; otherwise retirePending would keep
    // waiting and the retry would not start.
    pending.handled = true;
}

void TavrinCommunicator::parseReply (const SysExRequest& request)
{
    juce::MidiMessage reply;
    if (! firstReply (request, reply))
        return;

    switch (request.getFunctionId())
    {
        case SYSEX_WHO_AM_I:
            parseIdentify (reply);
            return;
        case SYSEX_QUERY_VERSION:
            parseVersion (reply);
            return;
        case SYSEX_GET_SYSINFO:
            parseSystemInfo (reply);
            return;
        case SYSEX_SET_IRCAP_NAME:
            parseCaptureName (reply);
            return;
        case SYSEX_CONTROL_IRCAP:
            parseCaptureControl (request);
            return;
        case SYSEX_CABNAME:
            parseCabNames (request);
            return;
        case SYSEX_GET_GRID:
        {
            juce::Array<juce::uint16> blockIds, values;
            if (parseGrid (reply, blockIds, values))
                data.grid.assign (blockIds, values);
            return;
        }
        case SYSEX_QUERY_STATES:
        {
            juce::Array<QueryStateRecord> states;
            int scene = data.sceneNumber;
            // Collected into locals, so a failed collection leaves the earlier states and scene
            // number in place.
            if (collectQueryStatesReplies (request, states, scene))
            {
                data.blockStates = states;
                data.sceneNumber = scene;
            }
            return;
        }
        case SYSEX_QUERY_NAME:
            ::parsePresetName (reply, data.presetName);
            return;
        case SYSEX_PATCHNUM:
        {
            juce::uint16 high = 0, low = 0;
            // The two parts are base-128 digits: high 2 and low 5 give patch 2 * 128 + 5 = 261.
            if (parsePatchNumber (reply, high, low))
                data.patchNumber = high * 128 + low;
            return;
        }
        case SYSEX_PARAM_SET:
            parseParameter (reply);
            return;
        case SYSEX_GET_CONFIG:
        {
            juce::uint16 item = 0, value = 0;
            if (parseConfig (reply, item, value) && item == displayOffsetConfigItem)
                data.displayOffset = value;
            return;
        }
        case v3PacketFunction:
            parseFunctionOneReply (request);
            return;
        default:
            return;
    }
}

void TavrinCommunicator::showError (const juce::String& message)
{
    if (alertSink != nullptr)
        alertSink->showWarning ("Error", message);
}

void TavrinCommunicator::parseIdentify (const juce::MidiMessage& reply)
{
    juce::uint8 replyModel = 0;
    const bool known = getStatusReplyModel (reply, replyModel) && replyModel != noDeviceModel
                       && getDeviceModelName (replyModel).isNotEmpty();
    // With no model requested, any known model is accepted; otherwise the model must match
    // exactly.
    const bool asked = requestedModel == noDeviceModel || replyModel == requestedModel;

    if (! known || ! asked)
    {
        showError ("Unable to validate connected device.");
        return;
    }

    // Another unit: nothing learnt from the previous one holds.
    if (data.identified && data.identifiedModel != replyModel)
        data.clearAll();

    setIdentifiedModel (replyModel);
}

void TavrinCommunicator::parseVersion (const juce::MidiMessage& reply)
{
    // The leading colons pick the free function; the plain name would find this member, which does
    // not take these arguments.
    data.deviceInfoValid = ::parseVersion (reply, data.deviceInfo);
    if (! data.deviceInfoValid)
        showError ("Unable to validate connected device.");
}

void TavrinCommunicator::parseSystemInfo (const juce::MidiMessage& reply)
{
    SystemInfo info;
    StatusReply status;
    data.systemInfoValid = parseSysInfo (reply, info, status);
    data.systemInfo = data.systemInfoValid ? info : SystemInfo {};
}

void TavrinCommunicator::parseCaptureName (const juce::MidiMessage& reply)
{
    StatusReply status;
    if (! parseStatusMessage (reply, status) || status.code != 0)
        showError ("Unable to set the name for the captured IR.");
}

// Judges the answer by the command it carries, since one function id serves the whole family of
// capture commands. A cab dump must convert into an image, a raw dump must hold words, and the
// other commands need status 0, except the query.
void TavrinCommunicator::parseCaptureControl (const SysExRequest& request)
{
    captureResult = {};
    bool ok = collectIRCaptureReplies (request, captureResult);

    if (ok)
    {
        switch (captureResult.command)
        {
            case captureCommandCabDump:
                ok = buildCapturedCabImage();
                break;
            case captureCommandRawDump:
                ok = captureResult.statusCode == 0 && captureResult.rawDump.words.getSize() > 0;
                break;
            case captureCommandQuery:
                // Non-zero is no error for a query: the done mark is simply not set and no alert
                // appears.
                if (captureResult.statusCode == 0)
                    getTransaction (TransactionId::performIrCapture).setCaptureDone (true);
                break;
            default:
                ok = captureResult.statusCode == 0;
                break;
        }
    }

    if (! ok)
    {
        // A dump that failed its count or check word is corrupted: none of
        // the words gathered before the failure may pass for a capture.
        captureResult.rawDump.words.reset();
        captureResult.cabDump.words.reset();
        showError ("An error has occurred in the IR capture process.");
    }
}

// Accepts 8192 to 8195 bytes and copies the first 8192, so 8191 is refused as short and 8196 as
// too long. A false result makes parseCaptureControl drop the gathered words.
bool TavrinCommunicator::buildCapturedCabImage()
{
    const auto& words = captureResult.cabDump.words;
    if (words.getSize() < static_cast<size_t> (IRDataBlock::numBytes) || words.getSize() > maxCabDumpBytes)
        return false;

    IRDataBlock block;
    words.copyTo (block.bytes, 0, IRDataBlock::numBytes);
    capturedCabImage.reset();
    return buildCabIRImage (block, 0, data.identifiedModel, capturedCabImage);
}

// With allNamesPending, set by issueCabNameStep, the whole answer goes to cabList; without it the
// answer is taken as one scratch pad name.
void TavrinCommunicator::parseCabNames (const SysExRequest& request)
{
    if (data.allNamesPending)
    {
        data.allNamesPending = false;
        data.cabList.clear();
        collectCabNameReplies (request, data.cabList);
        return;
    }

    if (data.scratchpadPending)
    {
        // Set with the first slot of a run, so the old list is emptied once: repeats 0, 1 and 2
        // give clear and add, add, add.
        data.scratchpadPending = false;
        data.scratchpadList.clear();
    }

    juce::Array<CabNameRecord> records;
    if (collectCabNameReplies (request, records) && ! records.isEmpty())
        data.scratchpadList.add (records.getFirst());
}

void TavrinCommunicator::parseParameter (const juce::MidiMessage& reply)
{
    DeviceParamEntry entry;
    if (parseParamSetReply (reply, entry))
        data.stateModel.updateParam (data.findBlockListSelector (entry.blockId), entry);
}

void TavrinCommunicator::parseFunctionOneReply (const SysExRequest& request)
{
    juce::MidiMessage reply;
    // The result needs no check, as parseReply has already found a first frame in this request.
    firstReply (request, reply);

    // Older units answer their parameter dumps on this function.
    if (! isThirdGenerationModel (SysExView (reply).modelByte()))
    {
        juce::Array<DeviceParamEntry> entries;
        // Parameters are updated after the whole dump has been collected, so a failed collection
        // changes none of them.
        if (collectParamDumpReplies (request, entries))
            for (const auto& entry : entries)
                data.stateModel.updateParam (data.findBlockListSelector (entry.blockId), entry);
        return;
    }

    int opcode = 0;
    // The size test comes first, so a frame of 8 bytes is dropped before its opcode is read; 9 is
    // the shortest that goes on.
    if (reply.getRawDataSize() <= minV3ReplyBytes || ! getV3Opcode (reply, opcode))
        return;

    if ((opcode >= V3Opcode::setParameter && opcode <= V3Opcode::lastParameter) || opcode == V3Opcode::parameterName)
    {
        int selectorA = 0, selectorB = 0;
        juce::uint32 value = 0;
        juce::String name;
        v3Codec.parseParamReply (reply, selectorA, selectorB, value, name);
    }
}
