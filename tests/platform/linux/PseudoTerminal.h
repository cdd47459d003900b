#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// A pseudo-terminal for tests: the program opens the terminal side by its
// path as a serial port, the test plays the far end on the master side.
// Closing the master makes the port vanish as an unplugged device does.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty (&master, &terminal, name, nullptr, nullptr) != 0)
            throw std::runtime_error ("openpty failed");
        path = name;
        fcntl (master, F_SETFL, fcntl (master, F_GETFL) | O_NONBLOCK);
    }

    ~PseudoTerminal()
    {
        closeMaster();
        ::close (terminal);
    }

    PseudoTerminal (const PseudoTerminal&) = delete;
    PseudoTerminal& operator= (const PseudoTerminal&) = delete;

    const std::string& terminalPath() const { return path; }

    // The test's own descriptor of the terminal side, to read its settings.
    int terminalFd() const { return terminal; }

    // Throws when the terminal side has not taken the bytes within the time,
    // so a test whose reader has died fails instead of waiting for ever.
    void send (const std::vector<uint8_t>& bytes, std::chrono::milliseconds within = std::chrono::milliseconds (2000))
    {
        size_t done = 0;
        const auto end = std::chrono::steady_clock::now() + within;
        while (done < bytes.size())
        {
            if (std::chrono::steady_clock::now() >= end)
                throw std::runtime_error ("the terminal side stopped reading");
            const ssize_t n = ::write (master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t (n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw std::runtime_error ("write to master failed");
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    // Reads until count bytes have come or the time is up.
    std::vector<uint8_t> receive (size_t count, std::chrono::milliseconds within = std::chrono::milliseconds (2000))
    {
        std::vector<uint8_t> bytes;
        const auto end = std::chrono::steady_clock::now() + within;
        while (bytes.size() < count && std::chrono::steady_clock::now() < end)
        {
            pollfd readable { master, POLLIN, 0 };
            if (poll (&readable, 1, 10) <= 0)
                continue;
            uint8_t chunk[4096];
            const ssize_t n = ::read (master, chunk, std::min (sizeof (chunk), count - bytes.size()));
            if (n > 0)
                bytes.insert (bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    void closeMaster()
    {
        if (master >= 0)
            ::close (master);
        master = -1;
    }

private:
    int master = -1;
    int terminal = -1;
    std::string path;
};
