#pragma once

// The sockets first: the system's header brings the older ones otherwise.
#include <winsock2.h>

#include "tests/support/WineHost.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A COM port that Wine maps to a pseudo-terminal, for tests: the prefix's
// dosdevices/com5 is a link to the terminal side, which the program opens as
// \\.\COM5; the test plays the far end on the master side. The master side
// is held by socat, a process of the machine that Wine starts beside the
// test and that carries the bytes to and from a socket of the test. Closing
// the far end ends socat, which closes the master and removes the link, so
// the port vanishes as an unplugged adapter does.
//
// Only one exists at a time in the prefix: tests running beside each other
// wait for the port in turn.
class PtyComPort
{
public:
    static constexpr const char* name = "COM5";

    // Why the port cannot be made here, or empty when it can: the link and
    // the process beside the test are Wine's.
    static std::string unavailableReason()
    {
        return wineHost::isThere() ? "" : "a COM port on a pseudo-terminal needs Wine, which can start a process of the machine beside the test";
    }

    PtyComPort()
        : turn (::CreateMutexW (nullptr, FALSE, L"tavrin-tests-com5"))
    {
        if (::WaitForSingleObject (turn, 60000) == WAIT_TIMEOUT)
            throw std::runtime_error ("another test held COM5 for a minute");

        WSADATA data {};
        ::WSAStartup (MAKEWORD (2, 2), &data);
        const auto listener = listenOnLoopback();
        startRelay (listener.second);
        farEnd = acceptWithin (listener.first, std::chrono::seconds (10));
        ::closesocket (listener.first);
        if (farEnd == INVALID_SOCKET)
            throw std::runtime_error ("socat did not connect within 10 seconds: is it installed?");
        if (! waitFor (relayMarker, true, std::chrono::seconds (10)))
            throw std::runtime_error ("no terminal behind COM5 within 10 seconds");
    }

    ~PtyComPort()
    {
        closeFarEnd();
        ::WSACleanup();
        ::ReleaseMutex (turn);
        ::CloseHandle (turn);
    }

    PtyComPort (const PtyComPort&) = delete;
    PtyComPort& operator= (const PtyComPort&) = delete;

    void send (const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            const auto count = ::send (farEnd, reinterpret_cast<const char*> (bytes.data() + done), int (bytes.size() - done), 0);
            if (count <= 0)
                throw std::runtime_error ("the far end could not send");
            done += size_t (count);
        }
    }

    // What came until count bytes have or the time is up.
    std::vector<uint8_t> receive (size_t count, std::chrono::milliseconds within = std::chrono::milliseconds (2000))
    {
        std::vector<uint8_t> bytes;
        const auto end = std::chrono::steady_clock::now() + within;
        while (bytes.size() < count && std::chrono::steady_clock::now() < end)
        {
            if (! readableWithin (farEnd, std::chrono::milliseconds (10)))
                continue;
            char chunk[4096];
            const auto got = ::recv (farEnd, chunk, int (std::min (sizeof (chunk), count - bytes.size())), 0);
            if (got <= 0)
                break;
            bytes.insert (bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

    // Unplugs the port: returns once socat has ended, which closes the
    // terminal, so the port is gone.
    void closeFarEnd()
    {
        if (farEnd == INVALID_SOCKET)
            return;
        ::closesocket (farEnd);
        farEnd = INVALID_SOCKET;
        waitFor (relayMarker, false, std::chrono::seconds (10));
    }

private:
    static std::pair<SOCKET, int> listenOnLoopback()
    {
        const auto listener = ::socket (AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        int size = sizeof (address);
        if (listener == INVALID_SOCKET || ::bind (listener, reinterpret_cast<sockaddr*> (&address), size) != 0 || ::listen (listener, 1) != 0
            || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &size) != 0)
            throw std::runtime_error ("no socket on the loopback interface");
        return { listener, ntohs (address.sin_port) };
    }

    // socat gives a shell a new terminal as its controlling terminal, raw;
    // the shell links the prefix's com5 to it, makes a file of the test's to
    // say so, and sleeps. socat connects the terminal's master side to the
    // test's socket. Were the terminal nobody's controlling terminal, the
    // Wine server, which opens the port, would take it for its own and be
    // signalled when it hangs up. Once socat has ended, the shell around it
    // removes the link and the file.
    void startRelay (int port)
    {
        wchar_t folder[MAX_PATH + 1] {};
        ::GetTempPathW (MAX_PATH, folder);
        relayMarker = std::wstring (folder) + L"tavrin-com5-" + std::to_wstring (::GetCurrentProcessId()) + L".relay";
        ::DeleteFileW (relayMarker.c_str());
        const auto marker = wineHost::unixPathOf (relayMarker);
        if (marker.empty())
            throw std::runtime_error ("Wine gives no path of the machine for the temporary folder");

        // socat reads its addresses' quotes itself: the paths reach the shell
        // of the terminal in its environment.
        const char* relay = "LINK=\"$3\" MARK=\"$4\" READY='ln -sf \"$(tty)\" \"$LINK\" && touch \"$MARK\"' socat \"$1\" \"$2\"; "
                            "rm -f \"$3\" \"$4\"";
        if (! wineHost::run ({ "sh", "-c", relay, "relay", "SYSTEM:eval $READY; exec sleep 3600,pty,setsid,ctty,rawer", "TCP:127.0.0.1:" + std::to_string (port), prefixFolder() + "/dosdevices/com5", marker }, false))
            throw std::runtime_error ("Wine could not start socat");
    }

    // Whether the file is there within the time, or still there after it.
    static bool waitFor (const std::wstring& path, bool there, std::chrono::seconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while ((::GetFileAttributesW (path.c_str()) != INVALID_FILE_ATTRIBUTES) != there && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return (::GetFileAttributesW (path.c_str()) != INVALID_FILE_ATTRIBUTES) == there;
    }

    // The Wine prefix of this process, as Wine finds it.
    static std::string prefixFolder()
    {
        char folder[4096] {};
        if (::GetEnvironmentVariableA ("WINEPREFIX", folder, sizeof (folder)) > 0)
            return folder;
        ::GetEnvironmentVariableA ("HOME", folder, sizeof (folder));
        return std::string (folder) + "/.wine";
    }

    static bool readableWithin (SOCKET socket, std::chrono::milliseconds time)
    {
        fd_set readable;
        FD_ZERO (&readable);
        FD_SET (socket, &readable);
        timeval wait { long (time.count() / 1000), long (time.count() % 1000 * 1000) };
        return ::select (0, &readable, nullptr, nullptr, &wait) > 0;
    }

    static SOCKET acceptWithin (SOCKET listener, std::chrono::seconds time)
    {
        return readableWithin (listener, time) ? ::accept (listener, nullptr, nullptr) : INVALID_SOCKET;
    }

    HANDLE turn;
    SOCKET farEnd = INVALID_SOCKET;
    std::wstring relayMarker;
};
