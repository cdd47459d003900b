#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One message for a unit together with its replies, the number of replies
// that completes it, how long the unit may stay silent and how it ended.
//
// Threads: the requester (message thread or a worker) creates it, fills the
// message, queues it and polls getState / getNumReplies / getReply. The device
// I/O thread sets busy, stamps it (markSent), corrects the expected count,
// feeds replies (addReply), expires it (checkTimeout) and clears busy. The
// requester deletes it only while it is not busy.
// Locks: one per field group (state, busy, replies, times). addReply holds the
// replies lock while it takes the state lock, then the times lock;
// checkTimeout holds the times lock while it takes the state lock. Nothing
// takes the replies lock while holding another. The message, time-out and
// owner flags are set by the requester while the request is not busy.
//
// Elapsed times are unsigned differences of the 32-bit millisecond counter,
// so they stay right across its wrap.
class SysExRequest
{
public:
    enum class State
    {
        pending = 0,
        complete = 1,
        timedOut = 2,
    };

    // Owner flags: the requester's own book-keeping.
    static constexpr int keepAfterAnswer = 1 << 0;
    static constexpr int answerHandled = 1 << 1;

    static constexpr int defaultTimeoutMs = 3000;

    explicit SysExRequest (int timeoutMs = defaultTimeoutMs);
    explicit SysExRequest (const juce::MidiMessage& message);

    void setMessage (const juce::MidiMessage& newMessage);
    const juce::MidiMessage& getMessage() const noexcept { return message; }

    // The function byte of the outgoing message, or 0 when it is no frame.
    int getFunctionId() const;

    // pending while busy, else the state.
    State getState() const;
    State getRawState() const;
    void setState (State newState);

    bool isBusy() const;
    void setBusy (bool shouldBeBusy);

    int getExpectedReplies() const;
    // Replaces the number of replies that completes the request (negative
    // counts read as 0). When replies already received reach the new count,
    // the request completes now.
    void setExpectedReplies (int count);

    // Stamps the sending time; the sending counts as activity.
    void markSent();
    void markSent (juce::uint32 nowMs);

    // Adds a reply the matchers attributed to this request. True when this
    // reply completed it; a reply to a completed request is dropped.
    bool addReply (const juce::MidiMessage& reply);
    bool addReply (const juce::MidiMessage& reply, juce::uint32 nowMs);

    // True, and the state becomes timedOut, when the request was sent and has
    // been silent for longer than its time-out.
    bool checkTimeout();
    bool checkTimeout (juce::uint32 nowMs);

    int getNumReplies() const;
    bool getReply (juce::MidiMessage& out, int index) const;

    int getTimeout() const noexcept { return timeoutMs; }
    void setTimeout (int newTimeoutMs) noexcept { timeoutMs = newTimeoutMs; }

    juce::uint32 getSentTime() const;
    juce::uint32 getCompletedTime() const;
    juce::uint32 getLastActivityTime() const;

    int getOwnerFlags() const noexcept { return ownerFlags; }
    void setOwnerFlags (int flags) noexcept { ownerFlags = flags; }

    // Makes the request ready to be sent again: expected count 1, no time
    // stamps, the new time-out, pending, not busy, no owner flags. The message
    // and the replies received so far stay.
    void reset (int newTimeoutMs);

private:
    void completeAt (juce::uint32 nowMs);

    juce::CriticalSection stateLock;
    State state = State::pending;

    juce::CriticalSection busyLock;
    bool busy = false;

    juce::MidiMessage message;

    juce::CriticalSection repliesLock;
    juce::Array<juce::MidiMessage> replies;
    int expectedReplies = 1;

    juce::CriticalSection timesLock;
    bool sent = false;
    juce::uint32 sentTime = 0;
    juce::uint32 completedTime = 0;
    juce::uint32 lastActivityTime = 0;

    int timeoutMs = defaultTimeoutMs;
    int ownerFlags = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysExRequest)
};
