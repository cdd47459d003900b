/*
 * Builds the engine's transactions from a static table and holds the calls that start them, answer
 * queries and pass events on. The constructor fills the transaction objects and the priority list
 * once. A starter then marks its transaction active and leaves the arguments in members or in the
 * transaction itself; it runs no step. Events collect in pendingEvents and reach the listeners
 * later, in order. What is known about the unit sits in data, which decides between the legacy and
 * the third-generation transactions.
 */
#include "device/transactions/TavrinCommunicator.h"

#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/transactions/CommStep.h"

#include <utility>

// Construction, the starters and the queries. The sequencer, the requests of
// the steps and the parsing of the unit's replies each have a file of their own.

namespace
{
using TX = TransactionId;

struct StepSpec
{
    int step;
    // Passed on to appendStep. App Disconnect is the only row below with optional steps.
    bool mandatory;
};

// The legacy Load Preset sets this size: seven steps of its own plus begin and complete make nine.
// A row with more entries than this does not compile.
constexpr int maxStepsPerTransaction = 9;

// One row of the table below. defineTransactions finds the transaction object through id, not
// through the row's position.
struct TransactionDefinition
{
    TX id;
    const char* name;
    // IR Capture GUI names one event for both begin and end, so the value alone does not tell a
    // listener which of the two it hears.
    CommEvent beginEvent;
    CommEvent endEvent;
    // Must equal the number of entries written in steps. A smaller count drops the last ones, the
    // complete step first; a larger one appends zero-filled, optional steps.
    int numSteps;
    StepSpec steps[maxStepsPerTransaction];
};

constexpr StepSpec mandatoryStep (CommStep step) { return { step, true }; }
constexpr StepSpec optionalStep (CommStep step) { return { step, false }; }

// Every row opens with this step and closes with completeStep, and both count in numSteps:
// Hardware Mute has one step of its own and so says 3.
constexpr StepSpec beginStep = mandatoryStep (beginCommunications);
constexpr StepSpec completeStep = mandatoryStep (completeCommunications);

// The transactions in the order the engine holds them.
const TransactionDefinition definitions[] = {
    { TX::queryDevice, "Query device", commEventQueryDeviceBegin, commEventQueryDeviceEnd, 6, { beginStep, mandatoryStep (identifyDevice), mandatoryStep (queryDeviceVersion), mandatoryStep (querySysInfo), mandatoryStep (tavrinDisconnect), completeStep } },
    { TX::sendIR, "Send IR", commEventSendIRBegin, commEventSendIREnd, 4, { beginStep, mandatoryStep (cabIrImportInit), mandatoryStep (cabIrImportCheck), completeStep } },
    { TX::irCaptureGui, "IR Capture GUI", commEventCaptureGui, commEventCaptureGui, 3, { beginStep, mandatoryStep (irCaptureGui), completeStep } },
    { TX::setIrCaptureModeAndMethod, "Set IR Capture mode and method", commEventCaptureModeBegin, commEventCaptureModeEnd, 3, { beginStep, mandatoryStep (irCaptureSetModeAndMethod), completeStep } },
    { TX::setIrCaptureName, "Set IR Capture name", commEventCaptureNameBegin, commEventCaptureNameEnd, 3, { beginStep, mandatoryStep (irCaptureSetName), completeStep } },
    { TX::setIrCaptureCabSlot, "Set IR Capture cab slot", commEventCaptureSlotBegin, commEventCaptureSlotEnd, 3, { beginStep, mandatoryStep (irCaptureSetCabSlot), completeStep } },
    { TX::irCaptureTest, "IR Capture test", commEventCaptureTestBegin, commEventCaptureTestEnd, 3, { beginStep, mandatoryStep (irCaptureTest), completeStep } },
    { TX::performIrCapture, "Perform IR Capture", commEventPerformCaptureBegin, commEventPerformCaptureEnd, 6, { beginStep, mandatoryStep (irCaptureSetName), mandatoryStep (performIrCapture), mandatoryStep (queryIrCapture), mandatoryStep (irCaptureDumpRaw), completeStep } },
    { TX::irCaptureDumpRaw, "IR Capture dump raw", commEventDumpRawBegin, commEventDumpRawEnd, 3, { beginStep, mandatoryStep (irCaptureDumpRaw), completeStep } },
    { TX::irCaptureDumpCab, "IR Capture dump cab", commEventDumpCabBegin, commEventDumpCabEnd, 3, { beginStep, mandatoryStep (irCaptureDumpCab), completeStep } },
    { TX::saveIrCaptureToUserCabSlot, "Save IR Capture to user cab slot", commEventSaveToSlotBegin, commEventSaveToSlotEnd, 4, { beginStep, mandatoryStep (irCaptureSetCabSlot), mandatoryStep (irCaptureSaveToUserCabSlot), completeStep } },
    { TX::saveIrCaptureToDisk, "Save IR Capture to disk", commEventSaveToDiskBegin, commEventSaveToDiskEnd, 3, { beginStep, mandatoryStep (irCaptureSaveToDisk), completeStep } },
    { TX::hardwareMute, "Hardware Mute", commEventHardwareMuteBegin, commEventHardwareMuteEnd, 3, { beginStep, mandatoryStep (mute), completeStep } },
    { TX::appDisconnect, "App Disconnect", commEventAppDisconnectBegin, commEventAppDisconnectEnd, 4, { beginStep, optionalStep (mute), optionalStep (tavrinDisconnect), completeStep } },
    { TX::refreshCabNamesLegacy, "Refresh Cab Names", commEventRefreshCabNamesBegin, commEventRefreshCabNamesEnd, 4, { beginStep, mandatoryStep (getAllCabNames), mandatoryStep (getScratchpadCabName), completeStep } },
    { TX::loadPresetLegacy, "Load Preset", commEventLoadPresetBegin, commEventLoadPresetEnd, 9, { beginStep, mandatoryStep (configDisplayOffset), mandatoryStep (presetQueryStates), mandatoryStep (getCurrentPatchNum), mandatoryStep (presetQueryGrid), mandatoryStep (cab1QueryParams), mandatoryStep (cab2QueryParams), mandatoryStep (presetQueryName), completeStep } },
    { TX::setMultipleParamsLegacy, "Set Multiple Params", commEventSetParamsBegin, commEventSetParamsEnd, 3, { beginStep, mandatoryStep (setParams), completeStep } },
    { TX::loadPresetV3, "Load Preset", commEventLoadPresetBegin, commEventLoadPresetEnd, 3, { beginStep, mandatoryStep (getV3PatchData), completeStep } },
    { TX::refreshCabNamesV3, "Refresh Cab Names", commEventRefreshCabNamesBegin, commEventRefreshCabNamesEnd, 3, { beginStep, mandatoryStep (getV3UserCabinets), completeStep } },
    { TX::setMultipleParamsV3, "Set Multiple Params", commEventSetParamsBegin, commEventSetParamsEnd, 3, { beginStep, mandatoryStep (setV3Params), completeStep } },
};

// The order in which the tick looks for an active transaction.
constexpr TX priorityOrder[] = {
    TX::queryDevice,
    TX::appDisconnect,
    TX::sendIR,
    TX::irCaptureGui,
    TX::setIrCaptureModeAndMethod,
    TX::setIrCaptureName,
    TX::setIrCaptureCabSlot,
    TX::irCaptureTest,
    TX::performIrCapture,
    TX::irCaptureDumpRaw,
    TX::irCaptureDumpCab,
    TX::saveIrCaptureToUserCabSlot,
    TX::saveIrCaptureToDisk,
    TX::hardwareMute,
    TX::refreshCabNamesLegacy,
    TX::refreshCabNamesV3,
    TX::loadPresetLegacy,
    TX::loadPresetV3,
    TX::setMultipleParamsLegacy,
    TX::setMultipleParamsV3,
};

// These limits go to setMaxRetries when a transaction starts. App Disconnect and Hardware Mute get
// none; starters not using one of the three pass CommTransaction::defaultMaxRetries.
constexpr int queryDeviceRetries = 10;
constexpr int performCaptureRetries = 3;
constexpr int noRetries = 0;
} // namespace

