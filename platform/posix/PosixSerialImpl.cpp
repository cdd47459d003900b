/*
 * Drives a serial port through a non-blocking terminal descriptor. Opening takes the descriptor,
 * then configures raw mode, framing and speed, and works out how long one byte lasts on the line.
 * Reads, writes and flushes each fix one deadline at the start and wait in poll or short sleeps
 * until the work is done or the deadline passes, so a time-out gives a short count rather than an
 * error. The transfer methods take neither mutex themselves: locking is left to the caller,
 * through the lock and release methods.
 */
#include "platform/posix/PosixSerialImpl.h"

#include "device/serial/SerialException.h"
#include "platform/posix/CustomBaudRate.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

using serial::PortNotOpenedException;
using serial::SerialException;

namespace
{
constexpr int64_t nsPerSecond = 1000000000;
constexpr int64_t nsPerMs = 1000000;
// How often a flush looks whether the output queue has emptied.
constexpr uint32_t drainPollMs = 1;

// Deadlines run on the monotonic clock, so a change of the wall clock can
// neither cut a transfer short nor stretch it.
timespec timespecFromNow (uint64_t ms)
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    // The milliseconds may carry into the seconds: at 900,000,000 ns, adding 1500 ms gives
    // 1,400,000,000 here, so the seconds grow by 1 + 1 and 400,000,000 ns remain.
    const int64_t ns = int64_t (now.tv_nsec) + int64_t (ms % 1000) * nsPerMs;
    now.tv_sec += time_t (ms / 1000) + time_t (ns / nsPerSecond);
    now.tv_nsec = long (ns % nsPerSecond);
    return now;
}

int64_t msUntil (const timespec& deadline)
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    // Negative once the deadline has passed. From 4 s 900 ms to 5 s 100 ms it is 1000 - 800 = 200.
    // The division drops part of a millisecond, so the result can be off by less than one.
    return (int64_t (deadline.tv_sec) - int64_t (now.tv_sec)) * 1000
           + (int64_t (deadline.tv_nsec) - int64_t (now.tv_nsec)) / nsPerMs;
}

timespec timespecFromMs (uint32_t ms)
{
    timespec t {};
    t.tv_sec = time_t (ms / 1000);
    t.tv_nsec = long (ms % 1000) * long (nsPerMs);
    return t;
}

// Pairs a rate in plain numbers with its terminal constant, as POSIX does not promise that the two
// are equal.
struct StandardRate
{
    unsigned long rate;
    speed_t speed;
};

// The rates the terminal driver names; every other rate is set as a custom one.
constexpr StandardRate standardRates[] = {
    { 0, B0 },
    { 50, B50 },
    { 75, B75 },
    { 110, B110 },
    { 134, B134 },
    { 150, B150 },
    { 200, B200 },
    { 300, B300 },
    { 600, B600 },
    { 1200, B1200 },
    { 1800, B1800 },
    { 2400, B2400 },
    { 4800, B4800 },
    { 9600, B9600 },
    { 19200, B19200 },
    { 38400, B38400 },
    { 57600, B57600 },
    { 115200, B115200 },
    { 230400, B230400 }
};
} // namespace

// Supplies the implementation behind the portable class. A port name that is not empty is opened
// at once, so this can throw what opening throws.
std::unique_ptr<serial::Serial::SerialImpl> serial::Serial::SerialImpl::create (const std::string& port,
                                                                                unsigned long baudRate,
                                                                                ByteSize byteSize,
                                                                                Parity parity,
                                                                                StopBits stopBits,
                                                                                FlowControl flowControl)
{
    return std::make_unique<PosixSerialImpl> (port, baudRate, byteSize, parity, stopBits, flowControl);
}

PosixSerialImpl::PosixSerialImpl (const std::string& portName,
                                  unsigned long rate,
                                  ByteSize size,
                                  Parity parityMode,
                                  StopBits stop,
                                  FlowControl flow)
    : port (portName),
      baudRate (rate),
      parity (parityMode),
      byteSize (size),
      stopBits (stop),
      flowControl (flow)
{
    pthread_mutex_init (&readLock, nullptr);
    pthread_mutex_init (&writeLock, nullptr);

    if (! port.empty())
    {
        // A constructor that throws gets no destructor call, so the mutexes must be destroyed here
        // before the exception goes on.
        try
        {
            open();
        }
        catch (...)
        {
            pthread_mutex_destroy (&readLock);
            pthread_mutex_destroy (&writeLock);
            throw;
        }
    }
}

PosixSerialImpl::~PosixSerialImpl()
{
    // An exception leaving a destructor would end the program, and close throws when the system
    // reports an error.
    try
    {
        close();
    }
    catch (const std::exception&)
    {
        // The descriptor is gone either way; nothing more can be done here.
    }
    pthread_mutex_destroy (&readLock);
    pthread_mutex_destroy (&writeLock);
}

