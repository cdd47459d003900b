#pragma once

#include "device/serial/Serial.h"

#include <pthread.h>
#include <termios.h>

// serial::Serial over POSIX terminal I/O: a non-blocking descriptor in raw
// mode whose every wait is a poll bounded by the call's deadline.
//
// Threads: read and write may run on different threads; the locks are taken
// by serial::Serial around them (read lock for reading, write lock for
// writing, both for flush). Opening, closing and configuring happen on one
// thread while no read or write runs.
class serial::Serial::SerialImpl
{
public:
    SerialImpl (const std::string& port,
                unsigned long baudRate,
                ByteSize byteSize,
                Parity parity,
                StopBits stopBits,
                FlowControl flowControl);
    ~SerialImpl();

    SerialImpl (const SerialImpl&) = delete;
    SerialImpl& operator= (const SerialImpl&) = delete;

    void open();
    void close();
    bool isOpen() const { return openFlag; }

    size_t available();
    size_t read (uint8_t* buffer, size_t size);
    size_t write (const uint8_t* data, size_t length);
    void flush();

    void setTimeout (const Timeout& newTimeout) { timeout = newTimeout; }
    Timeout getTimeout() const { return timeout; }
    const std::string& getPort() const { return port; }

    void lockRead();
    void releaseRead();
    void lockWrite();
    void releaseWrite();

private:
    void openDescriptor();
    void configure();
    void setSpeed (termios& options);
    int waitReadable (uint32_t timeoutMs);
    void sleepByteTimes (size_t count) const;
    int queuedOutputBytes() const;

    std::string port;
    int fd = -1;
    bool openFlag = false;
    bool softwareFlow = false;
    bool hardwareFlow = false;
    Timeout timeout;
    unsigned long baudRate;
    uint32_t byteTimeNs = 0;
    Parity parity;
    ByteSize byteSize;
    StopBits stopBits;
    FlowControl flowControl;
    pthread_mutex_t readLock;
    pthread_mutex_t writeLock;
};

// Sets a rate that has no terminal speed constant; false when the driver refuses it.
bool setCustomBaudRate (int fd, unsigned long baudRate);
