#pragma once

#include "device/link/BytePort.h"
#include "device/serial/Serial.h"

// The program's serial link to the device: 9600 baud, 8 data bits, no parity,
// one stop bit, no flow control, 100 ms read time-out, and a write time-out
// that grows with the length of the frame so that a whole frame fits.
class SerialBytePort : public BytePort
{
public:
    static constexpr unsigned long baudRate = 9600;
    static constexpr uint32_t timeoutMs = 100;
    // One byte is 10 bit times on the line (start, 8 data, stop): 1.04 ms at
    // 9600 baud, rounded up so that a long frame never outruns its deadline.
    static constexpr uint32_t bitsPerByte = 10;
    static constexpr uint32_t writeMsPerByte = 2;
    static_assert (writeMsPerByte * baudRate >= bitsPerByte * 1000, "a frame must fit in its write deadline at the line's rate");

    // Null when the port cannot be opened.
    static std::unique_ptr<BytePort> open (const juce::String& portName);

    explicit SerialBytePort (std::unique_ptr<serial::Serial> port);

    size_t available() override;
    size_t read (uint8_t* buffer, size_t size) override;
    size_t write (const uint8_t* data, size_t length) override;
    void flush() override;

    static serial::Timeout linkTimeout();

private:
    std::unique_ptr<serial::Serial> port;
};
