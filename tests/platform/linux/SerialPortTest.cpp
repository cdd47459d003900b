#include "device/serial/Serial.h"
#include "device/serial/SerialException.h"
#include "tests/platform/SerialPortChecks.h"
#include "tests/platform/linux/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>

using namespace std::chrono_literals;

unsigned long terminalOutputRate (int fd);

namespace
{
// Reads of the C library that fail on the calling thread before any reach the
// descriptor: the terminal driver never fails a read that follows a poll
// finding data, but a signal or a second reader of the port may make it so.
thread_local int readFailuresToCome = 0;
} // namespace

extern "C" ssize_t read (int descriptor, void* buffer, size_t size)
{
    using Read = ssize_t (*) (int, void*, size_t);
    static const auto libraryRead = reinterpret_cast<Read> (dlsym (RTLD_NEXT, "read"));
    if (readFailuresToCome > 0)
    {
        errno = readFailuresToCome-- % 2 == 0 ? EINTR : EAGAIN;
        return -1;
    }
    return libraryRead (descriptor, buffer, size);
}

namespace
{
std::unique_ptr<serial::Serial> openPort (const std::string& path, serial::Timeout timeout = linkTimeout())
{
    return std::make_unique<serial::Serial> (path, 9600, timeout);
}

int countOpenDescriptors()
{
    int count = 0;
    if (DIR* folder = opendir ("/proc/self/fd"))
    {
        while (readdir (folder) != nullptr)
            ++count;
        closedir (folder);
    }
    return count;
}
} // namespace

TEST (SerialPort, ClosedPortRefusesTransfersWithItsMessages)
{
    serial::Serial port ("", 9600, linkTimeout());
    EXPECT_FALSE (port.isOpen());
    EXPECT_EQ (port.available(), 0u);

    uint8_t byte = 0;
    const std::pair<std::function<std::string()>, const char*> refusals[] = {
        { [&]
          { return messageOf<serial::PortNotOpenedException> ([&]
                                                              { port.read (&byte, 1); }); },
          "PortNotOpenedException Serial::read failed." },
        { [&]
          { return messageOf<serial::PortNotOpenedException> ([&]
                                                              { port.write (&byte, 1); }); },
          "PortNotOpenedException Serial::write failed." },
        { [&]
          { return messageOf<serial::PortNotOpenedException> ([&]
                                                              { port.flush(); }); },
          "PortNotOpenedException Serial::flush failed." },
        { [&]
          { return messageOf<std::invalid_argument> ([&]
                                                     { port.open(); }); },
          "Empty port is invalid." },
    };
    for (const auto& [refuse, message] : refusals)
        EXPECT_EQ (refuse(), message);
    EXPECT_NO_THROW (port.close());
}

TEST (SerialPort, OpeningFailuresNameTheirCause)
{
    const struct
    {
        const char* path;
        const char* start; // the message's, before the source file and line
    } failures[] = {
        { "/dev/no-such-serial-port", "IO Exception (2): No such file or directory, file " },
        { "/dev/null", "IO Exception: ::tcgetattr, file " },
    };
    for (const auto& failure : failures)
    {
        const auto message = messageOf<serial::IOException> ([&]
                                                             { openPort (failure.path); });
        EXPECT_EQ (message.rfind (failure.start, 0), 0u) << message;
        EXPECT_NE (message.find (", line "), std::string::npos) << message;
    }

    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    EXPECT_EQ (messageOf<serial::SerialException> ([&]
                                                   { port->open(); }),
               "SerialException Serial port already open. failed.");
    EXPECT_TRUE (port->isOpen());
}

