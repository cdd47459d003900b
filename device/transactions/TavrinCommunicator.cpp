#include "device/transactions/TavrinCommunicator.h"

#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/V3Packet.h"
#include "device/transactions/CommStep.h"
#include "device/transactions/V3CabBanks.h"
#include "ir/core/IRSyxImage.h"

namespace
{
using TX = TransactionId;

struct StepSpec
{
    int step;
    bool mandatory;
};

constexpr int maxStepsPerTransaction = 9;

struct TransactionDefinition
{
    TX id;
    const char* name;
    int beginEvent;
    int endEvent;
    int numSteps;
    StepSpec steps[maxStepsPerTransaction];
};

constexpr StepSpec m (int step) { return { step, true }; }
constexpr StepSpec o (int step) { return { step, false }; }

// The transactions in the order the engine holds them.
const TransactionDefinition definitions[] = {
    { TX::queryDevice, "Query device", 3, 4, 6, { m (0), m (2), m (3), m (4), m (19), m (1) } },
    { TX::sendIR, "Send IR", 5, 6, 4, { m (0), m (6), m (7), m (1) } },
    { TX::irCaptureGui, "IR Capture GUI", 7, 7, 3, { m (0), m (8), m (1) } },
    { TX::setIrCaptureModeAndMethod, "Set IR Capture mode and method", 9, 10, 3, { m (0), m (9), m (1) } },
    { TX::setIrCaptureName, "Set IR Capture name", 13, 14, 3, { m (0), m (10), m (1) } },
    { TX::setIrCaptureCabSlot, "Set IR Capture cab slot", 15, 16, 3, { m (0), m (11), m (1) } },
    { TX::irCaptureTest, "IR Capture test", 17, 18, 3, { m (0), m (12), m (1) } },
    { TX::performIrCapture, "Perform IR Capture", 19, 20, 6, { m (0), m (10), m (13), m (14), m (15), m (1) } },
    { TX::irCaptureDumpRaw, "IR Capture dump raw", 21, 22, 3, { m (0), m (15), m (1) } },
    { TX::irCaptureDumpCab, "IR Capture dump cab", 23, 24, 3, { m (0), m (16), m (1) } },
    { TX::saveIrCaptureToUserCabSlot, "Save IR Capture to user cab slot", 25, 26, 4, { m (0), m (11), m (17), m (1) } },
    { TX::saveIrCaptureToDisk, "Save IR Capture to disk", 27, 28, 3, { m (0), m (18), m (1) } },
    { TX::hardwareMute, "Hardware Mute", 31, 32, 3, { m (0), m (20), m (1) } },
    { TX::appDisconnect, "App Disconnect", 29, 30, 4, { m (0), o (20), o (19), m (1) } },
    { TX::refreshCabNamesLegacy, "Refresh Cab Names", 33, 34, 4, { m (0), m (21), m (22), m (1) } },
    { TX::loadPresetLegacy, "Load Preset", 35, 36, 9, { m (0), m (30), m (23), m (28), m (24), m (25), m (26), m (27), m (1) } },
    { TX::setMultipleParamsLegacy, "Set Multiple Params", 37, 38, 3, { m (0), m (29), m (1) } },
    { TX::loadPresetV3, "Load Preset", 35, 36, 3, { m (0), m (33), m (1) } },
    { TX::refreshCabNamesV3, "Refresh Cab Names", 33, 34, 3, { m (0), m (32), m (1) } },
    { TX::setMultipleParamsV3, "Set Multiple Params", 37, 38, 3, { m (0), m (31), m (1) } },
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

constexpr int queryDeviceRetries = 10;
constexpr int performCaptureRetries = 3;
constexpr int noRetries = 0;
// How long the engine's end waits for a running third-generation job to stop.
constexpr int workerStopWaitMs = 1000;

// CONTROL_IRCAP commands.
constexpr int captureGui = 0;
constexpr int captureTest = 1;
constexpr int capturePerform = 2;
constexpr int captureSaveToSlot = 3;
constexpr int captureQuery = 6;
constexpr int captureModeAndMethod = 7;

// The third-generation mute: a set-parameter packet on the unit's global block.
constexpr int v3MuteSelectorA = 1;
constexpr int v3MuteSelectorB = 114;
// A packet reply is a frame of more than this many bytes.
constexpr int minV3ReplyBytes = 8;

// Older units' cab blocks, whose parameters Load Preset reads.
constexpr int legacyCab1Block = 108;
constexpr int legacyCab2Block = 109;

// A cab dump carries the 8192-byte image and may pad it by up to three bytes.
constexpr size_t maxCabDumpBytes = IRDataBlock::numBytes + 3;

constexpr const char* appName = "Tavrin 3";

bool firstReply (const SysExRequest& request, juce::MidiMessage& out)
{
    return request.getNumReplies() > 0 && request.getReply (out, 0);
}
} // namespace

TavrinCommunicator::TavrinCommunicator() : TavrinCommunicator (MidiProcessing::getInstance()) {}

TavrinCommunicator::TavrinCommunicator (MidiProcessing* ioToUse)
    : io (ioToUse), clock ([]
                           { return juce::Time::getMillisecondCounter(); })
{
    defineTransactions();
    v3Codec.setModel (firstThirdGenerationModel);
}

TavrinCommunicator::~TavrinCommunicator()
{
    stopWorker();
    pending.handle.reset();
}

// The worker is stopped and joined before anything it could touch goes.
void TavrinCommunicator::stopWorker()
{
    if (v3Worker == nullptr)
        return;

    v3Worker->signalThreadShouldExit();
    v3Worker->waitForThreadToExit (workerStopWaitMs);
    v3Worker.reset();
    workerOwner = nullptr;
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

    for (size_t i = 0; i < priorityList.size(); ++i)
        priorityList[i] = &getTransaction (priorityOrder[i]);
}

void TavrinCommunicator::setCommandTarget (CommCommandSink* sink)
{
    if (sink != nullptr)
        commandSink = sink;
}

void TavrinCommunicator::setClock (Clock newClock)
{
    if (newClock != nullptr)
        clock = std::move (newClock);
}

//==============================================================================
void TavrinCommunicator::processTransactions (bool linkDown)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    failures.clear();