// io is kept as a plain pointer and not owned; it may be null, which the connection calls below
// check. The codec is given a third-generation model at once, so it has one before any unit is
// identified.
TavrinCommunicator::TavrinCommunicator (MidiProcessing* ioToUse)
    : io (ioToUse), clock ([]
                           { return juce::Time::getMillisecondCounter(); })
{
    defineTransactions();
    v3Codec.setModel (firstThirdGenerationModel);
}

TavrinCommunicator::~TavrinCommunicator()
{
    // The worker is stopped before the request handle is let go, and both happen while all members
    // still exist.
    stopWorker();
    pending.handle.reset();
}

void TavrinCommunicator::defineTransactions()
{
    for (const auto& definition : definitions)
    {
        auto& t = getTransaction (definition.id);
        t.setEvents (definition.beginEvent, definition.endEvent);
        for (int i = 0; i < definition.numSteps; ++i)
            t.appendStep (definition.steps[i].step, definition.steps[i].mandatory);
        t.setName (definition.name);
    }

    // The loop runs to the size of priorityList, so priorityOrder needs an entry for each of the
    // 20 transactions. The pointers stay good because the transactions live in a fixed array of an
    // engine that cannot be copied.
    for (size_t i = 0; i < priorityList.size(); ++i)
        priorityList[i] = &getTransaction (priorityOrder[i]);
}

