/*
 * Passes a request between its requester, the send queue and the parked list, so that the I/O
 * thread is not left with a deleted one; send and move assignment let go of the old request first.
 */
#include "device/link/RequestHandle.h"

#include "device/link/MidiProcessing.h"

RequestHandle::RequestHandle (RequestHandle&& other) noexcept
    : io (other.io), request (std::move (other.request))
{
    other.io = nullptr;
}

RequestHandle& RequestHandle::operator= (RequestHandle&& other) noexcept
{
    if (this != &other)
    {
        reset();
        io = other.io;
        request = std::move (other.request);
        other.io = nullptr;
    }
    return *this;
}

bool RequestHandle::send (MidiProcessing* ioToUse, std::unique_ptr<SysExRequest> newRequest)
{
    reset();
    if (ioToUse == nullptr || newRequest == nullptr)
        return false;

    io = ioToUse;
    request = std::move (newRequest);
    io->sendRequest (request.get());
    return true;
}

void RequestHandle::reset()
{
    if (request == nullptr)
        return;

    if (io != nullptr)
    {
        // Withdrawing clears the busy flag of a queued request, so one that is still busy
        // afterwards is on the wire.
        io->withdrawRequest (request.get());
        if (request->isBusy())
            io->parkRequest (std::move (request));
    }
    request.reset();
    io = nullptr;
}

bool RequestHandle::failIfStranded()
{
    if (request == nullptr || io == nullptr || io->isThreadRunning())
        return false;

    // A request that already left the queue keeps its own result.
    if (! io->withdrawRequest (request.get()))
        return false;

    request->setState (SysExRequest::State::timedOut);
    return true;
}
