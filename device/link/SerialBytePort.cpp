/*
 * Opens a serial port with the link's fixed settings and passes byte calls straight on to it.
 * Failure to open, whether reported by isOpen or thrown, reaches the caller as null, so an object
 * from open holds an open port.
 */
#include "device/link/SerialBytePort.h"

std::unique_ptr<BytePort> SerialBytePort::open (const juce::String& portName)
{
    if (portName.isEmpty())
        return nullptr;

    try
    {
        auto port = std::make_unique<serial::Serial> (portName.toStdString(),
                                                      baudRate,
                                                      linkTimeout(),
                                                      serial::ByteSize::eight,
                                                      serial::Parity::none,
                                                      serial::StopBits::one,
                                                      serial::FlowControl::none);
        if (! port->isOpen())
            return nullptr;
        return std::make_unique<SerialBytePort> (std::move (port));
    }
    catch (const std::exception&)
    {
        // A port that does not exist or refuses its settings is simply not opened.
        return nullptr;
    }
}

SerialBytePort::SerialBytePort (std::unique_ptr<serial::Serial> openPort)
    : port (std::move (openPort))
{
}

serial::Timeout SerialBytePort::linkTimeout()
{
    serial::Timeout timeout;
    // Gaps between bytes do not end a read; only the constant limit does.
    timeout.interByte = serial::Timeout::noInterByteLimit;
    timeout.readConstant = timeoutMs;
    timeout.writeConstant = timeoutMs;
    // The write limit grows with the frame: 100 bytes get 100 + 2 * 100 = 300 ms, while the line
    // needs about 104 ms.
    timeout.writeMultiplier = writeMsPerByte;
    return timeout;
}

size_t SerialBytePort::available() { return port->available(); }

size_t SerialBytePort::read (uint8_t* buffer, size_t size) { return port->read (buffer, size); }

size_t SerialBytePort::write (const uint8_t* data, size_t length) { return port->write (data, length); }

void SerialBytePort::flush() { port->flush(); }
