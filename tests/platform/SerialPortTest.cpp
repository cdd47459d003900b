/*
 * Drives the serial port class against pseudo terminals, with the test playing the device at the
 * far end. Most tests open a port on the terminal's path, then send or receive through the helper,
 * or read the terminal's settings through its own descriptor. Failures are checked by exception
 * type and message, and time-outs by measured time with slack for rounding and slow machines. Each
 * test builds its own terminal, so no settings or leftover bytes pass from one to the next.
 */
#include "device/serial/Serial.h"
#include "device/serial/SerialException.h"
#include "tests/platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <sys/select.h>

using namespace std::chrono_literals;

// Takes the descriptor of an open terminal and gives its rate as a plain number, which can be
// compared even where no speed constant exists.
unsigned long terminalOutputRate (int fd);

namespace
{
// Both constants are milliseconds for a whole transfer. With no limit between bytes, a pause
// inside a message does not end a read early.
serial::Timeout linkTimeout (uint32_t readConstant = 100, uint32_t writeConstant = 100)
{
    serial::Timeout timeout;
    timeout.interByte = serial::Timeout::noInterByteLimit;
    timeout.readConstant = readConstant;
    timeout.writeConstant = writeConstant;
    return timeout;
}

// The constructor opens the port, so an opening failure leaves here as an exception and no object
// is returned.
std::unique_ptr<serial::Serial> openPort (const std::string& path, serial::Timeout timeout = linkTimeout())
{
    return std::make_unique<serial::Serial> (path, 9600, timeout);
}

// The count includes the two dot entries and the descriptor opendir itself holds, so it runs three
// too high. Comparing two counts cancels that out.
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

// Catches the named type and those derived from it. Any other exception passes through and fails
// the test, so the type is checked along with the text.
template <typename Exception>
std::string messageOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Exception& e)
    {
        return e.what();
    }
    return "(nothing thrown)";
}
} // namespace

TEST (SerialPort, ClosedPortRefusesTransfersWithItsMessages)
{
    // An empty path leaves the port closed instead of throwing, and the error comes only when open
    // is called.
    serial::Serial port ("", 9600, linkTimeout());
    EXPECT_FALSE (port.isOpen());
    EXPECT_EQ (port.available(), 0u);

    uint8_t byte = 0;
    EXPECT_EQ (messageOf<serial::PortNotOpenedException> ([&]
                                                          { port.read (&byte, 1); }),
               "PortNotOpenedException Serial::read failed.");
    EXPECT_EQ (messageOf<serial::PortNotOpenedException> ([&]
                                                          { port.write (&byte, 1); }),
               "PortNotOpenedException Serial::write failed.");
    EXPECT_EQ (messageOf<serial::PortNotOpenedException> ([&]
                                                          { port.flush(); }),
               "PortNotOpenedException Serial::flush failed.");
    EXPECT_EQ (messageOf<std::invalid_argument> ([&]
                                                 { port.open(); }),
               "Empty port is invalid.");
    // Closing a port that is not open must be harmless.
    EXPECT_NO_THROW (port.close());
}