TEST (SerialPort, RefusedSettingsLeaveNoDescriptorBehind)
{
    PseudoTerminal terminal;
    struct Case
    {
        serial::ByteSize byteSize;
        serial::Parity parity;
        serial::StopBits stopBits;
        const char* message;
    };
    const Case cases[] = {
        { serial::ByteSize::eight, serial::Parity::mark, serial::StopBits::one, "OS does not support mark or space parity" },
        { serial::ByteSize::eight, serial::Parity::space, serial::StopBits::one, "OS does not support mark or space parity" },
        { serial::ByteSize::eight, serial::Parity (9), serial::StopBits::one, "invalid parity" },
        { serial::ByteSize (4), serial::Parity::none, serial::StopBits::one, "invalid char len" },
        { serial::ByteSize::eight, serial::Parity::none, serial::StopBits (0), "invalid stop bit" },
    };

    const int before = countOpenDescriptors();
    for (const auto& c : cases)
    {
        EXPECT_EQ (messageOf<std::invalid_argument> ([&]
                                                     { serial::Serial port (terminal.terminalPath(), 9600, linkTimeout(), c.byteSize, c.parity, c.stopBits); }),
                   c.message);
        EXPECT_EQ (countOpenDescriptors(), before) << c.message;
    }
}

TEST (SerialPort, RawModeAt9600EightNoneOne)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());

    termios settings {};
    ASSERT_EQ (tcgetattr (terminal.terminalFd(), &settings), 0);
    EXPECT_EQ (cfgetospeed (&settings), speed_t (B9600));
    EXPECT_EQ (cfgetispeed (&settings), speed_t (B9600));
    EXPECT_EQ (settings.c_cflag & CSIZE, tcflag_t (CS8));
    EXPECT_EQ (settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ (settings.c_cflag & (CLOCAL | CREAD), tcflag_t (CLOCAL | CREAD));
    EXPECT_EQ (settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ (settings.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ (settings.c_oflag & OPOST, 0u);
}

// 7200 has no terminal speed constant here and 250000 none anywhere.
TEST (SerialPort, RatesWithoutASpeedConstantAreSetExactly)
{
    for (const unsigned long rate : { 7200ul, 250000ul, 9600ul })
    {
        PseudoTerminal terminal;
        serial::Serial port (terminal.terminalPath(), rate, linkTimeout());
        EXPECT_EQ (terminalOutputRate (terminal.terminalFd()), rate);
    }
}

// The bytes cross the line unchanged in both directions: every byte value,
// control characters, flow-control characters and line ends included, and a
// SysEx frame on a port whose descriptor lies past what a select set can
// hold, as a process with many files open gives it, where the waits must
// still work.
TEST (SerialPort, BytesPassUnchangedBothWays)
{
    std::vector<uint8_t> all (256);
    std::iota (all.begin(), all.end(), uint8_t (0));
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool aboveSelectLimit;
    } cases[] = {
        { "every byte value", all, false },
        { "on a descriptor above the select limit", { 0xF0, 1, 2, 3, 0xF7 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PseudoTerminal terminal;
        std::vector<int> fillers;
        if (c.aboveSelectLimit)
        {
            rlimit limit {};
            ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &limit), 0);
            if (limit.rlim_cur <= FD_SETSIZE + 16)
                GTEST_SKIP() << "the process may not open more than " << limit.rlim_cur << " files";
            for (int fd = ::dup (0); fd >= 0; fd = ::dup (0))
            {
                fillers.push_back (fd);
                if (fd >= FD_SETSIZE)
                    break;
            }
        }

        {
            auto port = openPort (terminal.terminalPath());
            if (c.aboveSelectLimit)
                EXPECT_GE (countOpenDescriptors(), FD_SETSIZE);

            terminal.send (c.bytes);
            std::vector<uint8_t> received (c.bytes.size());
            size_t got = 0;
            for (int pass = 0; pass < 50 && got < c.bytes.size(); ++pass)
                got += port->read (received.data() + got, c.bytes.size() - got);
            EXPECT_EQ (received, c.bytes);

            EXPECT_EQ (port->write (c.bytes.data(), c.bytes.size()), c.bytes.size());
            port->flush();
            EXPECT_EQ (terminal.receive (c.bytes.size()), c.bytes);
        }

        for (const int fd : fillers)
            ::close (fd);
    }
}

TEST (SerialPort, ReadReturnsWhatCameWhenTheTimeOutEnds)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    terminal.send ({ 1, 2, 3, 4 });
    std::this_thread::sleep_for (20ms);

    std::vector<uint8_t> buffer (10, 0);
    const auto start = std::chrono::steady_clock::now();
    const size_t got = port->read (buffer.data(), buffer.size());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ (got, 4u);
    EXPECT_EQ (std::vector<uint8_t> (buffer.begin(), buffer.begin() + 4), (std::vector<uint8_t> { 1, 2, 3, 4 }));
    EXPECT_GE (elapsed, 90ms);
    EXPECT_LT (elapsed, 2s);
}

