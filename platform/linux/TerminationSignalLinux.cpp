/*
 * Turns SIGTERM into a callback run by the JUCE message loop. The handler only writes a byte to a
 * pipe; the loop finds the read end readable, drains it and then calls the callback, which may
 * therefore do work a signal handler must not. The write end reaches the handler through one
 * process-wide atomic, so the code serves one live instance at a time.
 */
#include "platform/TerminationSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The one thing the handler reads: the pipe's write end, or -1.
std::atomic<int> signalPipe { -1 };
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free value");

// Only async-signal-safe calls here: a write to a non-blocking pipe.
extern "C" void writeSignalByte (int)
{
    // The write below may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = signalPipe.load();
    if (fd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = write (fd, &byte, 1);
    }
    errno = savedErrno;
}

void setHandler (void (*handler) (int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGTERM, &action, nullptr);
}
} // namespace

// The pipe the signal handler writes to, watched by the message loop.
class TerminationSignal::Watch
{
public:
    Watch (const int ends[2], const Callback& onTerminationToCall) : readEnd (ends[0]), writeEnd (ends[1]), onTermination (onTerminationToCall)
    {
        juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int)
                                                  { drainPipe(); });
        signalPipe.store (writeEnd);
        setHandler (writeSignalByte);
    }

    ~Watch()
    {
        // The default action returns before the pipe's ends close, since a late write could
        // otherwise reach a reused descriptor number.
        setHandler (SIG_DFL);
        signalPipe.store (-1);
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
        close (readEnd);
        close (writeEnd);
    }

private:
    void drainPipe()
    {
        char bytes[16];
        bool signalled = false;
        // Emptying the pipe merges several pending signals into one callback.
        while (read (readEnd, bytes, sizeof (bytes)) > 0)
            signalled = true;
        if (signalled && onTermination != nullptr)
            onTermination();
    }

    const int readEnd, writeEnd;
    const Callback& onTermination;
};

TerminationSignal::TerminationSignal (Callback callback) : onTermination (std::move (callback))
{
    int ends[2] = { -1, -1 };
    if (pipe2 (ends, O_NONBLOCK | O_CLOEXEC) == 0)
        watch = std::make_unique<Watch> (ends, onTermination);
}

TerminationSignal::~TerminationSignal() = default;
