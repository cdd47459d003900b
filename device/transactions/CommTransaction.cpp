/*
 * Keeps a cursor over an ordered list of steps and decides when it may move on. An answered loop
 * item is recorded by completeLoopItem, and advance leaves the cursor in place until the current
 * step's own completion test passes. Starting a transaction resets the parameter changes, retry
 * limit, legacy flag and job flag, so these must be set after start(); steps, name and events
 * survive it.
 */
#include "device/transactions/CommTransaction.h"

#include "device/transactions/CommStep.h"

CommTransaction::CommTransaction()
{
    reset();
}

void CommTransaction::reset()
{
    result = TransactionResult::neverRun;
    failedStep = 0;
    active = false;
    currentIndex = 0;
    startTime = 0;
    retryCounter = 0;
    legacyFlag = false;
    jobRunning = false;
    repeatCounter = 0;
    maxRetries = defaultMaxRetries;
    paramChanges.clear();
}

void CommTransaction::start()
{
    start (juce::Time::getMillisecondCounter());
}

void CommTransaction::start (juce::uint32 nowMs)
{
    reset();
    active = true;
    startTime = nowMs;
    result = TransactionResult::running;
}

void CommTransaction::finish (TransactionResult newResult)
{
    active = false;
    result = newResult;
    // Past the last step the cursor yields 1, so a transaction that ran through all its steps
    // records 1 here, not 0.
    failedStep = getCurrentStep();
}

void CommTransaction::appendStep (int stepId, bool mandatory)
{
    stepIds.add (stepId);
    mandatoryFlags.add (mandatory);
}

int CommTransaction::getCurrentStep() const
{
    return juce::isPositiveAndBelow (currentIndex, stepIds.size()) ? stepIds[currentIndex] : completeCommunications;
}

bool CommTransaction::isCurrentStepMandatory() const
{
    return juce::isPositiveAndBelow (currentIndex, mandatoryFlags.size()) && mandatoryFlags[currentIndex];
}

bool CommTransaction::currentStepComplete() const
{
    // Steps 29 and 31 pass at once when there are no changes to send. A step without a case of its
    // own passes on the first call.
    switch (getCurrentStep())
    {
        case queryIrCapture:
            return captureDone;
        case getScratchpadCabName:
            return repeatCounter >= scratchpadNameRequests;
        case setParams:
        case setV3Params:
            return paramChanges.empty();
        case getV3UserCabinets:
        case getV3PatchData:
            return ! jobRunning;
        default:
            return true;
    }
}

void CommTransaction::advance()
{
    if (! currentStepComplete())
        return;

    ++currentIndex;
    retryCounter = 0;
}

int CommTransaction::incrementRetries()
{
    return ++retryCounter;
}

void CommTransaction::completeLoopItem()
{
    const auto step = getCurrentStep();
    if (step == getScratchpadCabName)
        ++repeatCounter;
    else if ((step == setParams || step == setV3Params) && ! paramChanges.empty())
        paramChanges.pop_front();
    else
        return;

    // Reached only when an item was counted or dropped; the cursor itself stays where it is.
    retryCounter = 0;
}

bool CommTransaction::isProgressDue (juce::uint32 nowMs) const
{
    // Unsigned differences in both directions, the smaller one being the distance, so neither a
    // counter wrap nor a nowMs slightly before startTime counts as a long run. From 1000 to 1126
    // the distance is 126 and progress is due; from 1000 to 900 it is 100 and is not.
    const auto elapsed = nowMs - startTime;
    return juce::jmin (elapsed, startTime - nowMs) > progressDelayMs;
}

void CommTransaction::getEvents (CommEvent& begin, CommEvent& end) const noexcept
{
    begin = beginEvent;
    end = endEvent;
}

void CommTransaction::setEvents (CommEvent begin, CommEvent end) noexcept
{
    beginEvent = begin;
    endEvent = end;
}

void CommTransaction::setParamChanges (const juce::Array<ParamChange>& changes)
{
    paramChanges.assign (changes.begin(), changes.end());
}
