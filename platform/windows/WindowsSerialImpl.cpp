/*
 * Drives a serial port through one overlapped handle. open() creates the handle and has
 * configure() set the line and the time-outs; only then does openFlag let read(), write() and
 * flush() through. Reads and writes both run in transfer(), each direction with its own event, so
 * one of each can be pending at once. The stored time-outs serve three ends: the driver's limits,
 * the longer wait in limitFor() and the deadline in flush(). The methods take no lock themselves:
 * callers claim the read or write lock around them.
 */
#include "platform/windows/WindowsSerialImpl.h"

#include "device/serial/SerialException.h"

#include <algorithm>
#include <stdexcept>

using serial::PortNotOpenedException;
using serial::SerialException;

namespace
{
constexpr const char* devicePrefix = "\\\\.\\";
// How often a flush looks whether the output queue has emptied.
constexpr DWORD drainPollMs = 1;
// How long past its time-out an operation is waited for before it is cancelled.
constexpr DWORD overrunGraceMs = 1000;

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// is counted, and an empty text or a failed conversion gives an empty string.
std::wstring toWide (const std::string& text)
{
    const auto length = ::MultiByteToWideChar (CP_UTF8, 0, text.data(), (int) text.size(), nullptr, 0);
    std::wstring wide ((size_t) std::max (length, 0), L'\0');
    ::MultiByteToWideChar (CP_UTF8, 0, text.data(), (int) text.size(), wide.data(), length);
    return wide;
}

// The device path of a port: "COM5" is opened as \\.\COM5, which also
// reaches ports numbered above 9.
std::wstring devicePathOf (const std::string& port)
{
    // A name already in device form is kept, so the prefix is not added twice.
    if (port == devicePrefix || port.rfind (devicePrefix, 0) == 0)
        return toWide (port);
    return toWide (devicePrefix + port);
}

std::string withNumber (const std::string& text, DWORD error)
{
    return text + std::to_string (error);
}
} // namespace

std::unique_ptr<serial::Serial::SerialImpl> serial::Serial::SerialImpl::create (const std::string& port,
                                                                                unsigned long baudRate,
                                                                                ByteSize byteSize,
                                                                                Parity parity,
                                                                                StopBits stopBits,
                                                                                FlowControl flowControl)
{
    return std::make_unique<WindowsSerialImpl> (port, baudRate, byteSize, parity, stopBits, flowControl);
}

WindowsSerialImpl::WindowsSerialImpl (const std::string& portName,
                                      unsigned long rate,
                                      ByteSize size,
                                      Parity parityMode,
                                      StopBits stop,
                                      FlowControl flow)
    : port (portName),
      devicePath (devicePathOf (portName)),
      baudRate (rate),
      parity (parityMode),
      byteSize (size),
      stopBits (stop),
      flowControl (flow),
      readLock (::CreateMutexW (nullptr, FALSE, nullptr)),
      writeLock (::CreateMutexW (nullptr, FALSE, nullptr)),
      readDone (::CreateEventW (nullptr, TRUE, FALSE, nullptr)),
      writeDone (::CreateEventW (nullptr, TRUE, FALSE, nullptr))
{
    // An empty name makes a closed object. The name cannot be changed later, so open() on it
    // throws.
    if (port.empty())
        return;

    try
    {
        open();
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the mutexes and
        // events are closed here.
        for (auto* made : { readLock, writeLock, readDone, writeDone })
            ::CloseHandle (made);
        throw;
    }
}

WindowsSerialImpl::~WindowsSerialImpl()
{
    // An exception leaving a destructor would end the program, so a failure reported by close()
    // stops here.
    try
    {
        close();
    }
    catch (const std::exception&)
    {
        // The handle is gone either way; nothing more can be done here.
    }

    for (auto* made : { readLock, writeLock, readDone, writeDone })
        ::CloseHandle (made);
}

void WindowsSerialImpl::open()
{
    if (port.empty())
        throw std::invalid_argument ("Empty port is invalid.");
    if (openFlag)
        throw SerialException ("Serial port already open.");

    // Comm devices must be opened with share mode 0 and OPEN_EXISTING. As the handle is
    // overlapped, its reads and writes must pass an OVERLAPPED, as transfer() does.
    handle = ::CreateFileW (devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        // Fetched at once, before building the message can make calls that change it.
        const auto error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            throw TAVRIN_SERIAL_IO_EXCEPTION ("Specified port, " + port + ", does not exist.");
        throw TAVRIN_SERIAL_IO_EXCEPTION (withNumber ("Unknown error opening the serial port: ", error));
    }

    try
    {
        configure();
    }
    catch (...)
    {
        ::CloseHandle (handle);
        handle = INVALID_HANDLE_VALUE;
        throw;
    }

    // Set last, so a port that failed to configure still counts as closed.
    openFlag = true;
}

