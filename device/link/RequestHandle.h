#pragma once

#include "device/protocol/SysExRequest.h"

#include <memory>

class MidiProcessing;

/**
    Owns one SysExRequest for its requester and keeps the I/O thread's
    borrowing rules: a request is sent through the handle, and when the handle
    lets go of it (reset, a new request, destruction) a request still waiting
    in the queue is withdrawn and deleted, while one already on the wire is
    parked with the I/O object, which deletes it once its thread has retired it.

    Used on the requester's thread only; the request itself is shared with the
    I/O thread through its own locks.
*/
class RequestHandle
{
public:
    RequestHandle() = default;
    ~RequestHandle() { reset(); }

    RequestHandle (RequestHandle&& other) noexcept;
    RequestHandle& operator= (RequestHandle&& other) noexcept;

    /** Takes the request over and queues it with io; false, keeping nothing,
        for a null request or io. */
    bool send (MidiProcessing* io, std::unique_ptr<SysExRequest> request);

    /** Lets go of the request (see the class comment). */
    void reset();

    /** When io's thread is not running, a request still in its queue would
        never be retired: it is withdrawn and marked timed out. True when that
        happened. */
    bool failIfStranded();

    SysExRequest* get() const noexcept { return request.get(); }
    SysExRequest* operator->() const noexcept { return request.get(); }
    explicit operator bool() const noexcept { return request != nullptr; }

private:
    MidiProcessing* io = nullptr;
    std::unique_ptr<SysExRequest> request;

    JUCE_DECLARE_NON_COPYABLE (RequestHandle)
};
