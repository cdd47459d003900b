/*
 * Drives the transactions tick by tick on the message thread, with a single slot for the pending
 * request. processTransactions gives a step to the first active transaction in priorityList,
 * reports the tick's failures and then has the reply parsed. retirePending frees the slot in a
 * later tick and moves the request's owner on, lets it retry or fails it. Image steps wait on the
 * stream sender instead, and worker steps on a thread that belongs to one transaction.
 */
#include "device/transactions/TavrinCommunicator.h"

#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/transactions/CommStep.h"
#include "device/transactions/V3CabBanks.h"

// The sequencer: one tick of the engine, the step it runs, the retiring of
// the pending request, the image sender's and the worker's steps, and how a
// transaction ends.

namespace
{
// How long the engine waits for a running third-generation job to stop.
constexpr int workerStopWaitMs = 1000;

constexpr const char* appName = "Tavrin 3";
} // namespace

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

void TavrinCommunicator::processTransactions (bool linkDown)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    failures.clear();

    if (! linkDown)
    {
        // One step for one transaction per tick: entries further down the list wait until those
        // before them are no longer active.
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

            // A transaction past its first step whose request is still in the slot must see it
            // out, so runTransactionStep decides when to end it; the others end at once.
            if (! t->isAtFirstStep() && pending.handle && pending.owner == t)
                runTransactionStep (*t, true);
            else
                finishAfterLinkLoss (*t, TransactionResult::aborted);
        }
    }

    // Alerts and events wait until the list has been walked. An alert already shown by the step is
    // not repeated, but its event still goes out.
    for (const auto& failure : failures)
    {
        if (! failure.alertShown && failure.transaction->alertsOnFailure())
            showFailureAlert (*failure.transaction);
        sendEvent (commEventFailed);
    }
    failures.clear();

    // Comes after the step, so a reply parsed now is retired in a later tick.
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
        // A request that has ended still counts until processReplyQueue has dealt with it, so a
        // reply that arrived just before the loss is parsed before the slot is cleared.
        const bool outstanding = pending.handle && (pending.handle->getState() == SysExRequest::State::pending || ! pending.handled);
        if (! outstanding)
        {
            pending = {};
            finishAfterLinkLoss (t, TransactionResult::notConnected);
        }
        return;
    }

    // A transaction that becomes active ahead of another may find that one's request in the slot.
    // Its own step waits, while retirePending below can still free the slot.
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
    auto beginEvent = commEventNone, endEvent = commEventNone;
    t.getEvents (beginEvent, endEvent);

    switch (step)
    {
        case beginCommunications:
            if (beginEvent != commEventNone)
                sendEvent (beginEvent);
            t.advance();
            return;

        case completeCommunications:
            if (endEvent != commEventNone)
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
            // Counted from the start of the transaction and tested before the slot, so the
            // deadline holds even while a poll is unanswered; retirePending later drops that
            // request because its owner has ended.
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
    // A step that sent nothing is passed over, for example a cab query whose block is not in the
    // grid.
    if (! pending.handle)
        t.advance();
}

void TavrinCommunicator::retirePending()
{
    if (! pending.handled)
        return;

    // Owner and state are read before the slot is cleared, as both are gone from it afterwards.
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

    // The slot is free by now, so returning lets a later tick send the step again. With a maximum
    // of 2, counts 1 and 2 retry and 3 gives up.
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
    // Both image steps wait here while a stream is under way, so a new one is not started on top
    // of it.
    if (senderState == SysExMultiMsgTimer::State::running || senderState == SysExMultiMsgTimer::State::paused)
        return;

    if (step == cabIrImportInit)
    {
        if (image.isEmpty())
        {
            if (alertSink != nullptr)
                alertSink->showWarning ("Import Cab Ir", "Error: Unable to set destination cab slot for import operation.");
            // The specific warning belongs to this step, so the general time-out alert is held
            // back.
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

    // Results are taken before stopWorker destroys the worker, and a job that did not succeed is
    // not collected.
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

// Ends the transaction now but leaves the alert and the event to the end of the tick, when
// processTransactions walks the failures.
void TavrinCommunicator::fail (CommTransaction& t, bool alertShown)
{
    t.finish (TransactionResult::failed);
    failures.push_back ({ &t, alertShown });
}

// Ends a transaction without queuing a failure, so a lost link raises neither the time-out alert
// nor commEventFailed here. The worker is stopped only if this transaction owns it.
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
        // The version is put together from its parts and reads 13.00.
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
