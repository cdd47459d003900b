#pragma once

#include "device/serial/SerialPortInfo.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

// The serial ports the kernel shows under <sysRoot>/class/tty: every terminal
// backed by a device (virtual terminals and pseudo-terminals have none), but
// no legacy UART the kernel found no hardware for. Each is named
// <devFolder>/<terminal name>; a port on a USB device is described by that
// device's vendor and product names. Sorted by name, numbers in numeric order.
// Reads only; any thread.
std::vector<serial::SerialPortInfo> listSerialPortsUnder (const std::filesystem::path& sysRoot,
                                                          const std::filesystem::path& devFolder);

// The same listing, made again only when it may have changed: a terminal that
// comes or goes adds or removes its node in the device folder, which changes
// the folder's modification time. The kernel stamps that time from a coarse
// clock, so two changes close together can leave one stamp: a stamp less than
// a second old when listed is not trusted, and the next call lists again.
// Any thread.
class SerialPortListing
{
public:
    SerialPortListing (std::filesystem::path sysRoot, std::filesystem::path devFolder);

    std::vector<serial::SerialPortInfo> list();

private:
    const std::filesystem::path sysRoot, devFolder;
    std::mutex lock;
    std::optional<std::filesystem::file_time_type> trustedStamp;
    std::vector<serial::SerialPortInfo> listed;
};
