/*
 * Sends a loaded stream of SysEx frames through the owner, one request at a time, driven by a
 * timer on the message thread. Each tick first settles the previous request, then cuts and queues
 * the next frame, and finishTick turns the outcome into progress and, when there is nothing to go
 * on with, an end state. A stream must be loaded before sending starts. tickLock guards the
 * stream, the requests and the settings a tick uses; the interval, count and state locks may be
 * taken inside it, but never the other way round.
 */
#include "device/link/SysExMultiMsgTimer.h"

#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExParsers.h"

#include <algorithm>

SysExMultiMsgTimer::SysExMultiMsgTimer (MidiProcessing* ownerToUse) : owner (ownerToUse) {}

SysExMultiMsgTimer::~SysExMultiMsgTimer()
{
    stopTimer();
    const juce::ScopedLock tick (tickLock);
    releaseRequestInFlight();
    deleteReleasedRequests();

    // The owner lets go of every request before it destroys its sender, so
    // nothing should be left here; a request the I/O thread still holds is
    // abandoned rather than deleted under it.
    jassert (releasedRequests.empty());
    for (auto& request : releasedRequests)
        request.release();
}

void SysExMultiMsgTimer::setOwner (MidiProcessing* newOwner)
{
    // Waits for a running tick to end, so the owner cannot be changed in the middle of one.
    const juce::ScopedLock tick (tickLock);
    owner = newOwner;
}

bool SysExMultiMsgTimer::loadStream (const void* bytes, size_t size, int model)
{
    const juce::ScopedLock tick (tickLock);
    return loadStreamLocked (bytes, size, model);
}

bool SysExMultiMsgTimer::startSending (int intervalMs)
{
    const juce::ScopedLock tick (tickLock);
    return startSendingLocked (intervalMs);
}

bool SysExMultiMsgTimer::sendStream (const void* bytes, size_t size, int model, int intervalMs)
{
    // Both steps share one hold of the lock, so no other thread can load another stream between
    // them. A refused load starts nothing.
    const juce::ScopedLock tick (tickLock);
    return loadStreamLocked (bytes, size, model) && startSendingLocked (intervalMs);
}

bool SysExMultiMsgTimer::loadStreamLocked (const void* bytes, size_t size, int model)
{
    // A paused stream counts as active, so it must be stopped before another can replace it.
    if (bytes == nullptr || isActive())
        return false;

    stream.load (bytes, size, model);
    messageCount = stream.getMessageCount();

    const juce::ScopedLock counts (countLock);
    sentCount = 0;
    return true;
}

bool SysExMultiMsgTimer::startSendingLocked (int intervalMs)
{
    if (isActive())
        return false;

    int firstInterval = 0;
    {
        const juce::ScopedLock intervals (intervalLock);
        // A value out of range does not refuse the start; sending goes on with the interval set
        // before.
        if (intervalMs != interval && intervalMs >= 0 && intervalMs <= maxInterval)
            interval = intervalMs;
        firstInterval = interval;
    }
    {
        const juce::ScopedLock counts (countLock);
        sentCount = 0;
    }
    // Rewinding lets the same stream be sent again without a new load. A request left over from a
    // stopped run is let go of here as well.
    stream.rewind();
    releaseRequestInFlight();
    errorCode = 0;
    progress = 0.0;
    startPending = false;

    if (owner != nullptr && startMessage != nullptr)
    {
        requestInFlight = std::make_unique<SysExRequest> (*startMessage);
        // With no replies expected, the I/O thread completes the request by itself on its next
        // pass.
        if (! startMessageExpectsReply)
            requestInFlight->setExpectedReplies (0);
        owner->sendRequest (requestInFlight.get());

        const juce::ScopedLock counts (countLock);
        // The start message counts as sent: a stream of 3 frames ends with a count of 4.
        ++sentCount;
        startPending = true;
        // A start interval other than 0 holds for the wait after the start message only; the tick
        // that sees it answered goes back to the normal interval.
        if (startInterval != 0)
            firstInterval = startInterval;
    }

    setState (State::running);
    startTimer (firstInterval);
    return true;
}

bool SysExMultiMsgTimer::stopSending()
{
    // Takes no tickLock, so sending can be stopped while a tick is running; finishWith then leaves
    // the stopped state alone. A request in flight stays held until dropRequest, the next start or
    // destruction.
    const juce::ScopedLock states (stateLock);
    if (! isActive())
        return false;

    stopTimer();
    state = State::stopped;
    return true;
}