void PosixSerialImpl::open()
{
    if (port.empty())
        throw std::invalid_argument ("Empty port is invalid.");
    if (openFlag)
        throw SerialException ("Serial port already open.");

    openDescriptor();
    // Until openFlag is set, close does nothing, so a failed configuration has to release the
    // descriptor here.
    try
    {
        configure();
    }
    catch (...)
    {
        ::close (fd);
        fd = -1;
        throw;
    }
    openFlag = true;
}

void PosixSerialImpl::openDescriptor()
{
    for (;;)
    {
        // O_NONBLOCK keeps the open from waiting for a carrier and stays in force, so later reads
        // and writes return EAGAIN instead of blocking. O_NOCTTY keeps the port from becoming the
        // controlling terminal, and O_CLOEXEC keeps it out of programs started later.
        fd = ::open (port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd != -1)
            return;
        if (errno == EINTR)
            continue;
        if (errno == ENFILE || errno == EMFILE)
            throw TAVRIN_SERIAL_IO_EXCEPTION ("Too many file handles open.");
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);
    }
}

// Starts from the driver's present settings and changes only the bits that matter here.
// Unsupported framing throws before tcsetattr, so the port then keeps its old settings; open
// closes the descriptor.
void PosixSerialImpl::configure()
{
    termios options {};
    if (tcgetattr (fd, &options) == -1)
        throw TAVRIN_SERIAL_IO_EXCEPTION ("::tcgetattr");

    // Raw mode: every byte passes both ways unchanged.
    options.c_cflag |= tcflag_t (CLOCAL | CREAD);
    // Without ICANON, input arrives without waiting for a line end; without ISIG, a byte such as 3
    // is data and not an interrupt.
    options.c_lflag &= ~tcflag_t (ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    options.c_oflag &= ~tcflag_t (OPOST);
    options.c_iflag &= ~tcflag_t (IGNBRK | PARMRK | INLCR | IGNCR | ICRNL);

    const auto* standard = std::find_if (std::begin (standardRates), std::end (standardRates), [this] (const StandardRate& r)
                                         { return r.rate == baudRate; });
    const bool customRate = standard == std::end (standardRates);
    // A custom rate leaves the speed fields as they were read; it is set after tcsetattr.
    if (! customRate)
    {
        cfsetispeed (&options, standard->speed);
        cfsetospeed (&options, standard->speed);
    }

    // The size is a field of several bits, so the old value must go first: on Linux, CS7 added to
    // a left-over CS6 would read as CS8.
    options.c_cflag &= ~tcflag_t (CSIZE);
    switch (byteSize)
    {
        case ByteSize::five:
            options.c_cflag |= CS5;
            break;
        case ByteSize::six:
            options.c_cflag |= CS6;
            break;
        case ByteSize::seven:
            options.c_cflag |= CS7;
            break;
        case ByteSize::eight:
            options.c_cflag |= CS8;
            break;
        default:
            throw std::invalid_argument ("invalid char len");
    }

    switch (stopBits)
    {
        case StopBits::one:
            options.c_cflag &= ~tcflag_t (CSTOPB);
            break;
        case StopBits::two:
        // One and a half stop bits share the setting for two; the difference shows only in the
        // byte time worked out below.
        case StopBits::onePointFive:
            options.c_cflag |= CSTOPB;
            break;
        default:
            throw std::invalid_argument ("invalid stop bit");
    }

    // Parity is added to what is sent but not checked on what arrives, and the eighth bit is kept.
    options.c_iflag &= ~tcflag_t (INPCK | ISTRIP);
    switch (parity)
    {
        case Parity::none:
            options.c_cflag &= ~tcflag_t (PARENB | PARODD);
            break;
        case Parity::odd:
            options.c_cflag |= tcflag_t (PARENB | PARODD);
            break;
        case Parity::even:
            options.c_cflag |= PARENB;
            options.c_cflag &= ~tcflag_t (PARODD);
            break;
        case Parity::mark:
        case Parity::space:
            throw std::invalid_argument ("OS does not support mark or space parity");
        default:
            throw std::invalid_argument ("invalid parity");
    }

    if (flowControl == FlowControl::none)
    {
        softwareFlow = false;
        hardwareFlow = false;
    }
    else if (flowControl == FlowControl::software)
    {
        softwareFlow = true;
        hardwareFlow = false;
    }
    else if (flowControl == FlowControl::hardware)
    {
        softwareFlow = false;
        hardwareFlow = true;
    }

    // With software flow control the driver acts on the XON and XOFF bytes itself and does not
    // pass them to the reader, so binary data holding them does not arrive whole.
    if (softwareFlow)
        options.c_iflag |= tcflag_t (IXON | IXOFF);
    else
        options.c_iflag &= ~tcflag_t (IXON | IXOFF | IXANY);

    if (hardwareFlow)
        options.c_cflag |= CRTSCTS;
    else
        options.c_cflag &= ~tcflag_t (CRTSCTS);

    // A read never waits in the driver: every wait is a poll with a deadline.
    options.c_cc[VMIN] = 0;
    options.c_cc[VTIME] = 0;

    // TCSANOW applies the settings at once, without waiting for queued output to leave.
    if (tcsetattr (fd, TCSANOW, &options) == -1)
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);

    // The driver takes a custom rate only on top of the settings just applied.
    if (customRate && ! setCustomBaudRate (fd, baudRate))
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);

    const bool withParity = parity != Parity::none;
    // Rate 0 would divide by zero; it gives a byte time of 0, which makes the sleep in read an
    // empty one.
    const uint32_t bitTimeNs = baudRate == 0 ? 0 : uint32_t (nsPerSecond / int64_t (baudRate));
    // One start bit, the data bits, an optional parity bit and the stop bits. At 9600 baud a bit
    // lasts 104,166 ns, so 8 data bits, no parity and one stop bit make 10 bits, or 1,041,660 ns.
    const uint32_t bits = 1 + uint32_t (byteSize) + (withParity ? 1 : 0) + (stopBits == StopBits::one ? 1 : 2);
    // One and a half stop bits were counted as two, so half a bit comes off: 11 bits at 9600 baud
    // are 1,145,826 ns, less 52,083 gives 1,093,743.
    byteTimeNs = bitTimeNs * bits - (stopBits == StopBits::onePointFive ? bitTimeNs / 2 : 0);
}