// Null is ignored and the earlier sink stays, unlike with the progress and alert sinks, which null
// removes. A command sink can therefore be replaced but not taken away.
void TavrinCommunicator::setCommandTarget (CommCommandSink* sink)
{
    if (sink != nullptr)
        commandSink = sink;
}

void TavrinCommunicator::setClock (Clock newClock)
{
    // now() calls the clock unchecked, and an empty std::function throws when called, so an empty
    // one never replaces the current clock.
    if (newClock != nullptr)
        clock = std::move (newClock);
}

// Several triggers before the message loop runs merge into one callback. The events are therefore
// queued one by one, and that callback delivers them all.
void TavrinCommunicator::sendEvent (CommEvent event)
{
    pendingEvents.push_back (event);
    triggerAsyncUpdate();
}

void TavrinCommunicator::handleAsyncUpdate()
{
    deliverPendingEvents();
}

void TavrinCommunicator::deliverPendingEvents()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The loop below empties the queue, so a callback already scheduled would have nothing left to
    // do.
    cancelPendingUpdate();
    // A listener may raise events of its own; they follow the ones taken here.
    while (! pendingEvents.empty())
    {
        // The batch is moved out first: a listener that raises an event appends to the now empty
        // pendingEvents and does not disturb the vector being walked. With A and B queued, an
        // event C raised during A is heard after B, in the next round.
        const auto events = std::exchange (pendingEvents, {});
        for (const auto event : events)
            listeners.call ([event] (Listener& l)
                            { l.commEventOccurred (event); });
    }
}

//==============================================================================
bool TavrinCommunicator::startTransaction (TransactionId id, int maxRetries)
{
    // All starters go through here. Only a second start of the same transaction is refused;
    // different ones may be active together and then take their turn by priority. A refused start
    // leaves the running one's start time and retry limit as they were.
    TAVRIN_ASSERT_MESSAGE_THREAD();
    auto& t = getTransaction (id);
    if (t.isActive())
        return false;

    t.start (now());
    t.setMaxRetries (maxRetries);
    return true;
}

bool TavrinCommunicator::startQueryDevice()
{
    if (! startTransaction (TX::queryDevice, queryDeviceRetries))
        return false;

    // Dropped only after a successful start, so a refused call does not wipe what the running
    // query has already read.
    data.deviceInfo = {};
    data.deviceInfoValid = false;
    return true;
}

bool TavrinCommunicator::startSendIR (const void* bytes, int size)
{
    // Tested before image is touched, as startTransaction would refuse too late: the image of a
    // send in progress would already be gone.
    if (getTransaction (TX::sendIR).isActive())
        return false;

    image.reset();
    // The bytes are copied, so the caller's buffer need not outlive this call.
    if (bytes != nullptr && size > 0)
        image.append (bytes, static_cast<size_t> (size));
    return startTransaction (TX::sendIR, CommTransaction::defaultMaxRetries);
}

bool TavrinCommunicator::startAppDisconnect()
{
    if (! startTransaction (TX::appDisconnect, noRetries))
        return false;
    // Disconnect and mute have one definition for both generations and carry the difference as
    // this flag, whereas cab names, presets and parameters have a transaction for each generation.
    getTransaction (TX::appDisconnect).setLegacyFlag (! data.isThirdGeneration());
    return true;
}

bool TavrinCommunicator::startHardwareMute()
{
    if (! startTransaction (TX::hardwareMute, noRetries))
        return false;
    getTransaction (TX::hardwareMute).setLegacyFlag (! data.isThirdGeneration());
    return true;
}

bool TavrinCommunicator::startRefreshCabNames()
{
    return startTransaction (data.isThirdGeneration() ? TX::refreshCabNamesV3 : TX::refreshCabNamesLegacy, CommTransaction::defaultMaxRetries);
}

bool TavrinCommunicator::startLoadPreset()
{
    if (! startTransaction (data.isThirdGeneration() ? TX::loadPresetV3 : TX::loadPresetLegacy, CommTransaction::defaultMaxRetries))
        return false;
    // Comes after the start, so a refused call keeps the parts of the preset that the running load
    // has collected.
    data.clearPreset();
    return true;
}