bool SysExMultiMsgTimer::setPaused (bool pause)
{
    const juce::ScopedLock states (stateLock);
    if (pause && state == State::running)
    {
        stopTimer();
        state = State::paused;
        return true;
    }
    if (! pause && state == State::paused)
    {
        // The stream keeps its read position while paused, so sending resumes with the next frame.
        startTimer (getInterval());
        state = State::running;
        return true;
    }
    return false;
}

bool SysExMultiMsgTimer::setInterval (int intervalMs)
{
    {
        const juce::ScopedLock intervals (intervalLock);
        if (intervalMs == interval || intervalMs < 0 || intervalMs > maxInterval)
            return false;
        interval = intervalMs;
    }

    const juce::ScopedLock states (stateLock);
    if (state == State::running)
    {
        // Pausing and resuming restarts the timer with the new interval. The lock can be taken
        // again by the same thread and is held throughout, so other threads never see the paused
        // state.
        setPaused (true);
        setPaused (false);
    }
    return true;
}

SysExMultiMsgTimer::State SysExMultiMsgTimer::getState() const
{
    const juce::ScopedLock states (stateLock);
    return state;
}

int SysExMultiMsgTimer::getSentCount() const
{
    const juce::ScopedLock counts (countLock);
    return sentCount;
}

int SysExMultiMsgTimer::getInterval() const
{
    const juce::ScopedLock intervals (intervalLock);
    return interval;
}

int SysExMultiMsgTimer::getErrorCode() const
{
    const juce::ScopedLock tick (tickLock);
    return errorCode;
}

void SysExMultiMsgTimer::dropRequest()
{
    const juce::ScopedLock tick (tickLock);
    // A request on the wire cannot be deleted yet; it moves to releasedRequests until its busy
    // flag clears.
    releaseRequestInFlight();
    deleteReleasedRequests();
}

void SysExMultiMsgTimer::clearStartMessage()
{
    const juce::ScopedLock tick (tickLock);
    startMessage.reset();
}

void SysExMultiMsgTimer::setStartMessage (const juce::MidiMessage& message, bool expectsReply, int startIntervalMs)
{
    const juce::ScopedLock tick (tickLock);
    startMessage = std::make_unique<juce::MidiMessage> (message);
    startMessageExpectsReply = expectsReply;
    startInterval = startIntervalMs;
}

void SysExMultiMsgTimer::setAllowedCodes (std::vector<int> codes)
{
    const juce::ScopedLock tick (tickLock);
    allowedCodes = std::move (codes);
}

void SysExMultiMsgTimer::setNoReply (bool shouldSendWithoutReply)
{
    const juce::ScopedLock tick (tickLock);
    noReply = shouldSendWithoutReply;
}

void SysExMultiMsgTimer::setFunctionTimeout (int functionId, int timeoutMs)
{
    const juce::ScopedLock tick (tickLock);
    functionTimeouts.push_back ({ functionId, timeoutMs });
}

void SysExMultiMsgTimer::setState (State newState)
{
    const juce::ScopedLock states (stateLock);
    state = newState;
}

bool SysExMultiMsgTimer::isActive() const
{
    const juce::ScopedLock states (stateLock);
    return state == State::running || state == State::paused;
}

void SysExMultiMsgTimer::timerCallback()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const juce::ScopedLock tick (tickLock);
    deleteReleasedRequests();

    if (owner == nullptr || getState() != State::running)
        return;

    // With nothing in flight, as on the first tick without a start message, the tick goes on as if
    // the last request had succeeded.
    auto inFlightState = SysExRequest::State::complete;
    if (requestInFlight != nullptr)
    {
        inFlightState = requestInFlight->getState();
        // A request still waiting ends the tick here without changing the state, so the timer
        // simply tries again. With a 20 ms interval and a reply after 50 ms, the ticks at 20 and
        // 40 ms pass and the one at 60 ms sends the next frame.
        if (inFlightState != SysExRequest::State::complete || findErrorStatus (*requestInFlight))
        {
            finishTick (inFlightState, false);
            return;
        }
        requestInFlight.reset(); // complete means the I/O thread has let go of it
    }

    if (startPending)
    {
        startPending = false;
        if (startInterval != 0)
            startTimer (getInterval());
    }

    // Tested before a frame is cut, so the read position does not move past a frame that could not
    // be sent.
    if (! owner->isOutputOk())
    {
        finishTick (inFlightState, true);
        return;
    }

    queueNextFrame();
    finishTick (inFlightState, false);
}

