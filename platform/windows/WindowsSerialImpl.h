#pragma once

#include "device/serial/SerialImpl.h"

#include <windows.h>

// A serial port through the Windows comm API: the device opened unshared by
// CreateFileW, its line set by the DCB and its time-outs by COMMTIMEOUTS,
// which bound every read and write in the driver. The handle is overlapped,
// so a read that waits for its time-out never holds up a write on the other
// thread (synchronous calls on one handle run one at a time). The threads
// are those of serial::Serial::SerialImpl; the read and write locks are
// system mutexes.
class WindowsSerialImpl final : public serial::Serial::SerialImpl
{
public:
    using ByteSize = serial::ByteSize;
    using Parity = serial::Parity;
    using StopBits = serial::StopBits;
    using FlowControl = serial::FlowControl;
    using Timeout = serial::Timeout;

    WindowsSerialImpl (const std::string& port,
                       unsigned long baudRate,
                       ByteSize byteSize,
                       Parity parity,
                       StopBits stopBits,
                       FlowControl flowControl);
    ~WindowsSerialImpl() override;

    WindowsSerialImpl (const WindowsSerialImpl&) = delete;
    WindowsSerialImpl& operator= (const WindowsSerialImpl&) = delete;

    void open() override;
    void close() override;
    bool isOpen() const override { return openFlag; }

    size_t available() override;
    size_t read (uint8_t* buffer, size_t size) override;
    size_t write (const uint8_t* data, size_t length) override;
    void flush() override;

    void setTimeout (const Timeout& newTimeout) override;
    Timeout getTimeout() const override { return timeout; }
    const std::string& getPort() const override { return port; }

    void lockRead() override;
    void releaseRead() override;
    void lockWrite() override;
    void releaseWrite() override;

private:
    void configure();
    void applyTimeouts();
    // One overlapped read or write of size bytes; the count moved, which the
    // time-outs may make shorter.
    size_t transfer (bool reading, void* buffer, size_t size, HANDLE event);
    // How long an operation of count bytes is waited for: its total time-out
    // and a grace, or for ever when it has none.
    DWORD limitFor (bool reading, DWORD count) const;
    COMSTAT status();

    std::string port;
    std::wstring devicePath;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool openFlag = false;
    Timeout timeout;
    unsigned long baudRate;
    Parity parity;
    ByteSize byteSize;
    StopBits stopBits;
    FlowControl flowControl;
    HANDLE readLock;
    HANDLE writeLock;
    HANDLE readDone;
    HANDLE writeDone;
};