// Nobody reads the far end: the write stops at its deadline with the count it
// managed instead of waiting for ever; a zero time-out still tries once.
TEST (SerialPort, WriteStopsAtItsDeadlineWithTheCountWritten)
{
    for (const uint32_t writeConstant : { 0u, 100u })
    {
        PseudoTerminal terminal;
        auto port = openPort (terminal.terminalPath(), linkTimeout (100, writeConstant));

        const std::vector<uint8_t> block (1 << 20, 0x55);
        const auto start = std::chrono::steady_clock::now();
        const size_t written = port->write (block.data(), block.size());
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_GT (written, 0u) << writeConstant;
        EXPECT_LT (written, block.size()) << writeConstant;
        // Remaining time is counted in whole milliseconds, so allow one less.
        EXPECT_GE (elapsed + 1ms, std::chrono::milliseconds (writeConstant)) << writeConstant;
        EXPECT_LT (elapsed, 2s) << writeConstant;
    }
}

TEST (SerialPort, VanishedPortFailsInsteadOfReportingSilence)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    terminal.closeMaster();

    uint8_t byte = 0x42;
    EXPECT_THROW (port->available(), serial::IOException);
    EXPECT_ANY_THROW (port->read (&byte, 1));
    EXPECT_ANY_THROW (port->write (&byte, 1));
}

// A read whose call fails with EINTR or EAGAIN after poll found data tries
// again until its deadline instead of reporting the port gone.
TEST (SerialPort, ReadRetriesCallsThatWereInterruptedOrFoundNothing)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    terminal.send ({ 1, 2, 3, 4 });

    // The first read, before any poll, and the two after it fail.
    readFailuresToCome = 3;
    std::vector<uint8_t> buffer (4, 0);
    size_t got = 0;
    EXPECT_NO_THROW (got = port->read (buffer.data(), buffer.size()));
    readFailuresToCome = 0;
    EXPECT_EQ (got, 4u);
    EXPECT_EQ (buffer, (std::vector<uint8_t> { 1, 2, 3, 4 }));
}

namespace
{
std::atomic<int> signalsTaken { 0 };

// SIGALRM every millisecond for the life of the object, its handler installed
// without SA_RESTART, so every blocking call it hits returns EINTR. Threads the
// object starts itself ignore it, leaving it to the port's thread.
class SignalEveryMillisecond
{
public:
    SignalEveryMillisecond()
    {
        struct sigaction action
        {
        };
        action.sa_handler = [] (int)
        { signalsTaken.fetch_add (1); };
        sigemptyset (&action.sa_mask);
        sigaction (SIGALRM, &action, &previous);
        const itimerval every { { 0, 1000 }, { 0, 1000 } };
        setitimer (ITIMER_REAL, &every, nullptr);
    }

    ~SignalEveryMillisecond()
    {
        const itimerval off {};
        setitimer (ITIMER_REAL, &off, nullptr);
        sigaction (SIGALRM, &previous, nullptr);
    }