bool TavrinCommunicator::startIRCaptureCommand (int command, juce::uint8 mode, juce::uint8 method, const juce::String& name, juce::uint16 slot)
{
    // Each command stores just the arguments it needs: name and slot for perform and save to slot,
    // mode and method for command 7. GUI, test and cab dump ignore all four.
    switch (command)
    {
        case captureCommandGui:
            return startTransaction (TX::irCaptureGui, CommTransaction::defaultMaxRetries);
        case captureCommandTest:
            return startTransaction (TX::irCaptureTest, CommTransaction::defaultMaxRetries);
        case captureCommandPerform:
            captureName = name;
            captureSlot = slot;
            if (! startTransaction (TX::performIrCapture, performCaptureRetries))
                return false;
            // Cleared so that a flag left by an earlier capture is not taken for this one's. It
            // happens only after a successful start, because a refused call must not reset the
            // capture in progress.
            getTransaction (TX::performIrCapture).setCaptureDone (false);
            return true;
        case captureCommandSaveToSlot:
            captureName = name;
            captureSlot = slot;
            return startTransaction (TX::saveIrCaptureToUserCabSlot, CommTransaction::defaultMaxRetries);
        case captureCommandCabDump:
            return startTransaction (TX::irCaptureDumpCab, CommTransaction::defaultMaxRetries);
        case captureCommandModeAndMethod:
            // getCaptureMode and getCaptureMethod return these two members, so they report the
            // values asked for, not an answer from the unit.
            captureMode = mode;
            captureMethod = method;
            return startTransaction (TX::setIrCaptureModeAndMethod, CommTransaction::defaultMaxRetries);
        default:
            return false;
    }
}

bool TavrinCommunicator::setLegacyCabSelections (const CabEasySetupInfo& info)
{
    const auto changes = data.buildLegacyCabSelections (info);
    // The start has an effect and is therefore tested last: with no changes to send, nothing
    // becomes active. False can mean either that there was nothing to set or that an earlier
    // change is still running.
    if (changes.isEmpty() || ! startTransaction (TX::setMultipleParamsLegacy, CommTransaction::defaultMaxRetries))
        return false;
    getTransaction (TX::setMultipleParamsLegacy).setParamChanges (changes);
    return true;
}

bool TavrinCommunicator::setV3CabSelections (const CabEasySetupInfo& info)
{
    // The cab block comes with the preset Load Preset read; without one the
    // changes would go to no block.
    const auto cabBlock = data.v3Preset.getCabBlockId();
    const auto changes = data.buildV3CabSelections (info, cabBlock);
    // Starting comes last here too, so a missing cab block or an empty list leaves the transaction
    // idle.
    if (cabBlock == 0 || changes.isEmpty() || ! startTransaction (TX::setMultipleParamsV3, CommTransaction::defaultMaxRetries))
        return false;
    getTransaction (TX::setMultipleParamsV3).setParamChanges (changes);
    return true;
}

//==============================================================================
bool TavrinCommunicator::isBusy() const
{
    // A transaction that is merely waiting behind one of higher priority counts as busy as well.
    for (const auto& t : transactions)
        if (t.isActive())
            return true;
    return false;
}

bool TavrinCommunicator::isDeviceConnected() const
{
    return io != nullptr && io->isConnected();
}

juce::uint8 TavrinCommunicator::getConnectedModel() const
{
    // Both conditions matter during a repeated Query Device: startQueryDevice drops the version
    // but not the identification, so this gives noDeviceModel until the version is valid again.
    return data.identified && data.deviceInfoValid ? data.identifiedModel : noDeviceModel;
}

void TavrinCommunicator::setIdentifiedModel (juce::uint8 model)
{
    data.identifiedModel = model;
    // Passing noDeviceModel withdraws the identification, which keeps the flag and the model in
    // step. The device information is not touched.
    data.identified = model != noDeviceModel;
}

// Closes the link and forgets the unit. No event is raised here; notifyConnectionLost does that
// separately.
void TavrinCommunicator::disconnectDevice()
{
    if (io != nullptr)
        io->disconnect();
    data.clearAll();
    // The requested model lives outside data, so clearAll does not reset it.
    requestedModel = noDeviceModel;
}

void TavrinCommunicator::notifyConnectionLost()
{
    sendEvent (commEventConnectionLost);
}

bool TavrinCommunicator::getDeviceInfo (DeviceInfo& out) const
{
    // out is overwritten even when the result is false, so callers must check the result before
    // using it.
    out = data.deviceInfo;
    return data.deviceInfoValid;
}

bool TavrinCommunicator::getSystemInfo (SystemInfo& out) const
{
    // Filled in either case, as in getDeviceInfo. startQueryDevice does not reset this one, so it
    // can be valid while the device information is not.
    out = data.systemInfo;
    return data.systemInfoValid;
}

//==============================================================================
void TavrinCommunicator::setWaitCursor (bool on)
{
    if (commandSink != nullptr)
        commandSink->invokeCommand (on ? CommCommandSink::waitCursorOn : CommCommandSink::waitCursorOff);
}

void TavrinCommunicator::showProgress (const CommTransaction& t)
{
    if (progressSink == nullptr)
        return;
    // Value and text are set before the bar is shown, so it does not appear with those of the
    // previous transaction.
    progressSink->setProgressValue (1.0);
    progressSink->setProgressText (t.getWaitText());
    progressSink->setProgressVisible (true);
}

void TavrinCommunicator::hideProgress()
{
    if (progressSink != nullptr)
        progressSink->setProgressVisible (false);
}