    if (! linkDown)
    {
        for (auto* t : priorityList)
        {
            if (t->isActive())
            {
                runTransactionStep (*t, false);
                break;
            }
        }
    }
    else
    {
        // A request the stopped I/O thread will never retire fails now.
        if (pending.handle && ! pending.handled)
            pending.handle.failIfStranded();

        for (auto* t : priorityList)
        {
            if (! t->isActive())
                continue;

            if (! t->isAtFirstStep() && pending.handle && pending.owner == t)
                runTransactionStep (*t, true);
            else
                finishAfterLinkLoss (*t, TransactionResult::aborted);
        }
    }

    for (const auto& failure : failures)
    {
        if (! failure.alertShown && failure.transaction->alertsOnFailure())
            showFailureAlert (*failure.transaction);
        sendEvent (commEventFailed);
    }
    failures.clear();

    processReplyQueue();
}

void TavrinCommunicator::runTransactionStep (CommTransaction& t, bool linkDown)
{
    if (! t.isActive())
        return;

    if (t.showsProgress() && t.isProgressDue (now()))
        showProgress (t);
    if (t.usesWaitCursor())
        setWaitCursor (true);

    if (linkDown || io == nullptr || ! io->isConnected())
    {
        const bool outstanding = pending.handle && (pending.handle->getState() == SysExRequest::State::pending || ! pending.handled);
        if (! outstanding)
        {
            pending = {};
            finishAfterLinkLoss (t, TransactionResult::notConnected);
        }
        return;
    }

    const bool foreignRequest = pending.handle && pending.owner != &t;
    if (! foreignRequest)
        runStep (t, t.getCurrentStep());

    if (pending.handle)
        retirePending();

    if (! t.isActive())
    {
        if (t.showsProgress())
            hideProgress();
        if (t.usesWaitCursor())
            setWaitCursor (false);
    }
}

void TavrinCommunicator::runStep (CommTransaction& t, int step)
{
    int beginEvent = 0, endEvent = 0;
    t.getEvents (beginEvent, endEvent);

    switch (step)
    {
        case beginCommunications:
            if (beginEvent != 0)
                sendEvent (beginEvent);
            t.advance();
            return;

        case completeCommunications:
            if (endEvent != 0)
                sendEvent (endEvent);
            t.finish (TransactionResult::done);
            return;

        case cabIrImportInit:
        case cabIrImportCheck:
            runImageStep (t, step);
            return;

        case getV3UserCabinets:
        case getV3PatchData:
            if (! pending.handle)
                runWorkerStep (t, step);
            return;

        case queryIrCapture:
            if (now() - t.getStartTime() > capturePollDeadlineMs)
            {
                fail (t);
                return;
            }
            break;

        default:
            break;
    }

    if (pending.handle)
        return;

    issueStep (t, step);
    if (! pending.handle)
        t.advance();
}

