#pragma once

#include "device/serial/Serial.h"

// The operating system's side of one serial port. serial::Serial owns one and
// takes its locks around each call: the read lock for reading, the write lock
// for writing, both for flush. Opening, closing and configuring happen on one
// thread while no read or write runs. Each platform folder implements this
// class and create(); failures throw what SerialException.h declares.
class serial::Serial::SerialImpl
{
public:
    // Opens the port at once when the name is not empty.
    static std::unique_ptr<SerialImpl> create (const std::string& port,
                                               unsigned long baudRate,
                                               ByteSize byteSize,
                                               Parity parity,
                                               StopBits stopBits,
                                               FlowControl flowControl);

    virtual ~SerialImpl() = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual size_t available() = 0;
    virtual size_t read (uint8_t* buffer, size_t size) = 0;
    virtual size_t write (const uint8_t* data, size_t length) = 0;
    virtual void flush() = 0;

    virtual void setTimeout (const Timeout& timeout) = 0;
    virtual Timeout getTimeout() const = 0;
    virtual const std::string& getPort() const = 0;

    virtual void lockRead() = 0;
    virtual void releaseRead() = 0;
    virtual void lockWrite() = 0;
    virtual void releaseWrite() = 0;
};
