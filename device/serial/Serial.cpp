/*
 * Forwards each call on a port to the platform's SerialImpl behind pimpl and adds the locking
 * around data transfer. Reading and writing hold separate locks, so one thread can wait in a read
 * while another writes; flushing holds both. Opening, closing and setting time-outs take no lock
 * here, so the caller must keep them away from running transfers.
 */
#include "device/serial/Serial.h"

#include "device/serial/SerialImpl.h"

namespace serial
{

namespace
{
    // Holds one of the implementation's locks for a scope. A release that fails
    // means the lock was not ours: a fault of this library, not of the port.
    class ScopedReadLock
    {
    public:
        explicit ScopedReadLock (Serial::SerialImpl& impl) : impl (impl) { impl.lockRead(); }
        ~ScopedReadLock() { impl.releaseRead(); }

    private:
        Serial::SerialImpl& impl;
    };

    class ScopedWriteLock
    {
    public:
        explicit ScopedWriteLock (Serial::SerialImpl& impl) : impl (impl) { impl.lockWrite(); }
        ~ScopedWriteLock() { impl.releaseWrite(); }

    private:
        Serial::SerialImpl& impl;
    };
} // namespace

Serial::Serial (const std::string& port,
                unsigned long baudRate,
                Timeout timeout,
                ByteSize byteSize,
                Parity parity,
                StopBits stopBits,
                FlowControl flowControl)
    : pimpl (SerialImpl::create (port, baudRate, byteSize, parity, stopBits, flowControl))
{
    pimpl->setTimeout (timeout);
}

// Defaulted here, where SerialImpl is a complete type, because the unique_ptr must be able to
// delete it.
Serial::~Serial() = default;

void Serial::open() { pimpl->open(); }

bool Serial::isOpen() const { return pimpl->isOpen(); }

void Serial::close() { pimpl->close(); }

size_t Serial::available() { return pimpl->available(); }

size_t Serial::read (uint8_t* buffer, size_t size)
{
    ScopedReadLock lock (*pimpl);
    return pimpl->read (buffer, size);
}

size_t Serial::write (const uint8_t* data, size_t length)
{
    ScopedWriteLock lock (*pimpl);
    return pimpl->write (data, length);
}

void Serial::flush()
{
    // Read lock first, then write lock; they are released in reverse order. read() and write()
    // take one lock each, so neither can hold one while waiting for the other.
    ScopedReadLock readLock (*pimpl);
    ScopedWriteLock writeLock (*pimpl);
    pimpl->flush();
}

void Serial::setTimeout (const Timeout& timeout) { pimpl->setTimeout (timeout); }

Timeout Serial::getTimeout() const { return pimpl->getTimeout(); }

std::string Serial::getPort() const { return pimpl->getPort(); }

} // namespace serial
