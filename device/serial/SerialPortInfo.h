#pragma once

#include <string>
#include <vector>

namespace serial
{

// One serial port of the system.
struct SerialPortInfo
{
    std::string port; // the name by which the port is opened
    std::string description; // "n/a" when the system knows none (empty on Windows)
    std::string hardwareId; // "n/a" when the system knows none (empty on Windows)
};

// The system's serial ports, never parallel ports. Keeps no state; any thread.
std::vector<SerialPortInfo> listSerialPorts();

} // namespace serial
