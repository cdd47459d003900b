#pragma once

#include "device/protocol/DeviceRecords.h"
#include "device/transactions/CommEvent.h"

#include <juce_core/juce_core.h>

#include <deque>

/** How a transaction ended (or that it runs, or never ran). */
enum class TransactionResult : int
{
    neverRun = 0,
    running = 1,
    done = 2,
    /** The link went down while a request was outstanding. */
    notConnected = 3,
    /** A mandatory step ran out of retries, or reported a failure. */
    failed = 4,
    /** The link was down before the transaction had passed its first step. */
    aborted = 5,
};

/**
    One named device transaction: an ordered list of steps (CommStep ids), each
    mandatory or optional, with a cursor, a retry counter, a result and the
    flags that decide what the engine shows while it runs. It holds no device
    logic: the engine issues the current step's request; the transaction
    records where it stands and decides whether the cursor may move on.

    Looping steps: 14 polls until the capture is done, 22 asks four slots one
    after the other, 29 and 31 send one request per parameter change. Each item
    of a loop has its own retries: the retry counter restarts when an item is
    answered.

    Message thread only.
*/
class CommTransaction
{
public:
    static constexpr int defaultMaxRetries = 2;
    /** Step 22 asks this many scratchpad names. */
    static constexpr int scratchpadNameRequests = 4;
    /** The progress bar appears once a transaction has run this long. */
    static constexpr juce::uint32 progressDelayMs = 125;

    CommTransaction();

    /** Clears the run state; keeps name, events, steps and flags. */
    void reset();
    void start();
    void start (juce::uint32 nowMs);
    void finish (TransactionResult result);

    void appendStep (int stepId, bool mandatory);
    /** The step at the cursor, or 1 (complete communications) past the end. */
    int getCurrentStep() const;
    bool isCurrentStepMandatory() const;
    bool isAtFirstStep() const { return currentIndex == 0 && ! stepIds.isEmpty(); }

    /** Moves the cursor on unless the current step's completion test fails. */
    void advance();
    /** One more time-out of the current item; returns the new count (8-bit). */
    int incrementRetries();

    /** The current item of a looping step was answered: step 22 moves to its
        next slot, steps 29 and 31 drop the change just sent; either way the
        retries restart. */
    void completeLoopItem();

    bool isProgressDue (juce::uint32 nowMs) const;

    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }
    const juce::String& getWaitText() const noexcept { return waitText; }
    void setWaitText (const juce::String& text) { waitText = text; }
    void getEvents (CommEvent& begin, CommEvent& end) const noexcept;
    void setEvents (CommEvent begin, CommEvent end) noexcept;

    bool showsProgress() const noexcept { return showProgress; }
    bool usesWaitCursor() const noexcept { return useWaitCursor; }
    bool alertsOnFailure() const noexcept { return alertOnFailure; }
    bool isActive() const noexcept { return active; }
    TransactionResult getResult() const noexcept { return result; }
    int getFailedStep() const noexcept { return failedStep; }
    juce::uint32 getStartTime() const noexcept { return startTime; }

    int getMaxRetries() const noexcept { return maxRetries; }
    void setMaxRetries (int retries) noexcept { maxRetries = retries; }
    int getRetryCount() const noexcept { return retryCounter; }
    bool getLegacyFlag() const noexcept { return legacyFlag; }
    void setLegacyFlag (bool legacy) noexcept { legacyFlag = legacy; }
    int getRepeatCounter() const noexcept { return repeatCounter; }
    bool isCaptureDone() const noexcept { return captureDone; }
    /** Set while the third-generation worker runs the job of step 32 or 33,
        which cannot pass until it has ended. */
    bool isJobRunning() const noexcept { return jobRunning; }
    void setJobRunning (bool running) noexcept { jobRunning = running; }
    void setCaptureDone (bool done) noexcept { captureDone = done; }

    /** The changes steps 29 and 31 still have to send, first one first. */
    const std::deque<ParamChange>& getParamChanges() const noexcept { return paramChanges; }
    void setParamChanges (const juce::Array<ParamChange>& changes);

private:
    bool currentStepComplete() const;

    int maxRetries = defaultMaxRetries;
    bool legacyFlag = false;
    juce::uint16 repeatCounter = 0;
    std::deque<ParamChange> paramChanges;
    bool active = false;
    int currentIndex = 0;
    CommEvent beginEvent = commEventNone;
    CommEvent endEvent = commEventNone;
    juce::Array<int> stepIds;
    juce::Array<bool> mandatoryFlags;
    juce::String name;
    juce::String waitText { "Please wait... Communicating" };
    bool showProgress = true;
    bool useWaitCursor = true;
    bool alertOnFailure = true;
    bool captureDone = false;
    bool jobRunning = false;
    juce::uint32 startTime = 0;
    juce::uint8 retryCounter = 0;
    TransactionResult result = TransactionResult::neverRun;
    int failedStep = 0;
};