// Does nothing on a closed port, so the destructor may call it after an explicit close.
void PosixSerialImpl::close()
{
    if (! openFlag)
        return;

    if (fd != -1)
    {
        // The descriptor is released even when close reports an error, so it
        // must never be closed a second time.
        const int result = ::close (fd);
        const int error = errno;
        // Both fields are reset before the throw, so the object counts as closed even when the
        // system reported an error.
        fd = -1;
        openFlag = false;
        if (result == -1)
            throw TAVRIN_SERIAL_IO_EXCEPTION (error);
    }
    openFlag = false;
}

// Asks the driver how many received bytes wait to be read. A closed port gives 0 here, where read
// throws.
size_t PosixSerialImpl::available()
{
    if (! openFlag)
        return 0;

    int count = 0;
    if (ioctl (fd, FIONREAD, &count) == -1)
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);
    return size_t (std::max (count, 0));
}

// Returns 0 both on a time-out and when a signal cuts the wait short, so the caller must look at
// its own deadline to tell whether to go on.
int PosixSerialImpl::waitReadable (uint32_t timeoutMs)
{
    // poll takes a descriptor of any number; a select set holds only those
    // below FD_SETSIZE, which a busy process passes.
    pollfd readable { fd, POLLIN, 0 };
    const int result = ::poll (&readable, 1, int (std::min<uint32_t> (timeoutMs, INT32_MAX)));
    if (result < 0)
    {
        if (errno == EINTR)
            return 0;
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);
    }
    // poll reports a descriptor that is not open through revents, not as a failure of the call.
    if (result > 0 && (readable.revents & POLLNVAL) != 0)
        throw TAVRIN_SERIAL_IO_EXCEPTION (EBADF);
    // A hang-up counts as readable: the read that follows finds no data and
    // reports the port gone.
    return result;
}

// Sleeps for about as long as count bytes take on the line: 10 bytes of 1,041,660 ns are about
// 10.4 ms. For a second or more it returns at once, as nanosleep takes no nanosecond part that
// large; read then simply collects the bytes over more rounds.
void PosixSerialImpl::sleepByteTimes (size_t count) const
{
    const uint64_t ns = uint64_t (count) * byteTimeNs;
    if (ns >= uint64_t (nsPerSecond))
        return;

    timespec wait {};
    wait.tv_nsec = long (ns);
    nanosleep (&wait, nullptr);
}

