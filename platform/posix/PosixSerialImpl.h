/*
 * Declares a serial port that keeps its line settings, descriptor, timeout and two mutexes in one
 * object, used through the virtual calls of serial::Serial::SerialImpl. The line settings come in
 * through the constructor and have no public setter, while the timeout can be replaced later.
 */
#pragma once

#include "device/serial/SerialImpl.h"

#include <pthread.h>
#include <termios.h>

// A serial port over POSIX terminal I/O: a non-blocking descriptor in raw
// mode whose every wait is a poll bounded by the call's deadline. The
// threads are those of serial::Serial::SerialImpl.
class PosixSerialImpl final : public serial::Serial::SerialImpl
{
public:
    using ByteSize = serial::ByteSize;
    using Parity = serial::Parity;
    using StopBits = serial::StopBits;
    using FlowControl = serial::FlowControl;
    using Timeout = serial::Timeout;

    PosixSerialImpl (const std::string& port,
                     unsigned long baudRate,
                     ByteSize byteSize,
                     Parity parity,
                     StopBits stopBits,
                     FlowControl flowControl);
    ~PosixSerialImpl() override;

    // A copy would share the descriptor number, and POSIX leaves the use of a copied mutex
    // undefined.
    PosixSerialImpl (const PosixSerialImpl&) = delete;
    PosixSerialImpl& operator= (const PosixSerialImpl&) = delete;

    void open() override;
    void close() override;
    // Reports the flag, not fd, so code that changes one must keep the other in step.
    bool isOpen() const override { return openFlag; }

    size_t available() override;
    size_t read (uint8_t* buffer, size_t size) override;
    size_t write (const uint8_t* data, size_t length) override;
    void flush() override;

    // Plain assignment without a lock: calling it while another thread uses the timeout is a data
    // race.
    void setTimeout (const Timeout& newTimeout) override { timeout = newTimeout; }
    Timeout getTimeout() const override { return timeout; }
    // The reference points into this object and dies with it.
    const std::string& getPort() const override { return port; }

    void lockRead() override;
    void releaseRead() override;
    void lockWrite() override;
    void releaseWrite() override;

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
    // 32 bits of nanoseconds hold about 4.29 s; ten bits at 9600 baud take about 1,041,667 ns.
    uint32_t byteTimeNs = 0;
    Parity parity;
    ByteSize byteSize;
    StopBits stopBits;
    FlowControl flowControl;
    pthread_mutex_t readLock;
    pthread_mutex_t writeLock;
};
