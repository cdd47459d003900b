#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One serial port: open, configure, read, write, flush, close.
//
// Threads: one thread may read while another writes. read() holds the read
// lock, write() the write lock, flush() both (read first). Every failure is
// one of the exceptions of SerialException.h or std::invalid_argument.
namespace serial
{

// The numeric values are part of the byte-time arithmetic of the implementation.
enum class ByteSize
{
    five = 5,
    six = 6,
    seven = 7,
    eight = 8
};

enum class Parity
{
    none = 0,
    odd = 1,
    even = 2,
    mark = 3,
    space = 4
};

enum class StopBits
{
    one = 1,
    two = 2,
    onePointFive = 3
};

enum class FlowControl
{
    none = 0,
    software = 1,
    hardware = 2
};

// Milliseconds. A read or write of n bytes may take multiplier * n + constant.
struct Timeout
{
    static constexpr uint32_t noInterByteLimit = 0xFFFFFFFF;

    uint32_t interByte = 0;
    uint32_t readConstant = 0;
    uint32_t readMultiplier = 0;
    uint32_t writeConstant = 0;
    uint32_t writeMultiplier = 0;
};

class Serial
{
public:
    // Opens the port at once when the name is not empty (and throws what
    // open() throws); then the time-outs take effect.
    Serial (const std::string& port,
            unsigned long baudRate,
            Timeout timeout,
            ByteSize byteSize = ByteSize::eight,
            Parity parity = Parity::none,
            StopBits stopBits = StopBits::one,
            FlowControl flowControl = FlowControl::none);
    virtual ~Serial();

    Serial (const Serial&) = delete;
    Serial& operator= (const Serial&) = delete;

    void open();
    bool isOpen() const;
    void close();

    // Bytes waiting to be read; 0 when closed.
    size_t available();

    // Each returns the count transferred, which is shorter than asked when
    // the time-out expired first. A closed port throws PortNotOpenedException.
    size_t read (uint8_t* buffer, size_t size);
    size_t write (const uint8_t* data, size_t length);

    // Waits until the written bytes have left the driver, at most as long as
    // a write of the bytes still queued may take.
    void flush();

    void setTimeout (const Timeout& timeout);
    Timeout getTimeout() const;

    std::string getPort() const;

    class SerialImpl;

private:
    std::unique_ptr<SerialImpl> pimpl;
};

} // namespace serial