void TavrinCommunicator::retirePending()
{
    if (! pending.handled)
        return;

    auto& owner = *pending.owner;
    const auto state = pending.handle->getState();
    pending = {};

    if (! owner.isActive())
        return;

    if (state == SysExRequest::State::complete)
    {
        owner.completeLoopItem();
        owner.advance();
        return;
    }

    if (owner.incrementRetries() <= owner.getMaxRetries())
        return;

    if (owner.isCurrentStepMandatory())
        fail (owner);
    else
        owner.advance();
}

void TavrinCommunicator::runImageStep (CommTransaction& t, int step)
{
    auto& sender = io->getMultiMsgTimer();
    const auto senderState = sender.getState();
    if (senderState == SysExMultiMsgTimer::State::running || senderState == SysExMultiMsgTimer::State::paused)
        return;

    if (step == cabIrImportInit)
    {
        if (image.isEmpty())
        {
            if (alertSink != nullptr)
                alertSink->showWarning ("Import Cab Ir", "Error: Unable to set destination cab slot for import operation.");
            fail (t, true);
            return;
        }

        if (sender.sendStream (image.getData(), image.getSize(), data.identifiedModel, imageSendIntervalMs))
            t.advance();
        else
            fail (t);
        return;
    }

    if (senderState == SysExMultiMsgTimer::State::done)
        t.advance();
    else
        fail (t);
}

// Steps 32 and 33 run one job in the third-generation worker and take its
// results once it has ended. The worker belongs to the run of the transaction
// that started it: one left behind by another transaction, or by an earlier
// run that a lost link cut short, is stopped and never harvested, since its
// job may have read nothing from a unit that was gone.
void TavrinCommunicator::runWorkerStep (CommTransaction& t, int step)
{
    if (v3Worker != nullptr && workerOwner != &t)
        stopWorker();

    if (v3Worker == nullptr)
    {
        const auto mode = step == getV3UserCabinets ? V3CommThread::Mode::cabNames : V3CommThread::Mode::presetData;
        v3Worker = std::make_unique<V3CommThread> (data.deviceInfo, [ioToUse = io]
                                                   { return ioToUse; });
        workerOwner = &t;
        v3Worker->startJob (mode, mode == V3CommThread::Mode::cabNames ? V3CommThread::allBanks : 0);
    }

    if (v3Worker->isThreadRunning())
    {
        t.setWaitText (v3Worker->getStatusText());
        t.setJobRunning (true);
        return;
    }

    const bool collected = v3Worker->getOutcome() == V3CommThread::Outcome::succeeded && collectWorkerResults (step);
    stopWorker();
    t.setJobRunning (false);

    if (collected)
        t.advance();
    else
        fail (t);
}

bool TavrinCommunicator::collectWorkerResults (int step)
{
    if (step == getV3UserCabinets)
        return V3CabBanks::collectCabNames (*v3Worker, data.deviceInfo.modelByte, data.cabList, data.scratchpadList);
    return data.v3Preset.collect (*v3Worker);
}

void TavrinCommunicator::fail (CommTransaction& t, bool alertShown)
{
    t.finish (TransactionResult::failed);
    failures.push_back ({ &t, alertShown });
}

void TavrinCommunicator::finishAfterLinkLoss (CommTransaction& t, TransactionResult result)
{
    t.finish (result);
    if (workerOwner == &t)
        stopWorker();
    if (t.showsProgress())
        hideProgress();
    if (t.usesWaitCursor())
        setWaitCursor (false);
}

void TavrinCommunicator::showFailureAlert (const CommTransaction& t)
{
    if (alertSink == nullptr)
        return;

    juce::String message;
    if (t.getFailedStep() == queryDeviceVersion)
    {
        message = "A time-out has occurred while attempting to query the firmware version. Please verify the following:\n\n"
                  "1) The connected device matches the selected device.\n"
                  "2) The device is connected to the computer and powered on.";
        if (getDeviceCapabilities (data.identifiedModel).namesDriverAndFirmware)
            message << "\n3) The device driver is properly installed.\n4) The device is running firmware version "
                    << juce::String (13) << "."
                    << "0" << juce::String (0) << " or later.";
    }
    else
    {
        const auto name = t.getName().isNotEmpty() ? t.getName() : juce::String ("<no user-readable name>");
        message << appName << " was unable to complete the following communication request: " << name << " : "
                << describeCommStep (t.getFailedStep());
    }

    alertSink->showWarning ("Communication time-out", message);
}

