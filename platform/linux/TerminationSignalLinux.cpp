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

TerminationSignal::TerminationSignal (Callback callback) : onTermination (std::move (callback))
{
    if (pipe2 (pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int)
                                              { drainPipe(); });
    signalPipe.store (pipeEnds[1]);
    setHandler (writeSignalByte);
}

TerminationSignal::~TerminationSignal()
{
    if (! isWatching())
        return;
    setHandler (SIG_DFL);
    signalPipe.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    close (pipeEnds[0]);
    close (pipeEnds[1]);
}

void TerminationSignal::drainPipe()
{
    char bytes[16];
    bool signalled = false;
    while (read (pipeEnds[0], bytes, sizeof (bytes)) > 0)
        signalled = true;
    if (signalled && onTermination != nullptr)
        onTermination();
}
