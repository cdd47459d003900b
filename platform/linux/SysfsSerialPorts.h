#pragma once

#include "device/serial/SerialPortInfo.h"

#include <filesystem>

// The serial ports the kernel shows under <sysRoot>/class/tty: every terminal
// backed by a device (virtual terminals and pseudo-terminals have none), but
// no legacy UART the kernel found no hardware for. Each is named
// <devFolder>/<terminal name>; a port on a USB device is described by that
// device's vendor and product names. Sorted by name, numbers in numeric order.
// Reads only; any thread.
std::vector<serial::SerialPortInfo> listSerialPortsUnder (const std::filesystem::path& sysRoot,
                                                          const std::filesystem::path& devFolder);
