#pragma once

#include "device/protocol/SysExRequest.h"
#include "device/protocol/SysExStreamBuffer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

class MidiProcessing;

/**
    The image sender: sends a multi-frame stream (an IR image) to the device one
    frame per tick, each frame as its own request, and only after the device has
    acknowledged the previous frame without an error status.

    Threads and locks:
    - Ticks run on the message thread (juce::Timer). Loading and starting may come
      from any thread; `tickLock` serialises them against a tick, so a tick never
      sees a half-loaded stream.
    - `stateLock`, `countLock` and `intervalLock` guard the state, the sent count
      and the interval; the progress and message count are plain reads.
    - The request in flight is shared with the device I/O thread through the
      request's own locks. A request is deleted only once the I/O thread has let
      go of it (its busy flag is clear); until then it is parked and retried on
      later ticks.
*/
class SysExMultiMsgTimer : private juce::Timer
{
public:
    enum class State
    {
        idle = 0,
        running = 1,
        paused = 2,
        stopped = 3,
        done = 4,
        deviceError = 5,
        noOutput = 6,
        timedOut = 7,
        /** Bytes are left in the stream but no further frame can be cut from them. */
        streamError = 8
    };

    static constexpr int maxInterval = 1000;
    static constexpr int defaultReplyTimeout = 3000;
    /** Shown while the last frame is out but the transfer has not been confirmed. */
    static constexpr double finalProgress = 0.999;

    explicit SysExMultiMsgTimer (MidiProcessing* owner = nullptr);
    ~SysExMultiMsgTimer() override;

    void setOwner (MidiProcessing* newOwner);

    /** Copies the stream; refused while running or paused and for a null pointer. */
    bool loadStream (const void* bytes, size_t size, int model);

    /** Sends the loaded stream from its start; refused while running or paused. */
    bool startSending (int intervalMs);

    /** Loads a stream and starts it in one step, so that nothing can run between. */
    bool sendStream (const void* bytes, size_t size, int model, int intervalMs);

    bool stopSending();
    bool setPaused (bool pause);
    bool setInterval (int intervalMs);

    State getState() const;
    double getProgress() const { return progress.load(); }
    int getMessageCount() const { return messageCount.load(); }
    int getSentCount() const;
    int getInterval() const;
    int getErrorCode() const;

    /** Releases the request in flight (deleted as soon as the I/O thread has let go of it). */
    void dropRequest();
    void clearStartMessage();

    /** Sets a frame to send before the stream; nothing in the program sets one today. */
    void setStartMessage (const juce::MidiMessage& message, bool expectsReply, int startIntervalMs);
    /** Device status codes that do not stop the transfer. */
    void setAllowedCodes (std::vector<int> codes);
    /** Sends the stream's frames without waiting for any answer. */
    void setNoReply (bool shouldSendWithoutReply);
    /** A reply time-out for frames of one function in place of the default. */
    void setFunctionTimeout (int functionId, int timeoutMs);

private:
    void timerCallback() override;

    bool loadStreamLocked (const void* bytes, size_t size, int model);
    bool startSendingLocked (int intervalMs);
    void setState (State newState);
    bool isActive() const;

    /** True when a complete request carries a STATUS_MSG reporting a failure. */
    bool findErrorStatus (SysExRequest& request);
    void queueNextFrame();
    void finishTick (SysExRequest::State inFlightState, bool outputMissing);
    void finishWith (State newState);

    void releaseRequestInFlight();
    void deleteReleasedRequests();
    int getTimeoutForFunction (int functionId) const;

    struct FunctionTimeout
    {
        int functionId;
        int timeoutMs;
    };

    std::atomic<double> progress { 0.0 };
    MidiProcessing* owner = nullptr;
    SysExStreamBuffer stream;
    std::atomic<int> messageCount { 0 };

    juce::CriticalSection stateLock;
    State state = State::idle;

    std::unique_ptr<juce::MidiMessage> startMessage;
    bool startMessageExpectsReply = true;
    int startInterval = 0;
    bool startPending = false;

    juce::CriticalSection countLock;
    int sentCount = 0;

    juce::CriticalSection intervalLock;
    int interval = 0;

    juce::CriticalSection tickLock;
    int errorCode = 0;
    std::unique_ptr<SysExRequest> requestInFlight;
    /** Requests let go by the sender that the I/O thread still holds. */
    std::vector<std::unique_ptr<SysExRequest>> releasedRequests;

    std::vector<int> allowedCodes;
    bool noReply = false;
    std::vector<FunctionTimeout> functionTimeouts;
    int replyTimeout = defaultReplyTimeout;

    JUCE_DECLARE_NON_COPYABLE (SysExMultiMsgTimer)
};
