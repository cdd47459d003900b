#include "device/serial/SerialPortInfo.h"

#include <windows.h>

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>

// The ports the device-setup functions list in the ports class, in their
// order: each device's "PortName" from its registry key, its friendly name
// and its hardware id. Parallel ports share the class and are left out.

namespace
{
constexpr DWORD textBytes = 256;

std::string toUtf8 (const wchar_t* text, size_t length)
{
    const auto size = ::WideCharToMultiByte (CP_UTF8, 0, text, (int) length, nullptr, 0, nullptr, nullptr);
    std::string narrow ((size_t) (size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte (CP_UTF8, 0, text, (int) length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// A wide text of at most textBytes bytes, which need not end with a zero.
std::string textOf (const wchar_t* buffer, DWORD bytes)
{
    const auto count = bytes / sizeof (wchar_t);
    size_t length = 0;
    while (length < count && buffer[length] != 0)
        ++length;
    return toUtf8 (buffer, length);
}

std::string portNameOf (HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    const auto key = ::SetupDiOpenDevRegKey (devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};

    wchar_t name[textBytes / sizeof (wchar_t)] {};
    DWORD size = sizeof (name);
    DWORD type = 0;
    const bool read = ::RegQueryValueExW (key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*> (name), &size) == ERROR_SUCCESS && type == REG_SZ;
    ::RegCloseKey (key);
    return read ? textOf (name, size) : std::string();
}

// A property that cannot be read, or does not fit, gives an empty text.
std::string propertyOf (HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property)
{
    wchar_t text[textBytes / sizeof (wchar_t)] {};
    DWORD size = 0;
    if (! ::SetupDiGetDeviceRegistryPropertyW (devices, &device, property, nullptr, reinterpret_cast<BYTE*> (text), sizeof (text), &size))
        return {};
    return textOf (text, std::min<DWORD> (size, sizeof (text)));
}
} // namespace

std::vector<serial::SerialPortInfo> serial::listSerialPorts()
{
    std::vector<SerialPortInfo> ports;
    const auto devices = ::SetupDiGetClassDevsW (&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ports;

    SP_DEVINFO_DATA device {};
    device.cbSize = sizeof (device);

    for (DWORD index = 0; ::SetupDiEnumDeviceInfo (devices, index, &device); ++index)
    {
        const auto port = portNameOf (devices, device);
        if (port.empty() || port.find ("LPT") != std::string::npos)
            continue;

        ports.push_back ({ port, propertyOf (devices, device, SPDRP_FRIENDLYNAME), propertyOf (devices, device, SPDRP_HARDWAREID) });
    }

    ::SetupDiDestroyDeviceInfoList (devices);
    return ports;
}