TEST (SerialPort, OpeningFailuresNameTheirCause)
{
    const auto missing = messageOf<serial::IOException> ([]
                                                         { openPort ("/dev/no-such-serial-port"); });
    // Error 2 is ENOENT. Finding the text at position 0 checks the prefix only, since the file and
    // line that follow depend on the source.
    EXPECT_EQ (missing.rfind ("IO Exception (2): No such file or directory, file ", 0), 0u) << missing;
    EXPECT_NE (missing.find (", line "), std::string::npos) << missing;

    // /dev/null can be opened but is no terminal, so the failure comes from reading the settings
    // and not from opening.
    const auto notTerminal = messageOf<serial::IOException> ([]
                                                             { openPort ("/dev/null"); });
    EXPECT_EQ (notTerminal.rfind ("IO Exception: ::tcgetattr, file ", 0), 0u) << notTerminal;

    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    EXPECT_EQ (messageOf<serial::SerialException> ([&]
                                                   { port->open(); }),
               "SerialException Serial port already open. failed.");
    // The refused second open must leave the first one working.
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
    // The casts make values outside the named settings, to reach the refusal of unknown ones.
    const Case cases[] = {
        { serial::ByteSize::eight, serial::Parity::mark, serial::StopBits::one, "OS does not support mark or space parity" },
        { serial::ByteSize::eight, serial::Parity::space, serial::StopBits::one, "OS does not support mark or space parity" },
        { serial::ByteSize::eight, serial::Parity (9), serial::StopBits::one, "invalid parity" },
        { serial::ByteSize (4), serial::Parity::none, serial::StopBits::one, "invalid char len" },
        { serial::ByteSize::eight, serial::Parity::none, serial::StopBits (0), "invalid stop bit" },
    };

    // Counted once the terminal exists, so its descriptors are in both counts.
    const int before = countOpenDescriptors();
    for (const auto& c : cases)
    {
        // A constructor that throws gets no destructor call, so the port has to close its
        // descriptor itself before the exception leaves.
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
    // Settings belong to the terminal and not to one descriptor, so the helper's descriptor shows
    // what the port has set.
    ASSERT_EQ (tcgetattr (terminal.terminalFd(), &settings), 0);
    EXPECT_EQ (cfgetospeed (&settings), speed_t (B9600));
    EXPECT_EQ (cfgetispeed (&settings), speed_t (B9600));
    EXPECT_EQ (settings.c_cflag & CSIZE, tcflag_t (CS8));
    EXPECT_EQ (settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on.
    EXPECT_EQ (settings.c_cflag & (CLOCAL | CREAD), tcflag_t (CLOCAL | CREAD));
    // Line mode would hold bytes back until a line end, echo would send them back, and ISIG would
    // turn some control characters into signals.
    EXPECT_EQ (settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // These would swallow flow-control bytes, swap line ends or clear the top bit of received
    // data.
    EXPECT_EQ (settings.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ (settings.c_oflag & OPOST, 0u);
}

// 7200 has no terminal speed constant here and 250000 none anywhere.
TEST (SerialPort, RatesWithoutASpeedConstantAreSetExactly)
{
    for (const unsigned long rate : { 7200ul, 250000ul, 9600ul })
    {
        // A new terminal for each rate keeps the previous rate from satisfying the check.
        PseudoTerminal terminal;
        serial::Serial port (terminal.terminalPath(), rate, linkTimeout());
        EXPECT_EQ (terminalOutputRate (terminal.terminalFd()), rate);
    }
}

// Every byte value, control characters, flow-control characters and line
// ends included, must cross the line unchanged in both directions.
TEST (SerialPort, EveryByteValuePassesUnchangedBothWays)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());

    std::vector<uint8_t> all (256);
    std::iota (all.begin(), all.end(), uint8_t (0));

    terminal.send (all);
    std::vector<uint8_t> received (all.size());
    size_t got = 0;
    // A read may return only part of what was asked, so each pass requests the rest. Fifty passes
    // of at most about 100 ms bound the wait near 5 seconds if bytes go missing.
    for (int pass = 0; pass < 50 && got < all.size(); ++pass)
        got += port->read (received.data() + got, all.size() - got);
    EXPECT_EQ (received, all);

    EXPECT_EQ (port->write (all.data(), all.size()), all.size());
    port->flush();
    EXPECT_EQ (terminal.receive (all.size()), all);
}

// A process with many files open gives the port a descriptor past what a
// select set can hold; waiting on it must still work.
TEST (SerialPort, WaitsWorkOnADescriptorAboveTheSelectLimit)
{
    rlimit limit {};
    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &limit), 0);
    // The margin of 16 leaves room for the port and the files opened around it once the fillers
    // have reached FD_SETSIZE.
    if (limit.rlim_cur <= FD_SETSIZE + 16)
        GTEST_SKIP() << "the process may not open more than " << limit.rlim_cur << " files";

    PseudoTerminal terminal;
    std::vector<int> fillers;
    // dup returns the lowest free descriptor. Once it returns FD_SETSIZE, all lower ones are taken
    // and the port must land above it.
    for (int fd = ::dup (0); fd >= 0; fd = ::dup (0))
    {
        fillers.push_back (fd);
        if (fd >= FD_SETSIZE)
            break;
    }

    {
        // The inner scope closes the port before the fillers are released.
        auto port = openPort (terminal.terminalPath());
        EXPECT_GE (countOpenDescriptors(), FD_SETSIZE);

        const std::vector<uint8_t> bytes { 0xF0, 1, 2, 3, 0xF7 };
        terminal.send (bytes);
        std::vector<uint8_t> received (bytes.size());
        size_t got = 0;
        for (int pass = 0; pass < 50 && got < bytes.size(); ++pass)
            got += port->read (received.data() + got, bytes.size() - got);
        EXPECT_EQ (received, bytes);

        EXPECT_EQ (port->write (bytes.data(), bytes.size()), bytes.size());
        port->flush();
        EXPECT_EQ (terminal.receive (bytes.size()), bytes);
    }

    for (const int fd : fillers)
        ::close (fd);
}

TEST (SerialPort, ReadReturnsWhatCameWhenTheTimeOutEnds)
{
    PseudoTerminal terminal;
    auto port = openPort (terminal.terminalPath());
    terminal.send ({ 1, 2, 3, 4 });
    // Gives the four bytes time to arrive, so the read begins with data waiting and then has to
    // wait for the other six.
    std::this_thread::sleep_for (20ms);

    std::vector<uint8_t> buffer (10, 0);
    const auto start = std::chrono::steady_clock::now();
    const size_t got = port->read (buffer.data(), buffer.size());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ (got, 4u);
    EXPECT_EQ (std::vector<uint8_t> (buffer.begin(), buffer.begin() + 4), (std::vector<uint8_t> { 1, 2, 3, 4 }));
    // The time-out is 100 ms, and 10 ms are allowed for rounding. Returning as soon as the four
    // bytes were in would fail here.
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

        // One mebibyte is far more than the terminal buffers, so the write cannot finish while
        // nobody reads.
        const std::vector<uint8_t> block (1 << 20, 0x55);
        const auto start = std::chrono::steady_clock::now();
        const size_t written = port->write (block.data(), block.size());
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_GT (written, 0u) << writeConstant;
        // The count must fall short of the block, so the caller can tell a stopped write from a
        // complete one.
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
    // A result of 0 would look like a quiet line, so a lost far end has to arrive as an exception.
    EXPECT_THROW (port->available(), serial::IOException);
    // For read and write the exception type is left open, as only the failure itself matters here.
    EXPECT_ANY_THROW (port->read (&byte, 1));
    EXPECT_ANY_THROW (port->write (&byte, 1));
}