void TavrinCommunicator::sendEvent (int code)
{
    lastEvent = code;
    sendChangeMessage();
}

//==============================================================================
bool TavrinCommunicator::startTransaction (TransactionId id, int maxRetries)
{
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

    data.deviceInfo = {};
    data.deviceInfoValid = false;
    return true;
}

bool TavrinCommunicator::startSendIR (const void* bytes, int size)
{
    if (getTransaction (TX::sendIR).isActive())
        return false;

    image.reset();
    if (bytes != nullptr && size > 0)
        image.append (bytes, static_cast<size_t> (size));
    return startTransaction (TX::sendIR, CommTransaction::defaultMaxRetries);
}

bool TavrinCommunicator::startAppDisconnect()
{
    if (! startTransaction (TX::appDisconnect, noRetries))
        return false;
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
    data.clearPreset();
    return true;
}

bool TavrinCommunicator::startIRCaptureCommand (int command, juce::uint8 mode, juce::uint8 method, const juce::String& name, juce::uint16 slot)
{
    switch (command)
    {
        case captureGui:
            return startTransaction (TX::irCaptureGui, CommTransaction::defaultMaxRetries);
        case captureTest:
            return startTransaction (TX::irCaptureTest, CommTransaction::defaultMaxRetries);
        case capturePerform:
            captureName = name;
            captureSlot = slot;
            if (! startTransaction (TX::performIrCapture, performCaptureRetries))
                return false;
            getTransaction (TX::performIrCapture).setCaptureDone (false);
            return true;
        case captureSaveToSlot:
            captureName = name;
            captureSlot = slot;
            return startTransaction (TX::saveIrCaptureToUserCabSlot, CommTransaction::defaultMaxRetries);
        case captureCommandCabDump:
            return startTransaction (TX::irCaptureDumpCab, CommTransaction::defaultMaxRetries);
        case captureModeAndMethod:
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
    if (cabBlock == 0 || changes.isEmpty() || ! startTransaction (TX::setMultipleParamsV3, CommTransaction::defaultMaxRetries))
        return false;
    getTransaction (TX::setMultipleParamsV3).setParamChanges (changes);
    return true;
}

//==============================================================================
bool TavrinCommunicator::isBusy() const
{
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
    return data.identified && data.deviceInfoValid ? data.identifiedModel : noDeviceModel;
}

void TavrinCommunicator::setIdentifiedModel (juce::uint8 model)
{
    data.identifiedModel = model;
    data.identified = model != noDeviceModel;
}

void TavrinCommunicator::disconnectDevice()
{
    if (io != nullptr)
        io->disconnect();
    data.clearAll();
    requestedModel = noDeviceModel;
}

void TavrinCommunicator::notifyConnectionLost()
{
    sendEvent (commEventConnectionLost);
}

bool TavrinCommunicator::getDeviceInfo (DeviceInfo& out) const
{
    out = data.deviceInfo;
    return data.deviceInfoValid;
}

bool TavrinCommunicator::getSystemInfo (SystemInfo& out) const
{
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
    progressSink->setProgressValue (1.0);
    progressSink->setProgressText (t.getWaitText());
    progressSink->setProgressVisible (true);
}

void TavrinCommunicator::hideProgress()
{
    if (progressSink != nullptr)
        progressSink->setProgressVisible (false);
}

//==============================================================================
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

void TavrinCommunicator::issueCaptureControl (CommTransaction& t, int command, int argument)
{
    auto request = makeRequest();
    buildIRCaptureControl (*request, command, argument, model());
    issue (t, std::move (request));
}

void TavrinCommunicator::issueStep (CommTransaction& t, int step)
{
    juce::MidiMessage message;

    switch (step)
    {
        case identifyDevice:
            buildWhoAmI (message);
            issue (t, message);
            return;

        case queryDeviceVersion:
            if (! data.identified)
                return;
            // From here on every frame carries the identified model.
            currentDeviceModel = data.identifiedModel;
            v3Codec.setModel (data.identifiedModel);
            buildQueryVersion (message, model());
            issue (t, message);
            return;

        case querySysInfo:
            if (! data.identified)
                return;
            buildGetSysInfo (message, model());
            issue (t, message);
            return;

        case irCaptureGui:
            issueCaptureControl (t, captureGui, 0);
            return;
        case irCaptureSetModeAndMethod:
            issueCaptureControl (t, captureModeAndMethod, captureMode | captureMethod);
            return;
        case irCaptureTest:
            issueCaptureControl (t, captureTest, 0);
            return;
        case performIrCapture:
            issueCaptureControl (t, capturePerform, 0);
            return;
        case queryIrCapture:
            issueCaptureControl (t, captureQuery, 0);
            return;
        case irCaptureDumpRaw:
            issueCaptureControl (t, captureCommandRawDump, 0);
            return;
        case irCaptureDumpCab:
        case irCaptureSaveToDisk:
            issueCaptureControl (t, captureCommandCabDump, 0);
            return;
        case irCaptureSaveToUserCabSlot:
            issueCaptureControl (t, captureSaveToSlot, 0);
            return;

        case irCaptureSetName:
        case irCaptureSetCabSlot:
            buildSetIRCaptureName (message, captureSlot, captureName, model());
            issue (t, message);
            return;

        case tavrinDisconnect:
            buildEditorDisconnect (message, model());
            issue (t, message);
            return;

        case mute:
            if (data.isThirdGeneration())
                v3Codec.requestSetParameter (message, v3MuteSelectorA, v3MuteSelectorB, V3Opcode::setParameter, t.getLegacyFlag() ? 1.0f : 0.0f);
            else
                buildMute (message, t.getLegacyFlag() ? 1 : 0, model());
            issue (t, message);
            return;

        case getAllCabNames:
        {
            if (! getDeviceCapabilities (data.identifiedModel).hasScratchPadNames)
                return;
            auto request = makeRequest();
            buildGetCabName (*request, allCabNamesSlot, model());
            data.allNamesPending = true;
            issue (t, std::move (request));
            return;
        }

        case getScratchpadCabName:
        {
            auto request = makeRequest();
            if (! buildGetCabName (*request, data.getScratchpadBaseSlot() + t.getRepeatCounter(), model()))
            {
                // A slot the message cannot carry is not asked.
                t.completeLoopItem();
                return;
            }
            if (t.getRepeatCounter() == 0)
                data.scratchpadPending = true;
            issue (t, std::move (request));
            return;
        }

        case presetQueryStates:
        {
            auto request = makeRequest();
            buildQueryStates (*request, model());
            issue (t, std::move (request));
            return;
        }

        case presetQueryGrid:
            buildGetGrid (message, model());
            issue (t, message);
            return;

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

        case presetQueryName:
            buildQueryName (message, model());
            issue (t, message);
            return;

        case getCurrentPatchNum:
            buildGetPatchNumber (message, model());
            issue (t, message);
            return;

        case setParams:
            if (t.getParamChanges().empty())
                return;
            buildParamSet (message, t.getParamChanges().front(), model());
            issue (t, message);
            return;

        case setV3Params:
        {
            if (t.getParamChanges().empty())
                return;
            const auto& change = t.getParamChanges().front();
            v3Codec.requestSetParameter (message, change.blockId, change.parameterId, change.mode, static_cast<float> (change.value));
            issue (t, message);
            return;
        }

        case configDisplayOffset:
            buildGetDisplayOffset (message, model());
            issue (t, message);
            return;

        default:
            return;
    }
}

//==============================================================================
void TavrinCommunicator::processReplyQueue()
{
    if (! pending.handle || pending.handled)
        return;

    const auto state = pending.handle->getState();
    if (state == SysExRequest::State::pending)
        return;

    if (state == SysExRequest::State::complete)
        parseReply (*pending.handle.get());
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
            case captureQuery:
                if (captureResult.statusCode == 0)
                    getTransaction (TX::performIrCapture).setCaptureDone (true);
                break;
            default:
                ok = captureResult.statusCode == 0;
                break;
        }
    }

    if (! ok)
        showError ("An error has occurred in the IR capture process.");
}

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
    firstReply (request, reply);

    // Older units answer their parameter dumps on this function.
    if (! isThirdGenerationModel (SysExView (reply).modelByte()))
    {
        juce::Array<DeviceParamEntry> entries;
        if (collectParamDumpReplies (request, entries))
            for (const auto& entry : entries)
                data.stateModel.updateParam (data.findBlockListSelector (entry.blockId), entry);
        return;
    }

    int opcode = 0;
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