bool SysExMultiMsgTimer::findErrorStatus (SysExRequest& request)
{
    const int functionId = request.getFunctionId();

    for (int i = 0; i < request.getNumReplies() && errorCode == 0; ++i)
    {
        juce::MidiMessage reply;
        StatusReply status;
        // Only a status for the request's own function, with a code that is neither 0 nor allowed,
        // counts as an error. The first such code is kept: with 5 allowed, replies of 5 and then 7
        // give 7.
        if (request.getReply (reply, i) && parseStatusMessage (reply, status)
            && status.function == functionId && status.code != 0
            && std::find (allowedCodes.begin(), allowedCodes.end(), status.code) == allowedCodes.end())
            errorCode = status.code;
    }
    return errorCode != 0;
}

void SysExMultiMsgTimer::queueNextFrame()
{
    juce::MemoryBlock frame;
    // Leaves requestInFlight null, which finishTick reads as the end of the stream or, with bytes
    // left, as a stream error.
    if (! stream.nextMessage (frame))
        return;

    requestInFlight = std::make_unique<SysExRequest> (replyTimeout);
    requestInFlight->setMessage (juce::MidiMessage (frame.getData(), static_cast<int> (frame.getSize())));
    // The message must be set first, because the function id that picks the time-out is read from
    // the request.
    requestInFlight->setTimeout (getTimeoutForFunction (requestInFlight->getFunctionId()));
    if (noReply)
        requestInFlight->setExpectedReplies (0);

    owner->sendRequest (requestInFlight.get());

    const juce::ScopedLock counts (countLock);
    ++sentCount;
}

void SysExMultiMsgTimer::finishTick (SysExRequest::State inFlightState, bool outputMissing)
{
    const auto readPosition = stream.getReadPosition();
    const auto dataSize = stream.getDataSize();
    // 300 of 1200 bytes read gives 0.25. Bytes count once their frame is queued, not once it is
    // answered.
    progress = dataSize > 0 ? static_cast<double> (readPosition) / static_cast<double> (dataSize) : 0.0;

    // The stream is done only when the last frame has been answered and dropped. A last frame that
    // failed is still held in requestInFlight, so the tests below report its error instead.
    if (requestInFlight == nullptr && readPosition >= dataSize)
    {
        progress = finalProgress;
        finishWith (State::done);
    }
    else if (errorCode != 0)
        finishWith (State::deviceError);
    else if (inFlightState == SysExRequest::State::timedOut)
        finishWith (State::timedOut);
    else if (outputMissing)
        finishWith (State::noOutput);
    else if (requestInFlight == nullptr)
        finishWith (State::streamError); // bytes are left, but no frame could be cut from them
}

void SysExMultiMsgTimer::finishWith (State newState)
{
    const juce::ScopedLock states (stateLock);
    if (state != State::running)
        return; // stopped or paused from another thread while this tick ran

    stopTimer();
    state = newState;
}

void SysExMultiMsgTimer::releaseRequestInFlight()
{
    if (requestInFlight == nullptr)
        return;

    // Withdrawing frees a request that is still queued; one that stays busy is with the I/O thread
    // and must outlive this call.
    if (owner != nullptr)
        owner->withdrawRequest (requestInFlight.get());

    if (requestInFlight->isBusy())
        releasedRequests.push_back (std::move (requestInFlight));
    else
        requestInFlight.reset();
}

void SysExMultiMsgTimer::deleteReleasedRequests()
{
    releasedRequests.erase (std::remove_if (releasedRequests.begin(),
                                            releasedRequests.end(),
                                            [] (const auto& request)
                                            { return ! request->isBusy(); }),
                            releasedRequests.end());
}

int SysExMultiMsgTimer::getTimeoutForFunction (int functionId) const
{
    for (const auto& entry : functionTimeouts)
        if (entry.functionId == functionId)
            return entry.timeoutMs;
    // Functions without an entry of their own use the common reply time-out.
    return replyTimeout;
}
