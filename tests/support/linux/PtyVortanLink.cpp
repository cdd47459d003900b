/*
 * Joins an emulated unit to a program that expects a serial port, through a pseudo-terminal whose
 * slave path the program opens. The constructor opens and configures the pair, then starts a
 * thread that takes turns handing arrived bytes to the unit and writing out the bytes the unit has
 * due. The thread ends on request, when the unit has vanished or when a write fails.
 */
#include "tests/support/PtyVortanLink.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

const char* PtyVortanLink::whatTheSystemLacks()
{
    return "";
}

PtyVortanLink::PtyVortanLink (std::shared_ptr<VortanEmulator> unitToUse)
    : juce::Thread ("VortanEmulator"), unit (std::move (unitToUse))
{
    char name[256] = {};
    if (openpty (&masterFd, &slaveFd, name, nullptr, nullptr) != 0)
    {
        masterFd = slaveFd = -1;
        return;
    }

    // Raw from the start, so nothing the unit sends is echoed or translated
    // before the program has configured the port. The link keeps its own
    // slave descriptor open, so the master never reads as hung up while the
    // program reopens the port.
    termios settings {};
    tcgetattr (slaveFd, &settings);
    cfmakeraw (&settings);
    tcsetattr (slaveFd, TCSANOW, &settings);
    fcntl (masterFd, F_SETFL, fcntl (masterFd, F_GETFL) | O_NONBLOCK);

    slavePath = name;
    startThread();
}

PtyVortanLink::~PtyVortanLink()
{
    // The thread uses the master descriptor, so it is stopped before the descriptors are closed.
    stopThread (2000);
    closeTerminal();
}

void PtyVortanLink::run()
{
    std::vector<uint8_t> buffer (readChunk);

    while (! threadShouldExit() && ! closed)
    {
        pollfd descriptor { masterFd, POLLIN, 0 };
        // The wait is bounded by pollMs, since neither due bytes nor a request to stop would wake
        // it.
        if (poll (&descriptor, 1, pollMs) > 0 && (descriptor.revents & POLLIN) != 0)
        {
            const auto count = ::read (masterFd, buffer.data(), buffer.size());
            if (count > 0)
                unit->receiveBytes (buffer.data(), static_cast<size_t> (count));
        }

        if (unit->hasVanished())
        {
            closeTerminal();
            return;
        }

        for (const auto& piece : unit->takeDueBytes())
            if (! writeAll (piece))
                return;
    }
}

bool PtyVortanLink::writeAll (const std::vector<uint8_t>& bytes)
{
    size_t written = 0;
    while (written < bytes.size() && ! threadShouldExit())
    {
        // The master does not block, so a write may take only part: with 6 of 10 bytes taken, the
        // next turn offers the last 4.
        const auto count = ::write (masterFd, bytes.data() + written, bytes.size() - written);
        if (count > 0)
        {
            written += static_cast<size_t> (count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return false;

        pollfd descriptor { masterFd, POLLOUT, 0 };
        poll (&descriptor, 1, pollMs);
    }
    return written == bytes.size();
}

void PtyVortanLink::closeTerminal()
{
    // Both the thread and the destructor come here; only the first closes, as the descriptor
    // numbers may since belong to something else.
    if (closed.exchange (true))
        return;
    ::close (masterFd);
    ::close (slaveFd);
}
