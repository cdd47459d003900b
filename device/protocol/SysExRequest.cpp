/*
 * Tracks one outgoing message from its sending to its end. markSent starts the silence clock,
 * addReply stores replies and restarts that clock until the expected count is reached, and
 * checkTimeout marks a request that has been silent too long. addReply and setExpectedReplies both
 * complete a request through completeAt, so state and completion time are set in one place. The
 * overloads without a time read the millisecond counter and pass it on.
 */
#include "device/protocol/SysExRequest.h"

#include "device/protocol/SysExView.h"

namespace
{
juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}
} // namespace

SysExRequest::SysExRequest (int timeout)
    : timeoutMs (timeout)
{
}

SysExRequest::SysExRequest (const juce::MidiMessage& m)
    : message (m)
{
}

void SysExRequest::setMessage (const juce::MidiMessage& newMessage)
{
    message = newMessage;
}

int SysExRequest::getFunctionId() const
{
    return juce::jmax (SysExView (message).functionId(), 0);
}

SysExRequest::State SysExRequest::getState() const
{
    // The busy lock is released again before the state lock is taken, so this adds no lock order
    // of its own.
    if (isBusy())
        return State::pending;

    return getRawState();
}

SysExRequest::State SysExRequest::getRawState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

void SysExRequest::setState (State newState)
{
    const juce::ScopedLock sl (stateLock);
    state = newState;
}

bool SysExRequest::isBusy() const
{
    const juce::ScopedLock sl (busyLock);
    return busy;
}

void SysExRequest::setBusy (bool shouldBeBusy)
{
    const juce::ScopedLock sl (busyLock);
    busy = shouldBeBusy;
}

int SysExRequest::getExpectedReplies() const
{
    const juce::ScopedLock sl (repliesLock);
    return expectedReplies;
}

void SysExRequest::setExpectedReplies (int count)
{
    const juce::ScopedLock sl (repliesLock);
    expectedReplies = juce::jmax (count, 0);

    // A count of 0 does not complete a request that has no replies yet. With 2 replies held,
    // lowering the count from 3 to 2 completes it here.
    if (! replies.isEmpty() && replies.size() >= expectedReplies && getRawState() != State::complete)
        completeAt (now());
}

void SysExRequest::markSent()
{
    markSent (now());
}

void SysExRequest::markSent (juce::uint32 nowMs)
{
    const juce::ScopedLock sl (timesLock);
    sent = true;
    sentTime = nowMs;
    lastActivityTime = nowMs;
}

bool SysExRequest::addReply (const juce::MidiMessage& reply)
{
    return addReply (reply, now());
}

bool SysExRequest::addReply (const juce::MidiMessage& reply, juce::uint32 nowMs)
{
    const juce::ScopedLock sl (repliesLock);

    if (getRawState() == State::complete)
        return false;

    replies.add (reply);

    // An expected count of 0 or 1 both end the request at its first reply. The completing reply
    // sets the completion time and leaves the last activity time as it was.
    if (replies.size() >= expectedReplies)
    {
        completeAt (nowMs);
        return true;
    }

    const juce::ScopedLock tl (timesLock);
    lastActivityTime = nowMs;
    return false;
}

void SysExRequest::completeAt (juce::uint32 nowMs)
{
    // setState releases the state lock before the times lock is taken. Holding both here could
    // deadlock with checkTimeout, which takes them in the opposite order.
    setState (State::complete);
    const juce::ScopedLock tl (timesLock);
    completedTime = nowMs;
}

bool SysExRequest::checkTimeout()
{
    return checkTimeout (now());
}

bool SysExRequest::checkTimeout (juce::uint32 nowMs)
{
    const juce::ScopedLock tl (timesLock);

    if (! sent)
        return false;

    const juce::ScopedLock sl (stateLock);

    if (state == State::complete)
        return false;

    // Unsigned subtraction stays right when the counter wraps between readings.
    const juce::uint32 silentFor = nowMs - lastActivityTime;

    // Silence equal to the time-out is still allowed: with 3000 ms, 3000 passes and 3001 expires.
    // A negative time-out counts as 0.
    if (silentFor <= static_cast<juce::uint32> (juce::jmax (timeoutMs, 0)))
        return false;

    // Written under the lock that guarded the test above, so a completion cannot slip in between
    // and be overwritten. timedOut is not final: a late reply can still complete the request, and
    // another check returns true again.
    state = State::timedOut;
    return true;
}

int SysExRequest::getNumReplies() const
{
    const juce::ScopedLock sl (repliesLock);
    return replies.size();
}

bool SysExRequest::getReply (juce::MidiMessage& out, int index) const
{
    const juce::ScopedLock sl (repliesLock);

    if (! juce::isPositiveAndBelow (index, replies.size()))
        return false;

    // Copied while the lock is held, because a later add may move the array's storage.
    out = replies.getReference (index);
    return true;
}

juce::uint32 SysExRequest::getSentTime() const
{
    const juce::ScopedLock tl (timesLock);
    return sentTime;
}

juce::uint32 SysExRequest::getCompletedTime() const
{
    const juce::ScopedLock tl (timesLock);
    return completedTime;
}

juce::uint32 SysExRequest::getLastActivityTime() const
{
    const juce::ScopedLock tl (timesLock);
    return lastActivityTime;
}

void SysExRequest::reset (int newTimeoutMs)
{
    {
        const juce::ScopedLock sl (repliesLock);
        expectedReplies = 1;
    }
    {
        const juce::ScopedLock tl (timesLock);
        sent = false;
        sentTime = completedTime = lastActivityTime = 0;
    }
    timeoutMs = newTimeoutMs;
    setState (State::pending);
    // Cleared after the state is pending again, so getState on a busy request never shows the old
    // outcome on the way.
    setBusy (false);
    ownerFlags = 0;
}
