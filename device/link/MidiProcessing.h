#pragma once

#include "device/link/DeviceReplyState.h"
#include "device/link/MidiPortManager.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "device/protocol/SysExRequest.h"
#include "device/serial/SerialPortInfo.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

/**
    The one object through which every device message leaves and enters the
    program. Requesters queue SysExRequest objects; the "MidiProcessing" thread
    puts exactly one of them on the wire at a time, feeds it the replies that
    answer it, retires it when it is complete or has timed out, and then sends
    the next. A timer re-lists the MIDI and serial ports on the message
    thread at most every 2001 ms; it ticks every 100 ms while a link is up or a
    listing is asked for, and every 2.1 s while no link is up.

    Threads and locks:
    - Message thread: the timer, connect, disconnect, stopIO, the getters.
    - Any thread: sendRequest, withdrawRequest, the flag queries, getNumParkedRequests.
    - I/O thread: run, pumpIO, checkPortsPresent. Only it touches the in-flight
      list and the stale-reply record.
    - `queueLock` guards the outgoing queue, `parkedLock` the parked requests,
      `flagsLock` the input-ok and output-ok flags. Each is taken alone; no lock is held while a message is
      put on the wire.
    - Requests are borrowed: their busy flag is set from sendRequest until the
      I/O thread lets go of them, and only then may the requester delete them.
*/
class MidiProcessing : public juce::Thread, private juce::Timer
{
public:
    /** A millisecond count that only moves forward (wrapping at 2^32). */
    using Clock = std::function<juce::uint32()>;
    /** Lists the serial ports the port lists offer beside the MIDI ports. */
    using SerialPortLister = std::function<std::vector<serial::SerialPortInfo>()>;

    static constexpr int loopSleepMs = 1;
    /** A pass of the I/O thread may close a serial link (the port watch),
        which waits up to CommPortThread::stopWaitMs for the serial thread. A
        stop waits longer than that, rather than end this thread by force while
        it holds the port manager's lock. */
    static constexpr int stopWaitMs = CommPortThread::stopWaitMs + 1000;
    static constexpr int portCheckIntervalMs = 1000;
    /** The timer's tick while a link is up or a listing is asked for. */
    static constexpr int rescanTimerMs = 100;
    /** A listing runs when more than this has passed since the last one. */
    static constexpr int rescanIntervalMs = 2000;

    MidiProcessing();
    ~MidiProcessing() override;

    bool sendRequest (SysExRequest* request);

    /** Takes a request back out of the queue if it has not gone on the wire.
        Afterwards the request is not busy unless it is on the wire, where the
        I/O thread retires it within its time-out. */
    bool withdrawRequest (SysExRequest* request);

    /** Keeps a request whose requester has let go of it while it is on the
        wire, and deletes it once the I/O thread has retired it (or on stop). */
    void parkRequest (std::unique_ptr<SysExRequest> request);

    bool isConnected() const;
    bool isInputOk() const;
    bool isOutputOk() const;
    void setInputOk (bool ok);
    void setOutputOk (bool ok);

    /** True while a request is queued or on the wire. */
    bool hasPendingRequests() const;
    /** Requests parked here that the I/O thread has not yet let go of. */
    int getNumParkedRequests() const;

    bool connect();
    bool disconnect();
    void stopIO();

    /** The clock that requests are sent, answered and timed out by, and
        that paces the port listing; the system's millisecond counter unless
        set. Only on the message thread, while the I/O thread is stopped. */
    void setClock (Clock newClock);

    void enableSerialPortScan();
    void setSerialPortLister (SerialPortLister lister);
    /** How the MIDI devices are listed from now on; the system's by default. */
    void setMidiDeviceLister (MidiDeviceLister lister);
    void rescanPorts (bool withSerial);

    MidiPortManager& getPortManager() noexcept { return portManager; }
    SysExMultiMsgTimer& getMultiMsgTimer() noexcept { return multiMsgTimer; }

private:
    void run() override;
    void timerCallback() override;
    /** Sets the timer's tick for the link's state. Message thread. */
    void paceRescanTimer();

    void pumpIO();
    juce::uint32 readClock() const;
    void checkPortsPresent();

    void offerReply (SysExRequest* inFlight, const juce::MidiMessage& message, juce::uint32 now);
    bool answers (SysExRequest& request, const juce::MidiMessage& message);
    void retireInFlight (SysExRequest* request, juce::uint32 now);
    void sendNextQueued();
    void stopThreadAndClearFlags();
    void releaseHeldRequests();
    void deleteRetiredParkedRequests();

    SysExMultiMsgTimer multiMsgTimer;
    std::deque<SysExRequest*> inFlightList;
    std::atomic<bool> requestOnWire { false };
    MidiPortManager portManager;
    DeviceReplyState replyState;

    juce::CriticalSection queueLock;
    std::deque<SysExRequest*> outgoingQueue;

    mutable juce::CriticalSection parkedLock;
    std::vector<std::unique_ptr<SysExRequest>> parkedRequests;

    juce::CriticalSection flagsLock;
    bool inputOk = false;
    bool outputOk = false;

    Clock clock;

    juce::String currentInputName, currentOutputName;
    juce::uint32 portCheckTime = 0;

    bool serialScan = false;
    juce::uint32 lastScanTime = 0;
    bool scanDue = true;
    SerialPortLister serialPortLister;
    MidiDeviceLister midiDeviceLister;

    /** A copy of the last request that timed out. Until its late answer has
        arrived, or for one more time-out span, nothing else goes on the wire,
        so a late answer can never be taken for the answer to the next request. */
    std::unique_ptr<SysExRequest> staleRequest;
    juce::uint32 staleSince = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiProcessing)
};