void WindowsSerialImpl::configure()
{
    if (handle == INVALID_HANDLE_VALUE)
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Invalid file descriptor, is the serial port open?");

    // The device's present settings are read first and only the fields below replaced; the others
    // keep the values they had. GetCommState needs DCBlength filled in.
    DCB state {};
    state.DCBlength = sizeof (state);

    if (! ::GetCommState (handle, &state))
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error getting the serial port state.");

    state.BaudRate = (DWORD) baudRate;

    switch (byteSize)
    {
        case ByteSize::five:
        case ByteSize::six:
        case ByteSize::seven:
        case ByteSize::eight:
            // The enumerator's value goes into the DCB as the number of data bits, so the values
            // must stay 5 to 8.
            state.ByteSize = (BYTE) byteSize;
            break;
        default:
            throw std::invalid_argument ("invalid char len");
    }

    // Mapped by name, because the Windows constants are not bit counts: 0 is one stop bit, 1 is
    // one and a half, 2 is two.
    switch (stopBits)
    {
        case StopBits::one:
            state.StopBits = ONESTOPBIT;
            break;
        case StopBits::onePointFive:
            state.StopBits = ONE5STOPBITS;
            break;
        case StopBits::two:
            state.StopBits = TWOSTOPBITS;
            break;
        default:
            throw std::invalid_argument ("invalid stop bit");
    }

    switch (parity)
    {
        case Parity::none:
            state.Parity = NOPARITY;
            break;
        case Parity::odd:
            state.Parity = ODDPARITY;
            break;
        case Parity::even:
            state.Parity = EVENPARITY;
            break;
        case Parity::mark:
            state.Parity = MARKPARITY;
            break;
        case Parity::space:
            state.Parity = SPACEPARITY;
            break;
        default:
            throw std::invalid_argument ("invalid parity");
    }

    const bool software = flowControl == FlowControl::software;
    const bool hardware = flowControl == FlowControl::hardware;
    // These fields are written in every mode, since the settings just read may hold an earlier
    // program's choice. Hardware control holds output on CTS and lets the driver work RTS;
    // software control uses XON/XOFF both ways.
    state.fOutxCtsFlow = hardware;
    state.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    state.fOutX = software;
    state.fInX = software;

    if (! ::SetCommState (handle, &state))
    {
        ::CloseHandle (handle);
        handle = INVALID_HANDLE_VALUE;
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error setting serial port settings.");
    }

    // Time-outs are not part of the DCB, so each open sends the stored ones separately.
    applyTimeouts();
}

// The driver's total limit is the constant plus the multiplier for each byte asked for: with a
// read constant of 50 and a multiplier of 10, a read of 20 bytes ends after 250 ms at the latest.
void WindowsSerialImpl::applyTimeouts()
{
    COMMTIMEOUTS limits {};
    limits.ReadIntervalTimeout = timeout.interByte;
    limits.ReadTotalTimeoutMultiplier = timeout.readMultiplier;
    limits.ReadTotalTimeoutConstant = timeout.readConstant;
    limits.WriteTotalTimeoutMultiplier = timeout.writeMultiplier;
    limits.WriteTotalTimeoutConstant = timeout.writeConstant;

    if (! ::SetCommTimeouts (handle, &limits))
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error setting timeouts.");
}

void WindowsSerialImpl::setTimeout (const Timeout& newTimeout)
{
    // Stored even while the port is closed; the next open() applies them.
    timeout = newTimeout;

    if (openFlag)
        applyTimeouts();
}

void WindowsSerialImpl::close()
{
    if (! openFlag)
        return;

    // The error is meaningful only when CloseHandle failed. The members are reset before the
    // throw, so the port counts as closed either way and a second close() does nothing.
    const auto closed = handle == INVALID_HANDLE_VALUE || ::CloseHandle (handle);
    const auto error = ::GetLastError();
    handle = INVALID_HANDLE_VALUE;
    openFlag = false;

    if (! closed)
        throw TAVRIN_SERIAL_IO_EXCEPTION (withNumber ("Error while closing serial port: ", error));
}

// ClearCommError also clears the device's error state, which can otherwise hold up further
// transfers. The callers use only the queue counts.
COMSTAT WindowsSerialImpl::status()
{
    COMSTAT state {};
    DWORD errors = 0;

    if (! ::ClearCommError (handle, &errors, &state))
        throw TAVRIN_SERIAL_IO_EXCEPTION (withNumber ("Error while checking status of the serial port: ", ::GetLastError()));

    return state;
}

// A closed port reports 0 here, whereas read() throws.
size_t WindowsSerialImpl::available()
{
    if (! openFlag)
        return 0;

    return status().cbInQue;
}