    static std::thread startUnsignalled (std::function<void()> work)
    {
        return std::thread ([work]
                            {
                                sigset_t alarm;
                                sigemptyset (&alarm);
                                sigaddset (&alarm, SIGALRM);
                                pthread_sigmask (SIG_BLOCK, &alarm, nullptr);
                                work(); });
    }

private:
    struct sigaction previous
    {
    };
};

// Long enough for a machine so busy that the test's threads seldom run.
constexpr auto signalledTransferTime = 60s;
constexpr size_t signalledPieceBytes = 16 * 1024;

// Waits until the process has taken a signal since it had taken seen; throws
// when none comes in time, so that a far end never waits for ever.
void awaitSignalAfter (int seen, std::chrono::steady_clock::time_point end)
{
    while (signalsTaken.load() == seen)
    {
        if (std::chrono::steady_clock::now() >= end)
            throw std::runtime_error ("no signal came");
        std::this_thread::sleep_for (1ms);
    }
}

// The far end moves the bytes a piece at a time and takes the next piece
// only after the port's thread has taken a signal, so every transfer is
// interrupted at least once a piece however the threads are scheduled. Left
// to the timer alone it might not be: expiries that come while the port's
// thread waits for a processor merge into one signal.
void sendPacedBySignals (PseudoTerminal& terminal, const std::vector<uint8_t>& bytes)
{
    const auto end = std::chrono::steady_clock::now() + signalledTransferTime;
    for (size_t from = 0; from < bytes.size(); from += signalledPieceBytes)
    {
        const int seen = signalsTaken.load();
        const auto to = bytes.begin() + long (std::min (from + signalledPieceBytes, bytes.size()));
        terminal.send ({ bytes.begin() + long (from), to }, signalledTransferTime);
        awaitSignalAfter (seen, end);
    }
}

std::vector<uint8_t> receivePacedBySignals (PseudoTerminal& terminal, size_t count)
{
    const auto end = std::chrono::steady_clock::now() + signalledTransferTime;
    std::vector<uint8_t> bytes;
    while (bytes.size() < count && std::chrono::steady_clock::now() < end)
    {
        const int seen = signalsTaken.load();
        const auto piece = terminal.receive (std::min (signalledPieceBytes, count - bytes.size()), signalledTransferTime);
        bytes.insert (bytes.end(), piece.begin(), piece.end());
        awaitSignalAfter (seen, end);
    }
    return bytes;
}
} // namespace

// A process that takes a signal every millisecond moves a transfer whole both
// ways: every byte in order, no error.
TEST (SerialPort, TransfersRideOutASignalEveryMillisecond)
{
    PseudoTerminal terminal;
    constexpr auto portTimeoutMs = uint32_t (std::chrono::milliseconds (signalledTransferTime).count());
    auto port = openPort (terminal.terminalPath(), linkTimeout (portTimeoutMs, portTimeoutMs));
    std::vector<uint8_t> pattern (256 * 1024);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t ((i * 7 + i / 251) & 0xFF);

    SignalEveryMillisecond signals;
    signalsTaken = 0;

    std::atomic<bool> farEndFailed { false };
    auto sender = SignalEveryMillisecond::startUnsignalled ([&]
                                                            {
                                                                try
                                                                {
                                                                    sendPacedBySignals (terminal, pattern);
                                                                }
                                                                catch (const std::runtime_error&)
                                                                {
                                                                    farEndFailed = true;
                                                                } });
    std::vector<uint8_t> received (pattern.size(), 0);
    size_t got = 0;
    const auto readRest = [&]
    {
        const auto end = std::chrono::steady_clock::now() + signalledTransferTime;
        while (got < received.size() && std::chrono::steady_clock::now() < end)
            got += port->read (received.data() + got, received.size() - got);
    };
    EXPECT_NO_THROW (readRest());
    sender.join();
    EXPECT_FALSE (farEndFailed.load());
    EXPECT_EQ (got, pattern.size());
    EXPECT_TRUE (received == pattern) << "the bytes that came differ from those sent";

    std::vector<uint8_t> echoed;
    auto receiver = SignalEveryMillisecond::startUnsignalled ([&]
                                                              {
                                                                  try
                                                                  {
                                                                      echoed = receivePacedBySignals (terminal, pattern.size());
                                                                  }
                                                                  catch (const std::runtime_error&)
                                                                  {
                                                                      farEndFailed = true;
                                                                  } });
    size_t written = 0;
    EXPECT_NO_THROW (written = port->write (pattern.data(), pattern.size()));
    receiver.join();
    EXPECT_FALSE (farEndFailed.load());
    EXPECT_EQ (written, pattern.size());
    EXPECT_TRUE (echoed == pattern) << "the bytes that went differ from those written";

    EXPECT_GT (signalsTaken.load(), 10) << "the transfer was not interrupted";
}