size_t PosixSerialImpl::read (uint8_t* buffer, size_t size)
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::read");

    // The whole request shares one deadline: with a multiplier of 2, a constant of 50 and 100
    // bytes it lies 250 ms ahead. The product is made in 64 bits so that large requests do not
    // wrap.
    const timespec deadline = timespecFromNow (uint64_t (timeout.readMultiplier) * size + timeout.readConstant);

    // Takes what is already queued before any deadline check, so even a zero time-out returns
    // waiting data. An error counts as no data here and is left for the loop to meet.
    const ssize_t first = ::read (fd, buffer, size);
    size_t bytesRead = first > 0 ? size_t (first) : 0;

    while (bytesRead < size)
    {
        const int64_t remaining = msUntil (deadline);
        if (remaining <= 0)
            break;

        // The inter-byte limit shortens a single wait; an empty poll goes round again, and only
        // the deadline ends the loop.
        const auto waitMs = uint32_t (std::min<int64_t> (remaining, timeout.interByte));
        if (waitReadable (waitMs) == 0)
            continue;

        // Without an inter-byte limit, let the rest of the request arrive
        // rather than waking up for every byte.
        if (size >= 2 && timeout.interByte == Timeout::noInterByteLimit)
        {
            // With 10 bytes wanted, 3 read and 2 waiting, the sleep lasts 5 byte times.
            const size_t waiting = available();
            if (bytesRead + waiting < size)
                sleepByteTimes (size - bytesRead - waiting);
        }

        // A signal, or data taken before this read, leaves the next poll to
        // find more before the deadline, as in write.
        const ssize_t got = ::read (fd, buffer + bytesRead, size - bytesRead);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            throw SerialException ("device reports readiness to read but returned no data (device disconnected?)");
        bytesRead += size_t (got);
        if (bytesRead > size)
            throw SerialException ("read over read, too many bytes where read, this shouldn't happen, might be a logical error!");
    }
    return bytesRead;
}

// Returns how many bytes the driver accepted, which may be fewer than length after a time-out;
// accepted bytes may still be queued and not yet on the line.
size_t PosixSerialImpl::write (const uint8_t* data, size_t length)
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::write");

    const timespec deadline = timespecFromNow (uint64_t (timeout.writeMultiplier) * length + timeout.writeConstant);
    if (length == 0)
        return 0;

    size_t written = 0;
    bool firstPass = true;
    while (written < length)
    {
        const int64_t remaining = msUntil (deadline);
        // A zero time-out still allows one attempt.
        if (remaining <= 0 && ! firstPass)
            break;
        firstPass = false;

        pollfd writable { fd, POLLOUT, 0 };
        // On the first pass the time left may be negative, which poll would take as a wait without
        // end, so it is raised to 0.
        const int ready = ::poll (&writable, 1, int (std::clamp<int64_t> (remaining, 0, INT32_MAX)));
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            throw TAVRIN_SERIAL_IO_EXCEPTION (errno);
        }
        if (ready == 0)
            break;
        if ((writable.revents & POLLNVAL) != 0)
            throw TAVRIN_SERIAL_IO_EXCEPTION (EBADF);

        // A non-blocking write may take only part of the data: if 4 of 10 bytes go, the next round
        // offers the other 6 from data + 4.
        const ssize_t put = ::write (fd, data + written, length - written);
        if (put < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (put <= 0)
            throw SerialException ("device reports readiness to write but returned no data (device disconnected?)");
        written += size_t (put);
        if (written > length)
            throw SerialException ("write over wrote, too many bytes where written, this shouldn't happen, might be a logical error!");
    }
    return written;
}

int PosixSerialImpl::queuedOutputBytes() const
{
    int queued = 0;
    if (ioctl (fd, TIOCOUTQ, &queued) == -1)
        throw TAVRIN_SERIAL_IO_EXCEPTION (errno);
    return std::max (queued, 0);
}

// Returns without an error when the deadline passes, even with bytes still queued.
void PosixSerialImpl::flush()
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::flush");

    // tcdrain would wait without limit for a line that has stalled. The bytes
    // still queued get the time a write of as many bytes may take.
    int queued = queuedOutputBytes();
    // With 500 bytes queued, a multiplier of 1 and a constant of 100, the limit is 600 ms.
    const timespec deadline = timespecFromNow (uint64_t (timeout.writeMultiplier) * uint64_t (queued) + timeout.writeConstant);
    while (queued > 0 && msUntil (deadline) > 0)
    {
        const timespec pause = timespecFromMs (drainPollMs);
        nanosleep (&pause, nullptr);
        queued = queuedOutputBytes();
    }
}

// Reading and writing have separate mutexes, so a reader waiting for data does not hold up a
// writer. The pthread calls return their error instead of setting errno, so the result itself goes
// into the exception.
void PosixSerialImpl::lockRead()
{
    if (const int result = pthread_mutex_lock (&readLock); result != 0)
        throw TAVRIN_SERIAL_IO_EXCEPTION (result);
}

void PosixSerialImpl::releaseRead()
{
    if (const int result = pthread_mutex_unlock (&readLock); result != 0)
        throw TAVRIN_SERIAL_IO_EXCEPTION (result);
}

void PosixSerialImpl::lockWrite()
{
    if (const int result = pthread_mutex_lock (&writeLock); result != 0)
        throw TAVRIN_SERIAL_IO_EXCEPTION (result);
}

void PosixSerialImpl::releaseWrite()
{
    if (const int result = pthread_mutex_unlock (&writeLock); result != 0)
        throw TAVRIN_SERIAL_IO_EXCEPTION (result);
}