size_t WindowsSerialImpl::transfer (bool reading, void* buffer, size_t size, HANDLE event)
{
    // The driver writes to this structure and to the buffer until the operation ends, so this
    // method must not return while one is pending.
    OVERLAPPED overlapped {};
    overlapped.hEvent = event;
    ::ResetEvent (event);

    // One call moves at most MAXDWORD bytes; the returned count tells the caller how far it got.
    const auto count = (DWORD) std::min (size, (size_t) MAXDWORD);
    DWORD moved = 0;
    const bool done = reading ? ::ReadFile (handle, buffer, count, &moved, &overlapped) : ::WriteFile (handle, buffer, count, &moved, &overlapped);
    if (done)
        return moved;

    auto error = ::GetLastError();
    if (error == ERROR_IO_PENDING)
    {
        // The comm time-outs end the operation in the driver; one that lets
        // it run past them is cancelled a moment later with what it moved.
        if (::WaitForSingleObject (event, limitFor (reading, count)) == WAIT_TIMEOUT)
            ::CancelIoEx (handle, &overlapped);
        // TRUE waits for the real end, after a cancel too. Without it the driver could still be
        // using the OVERLAPPED on a stack frame that is gone.
        if (::GetOverlappedResult (handle, &overlapped, &moved, TRUE))
            return moved;
        error = ::GetLastError();
    }

    // An operation the time-out ended may complete with the time-out's
    // status rather than success: it moved what it could, as one that
    // succeeded does.
    if (error != ERROR_TIMEOUT && error != ERROR_OPERATION_ABORTED)
        throw TAVRIN_SERIAL_IO_EXCEPTION (withNumber (reading ? "Error while reading from the serial port: " : "Error while writing to the serial port: ", error));

    return moved;
}

DWORD WindowsSerialImpl::limitFor (bool reading, DWORD count) const
{
    const auto constant = reading ? timeout.readConstant : timeout.writeConstant;
    const auto multiplier = reading ? timeout.readMultiplier : timeout.writeMultiplier;
    // Without a total time-out the operation waits for all its bytes.
    if (constant == 0 && multiplier == 0)
        return INFINITE;
    // With a constant of 50, a multiplier of 10 and 20 bytes this is 50 + 200 + 1000 = 1250 ms.
    // The sum is made in 64 bits because the product can exceed a DWORD.
    const auto limit = (ULONGLONG) constant + (ULONGLONG) multiplier * count + overrunGraceMs;
    // Kept one below INFINITE, which would mean no limit at all.
    return (DWORD) std::min (limit, (ULONGLONG) INFINITE - 1);
}

// A count below size, even 0, is the normal result of a time-out and not an error. Two reads at
// once would share readDone, so callers keep them apart with lockRead().
size_t WindowsSerialImpl::read (uint8_t* buffer, size_t size)
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::read");

    return transfer (true, buffer, size, readDone);
}

size_t WindowsSerialImpl::write (const uint8_t* data, size_t length)
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::write");

    if (length == 0)
        return 0;

    // The cast only suits the buffer parameter shared with reads; WriteFile does not change the
    // data.
    return transfer (false, const_cast<uint8_t*> (data), length, writeDone);
}

void WindowsSerialImpl::flush()
{
    if (! openFlag)
        throw PortNotOpenedException ("Serial::flush");

    // FlushFileBuffers would wait without limit for a line that has stalled.
    // The bytes still queued get the time a write of as many bytes may take.
    auto queued = status().cbOutQue;
    // Fixed once from the first count: 30 bytes at a multiplier of 10 and a constant of 50 get 350
    // ms. When it passes, flush() returns without an error, even if bytes remain.
    const auto deadline = ::GetTickCount64() + (ULONGLONG) timeout.writeMultiplier * queued + timeout.writeConstant;

    while (queued > 0 && ::GetTickCount64() < deadline)
    {
        ::Sleep (drainPollMs);
        queued = status().cbOutQue;
    }
}

// The mutex belongs to the thread that claims it. That thread may claim it again without blocking,
// but must release it as often.
void WindowsSerialImpl::lockRead()
{
    if (::WaitForSingleObject (readLock, INFINITE) != WAIT_OBJECT_0)
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error claiming read mutex.");
}

void WindowsSerialImpl::releaseRead()
{
    // Fails when the calling thread does not own the mutex, so the release must come from the
    // thread that locked.
    if (! ::ReleaseMutex (readLock))
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error releasing read mutex.");
}

// Separate from the read lock, so a waiting reader does not keep a writer out.
void WindowsSerialImpl::lockWrite()
{
    if (::WaitForSingleObject (writeLock, INFINITE) != WAIT_OBJECT_0)
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error claiming write mutex.");
}

void WindowsSerialImpl::releaseWrite()
{
    if (! ::ReleaseMutex (writeLock))
        throw TAVRIN_SERIAL_IO_EXCEPTION ("Error releasing write mutex.");
}
