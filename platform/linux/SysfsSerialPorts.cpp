/*
 * Finds serial ports by reading the kernel's sysfs tree, without opening any port. Each entry
 * under class/tty is dropped or described, with details from the USB device above it if there is
 * one, and the result is sorted by natural order. SerialPortListing keeps the last result and
 * reads the tree again only when the device folder's time stamp has changed or was too fresh to
 * rely on. File system errors lead to fewer ports or details, not to exceptions, as the calls take
 * an error code.
 */
#include "platform/linux/SysfsSerialPorts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace
{
// Attribute files hold one short line; more than this is not a name.
constexpr std::streamsize maxAttributeBytes = 256;

// serial_core's "type" of a UART slot that no hardware answered (PORT_UNKNOWN).
constexpr const char* unknownUartType = "0";

// Text of nothing but white space becomes empty: npos is turned into an erase from 0. For "ab \n"
// the last kept index is 1, and the erase starts at 2.
std::string trimRight (std::string text)
{
    const auto end = text.find_last_not_of (" \t\n\v\f\r");
    text.erase (end == std::string::npos ? 0 : end + 1);
    return text;
}

// No value means the file could not be opened; an empty string means it was there without text.
// describeTerminal relies on the difference.
std::optional<std::string> readAttribute (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    if (! in)
        return std::nullopt;
    std::string text (size_t (maxAttributeBytes), '\0');
    in.read (text.data(), maxAttributeBytes);
    // A short file ends the read early, so the text is cut to the bytes that came.
    text.resize (size_t (in.gcount()));
    return trimRight (text);
}

// The numeric value of a four-digit hexadecimal id file; 0 when absent or not a number.
unsigned readHexId (const fs::path& file)
{
    const auto text = readAttribute (file);
    // Checked first because stoul throws on text without digits and would accept a sign or "0x".
    // Four digits keep the value within 0xffff.
    if (! text || text->empty() || text->size() > 4
        || ! std::all_of (text->begin(), text->end(), [] (unsigned char c)
                          { return std::isxdigit (c) != 0; }))
        return 0;
    return unsigned (std::stoul (*text, nullptr, 16));
}

bool isUsbDevice (const fs::path& folder)
{
    std::error_code error;
    return fs::exists (folder / "idVendor", error) && fs::exists (folder / "idProduct", error);
}

// Compares whole path components, so "/sys2" is not within "/sys". The root counts as within
// itself.
bool isWithin (const fs::path& folder, const fs::path& root)
{
    return std::mismatch (root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
}

// The terminal's device itself or the nearest USB device above it, within the sys tree.
std::optional<fs::path> findUsbDevice (fs::path folder, const fs::path& sysRoot)
{
    // Climbs from the device towards the root, which is itself not tested. Both paths must be
    // canonical for the comparison to hold. The isWithin test also ends the climb for a folder
    // outside the tree, where parent_path would stay at "/" for good.
    for (; folder != sysRoot && isWithin (folder, sysRoot); folder = folder.parent_path())
        if (isUsbDevice (folder))
            return folder;
    return std::nullopt;
}

void describeUsbDevice (const fs::path& usb, serial::SerialPortInfo& info)
{
    const auto vendor = readAttribute (usb / "manufacturer").value_or ("");
    const auto product = readAttribute (usb / "product").value_or ("");
    // No leading blank when the device names no vendor.
    const auto description = trimRight (vendor.empty() ? product : vendor + " " + product);
    if (! description.empty())
        info.description = description;

    const unsigned vendorId = readHexId (usb / "idVendor");
    const unsigned productId = readHexId (usb / "idProduct");
    // A missing or unreadable id reads as 0; the description found above is kept, and hardwareId
    // stays "n/a".
    if (vendorId == 0 || productId == 0)
        return;

    auto serialNumber = readAttribute (usb / "serial").value_or ("");
    if (serialNumber.empty())
        serialNumber = "None";

    char text[128];
    // Ids 0x1234 and 0xab without a serial number give "USB VID:PID=1234:00ab SNR=None". The text
    // before the serial number takes 26 characters, so up to 101 more fit; with a longer one
    // snprintf reports the full length and hardwareId is left as it was.
    const int length = std::snprintf (text, sizeof (text), "USB VID:PID=%04x:%04x SNR=%s", vendorId, productId, serialNumber.c_str());
    if (length >= 0 && length < int (sizeof (text)))
        info.hardwareId = text;
}

// No value means that the terminal is not to be listed. The tests run from the cheapest to those
// that resolve links and read files.
std::optional<serial::SerialPortInfo> describeTerminal (const fs::path& terminal, const fs::path& sysRoot, const fs::path& devFolder)
{
    const std::string name = terminal.filename().string();
    if (name.find ("LPT") != std::string::npos)
        return std::nullopt;

    // Most terminals (consoles, pseudo-terminals) have no device: one look
    // settles them, where resolving the whole path takes a dozen.
    std::error_code error;
    if (! fs::exists (fs::symlink_status (terminal / "device", error)))
        return std::nullopt;
    const auto device = fs::canonical (terminal / "device", error);
    if (error)
        return std::nullopt;

    // A terminal without a "type" file gives no value, which differs from "0", so it stays in the
    // list.
    if (readAttribute (terminal / "type") == std::optional<std::string> (unknownUartType))
        return std::nullopt;

    serial::SerialPortInfo info { (devFolder / name).string(), "n/a", "n/a" };
    if (const auto usb = findUsbDevice (device, sysRoot))
        describeUsbDevice (*usb, info);
    return info;
}

// "ttyUSB2" before "ttyUSB10".
bool naturalLess (const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (std::isdigit ((unsigned char) a[i]) && std::isdigit ((unsigned char) b[j]))
        {
            const size_t aEnd = a.find_first_not_of ("0123456789", i);
            const size_t bEnd = b.find_first_not_of ("0123456789", j);
            const auto aDigits = a.substr (i, aEnd == std::string::npos ? std::string::npos : aEnd - i);
            const auto bDigits = b.substr (j, bEnd == std::string::npos ? std::string::npos : bEnd - j);
            // Leading zeros do not count; a run of zeros alone becomes empty, as npos is limited
            // to the size. Then the longer run is the larger number, and runs of equal length
            // compare as text: "2" comes before "10" by length. Nothing is converted, so long runs
            // cannot overflow.
            const auto aTrimmed = aDigits.substr (std::min (aDigits.find_first_not_of ('0'), aDigits.size()));
            const auto bTrimmed = bDigits.substr (std::min (bDigits.find_first_not_of ('0'), bDigits.size()));
            if (aTrimmed.size() != bTrimmed.size())
                return aTrimmed.size() < bTrimmed.size();
            if (aTrimmed != bTrimmed)
                return aTrimmed < bTrimmed;
            i += aDigits.size();
            j += bDigits.size();
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One text ran out with no difference found, so the one with less left comes first: "ttyS"
    // before "ttyS0".
    return a.size() - i < b.size() - j;
}
} // namespace

std::vector<serial::SerialPortInfo> listSerialPortsUnder (const fs::path& sysRoot, const fs::path& devFolder)
{
    std::vector<serial::SerialPortInfo> ports;
    std::error_code error;
    // Resolved once, so that the canonical device paths can be compared with it even when sysRoot
    // is a link.
    const auto root = fs::canonical (sysRoot, error);
    if (error)
        return ports;

    for (fs::directory_iterator it (root / "class" / "tty", error), end; ! error && it != end; it.increment (error))
        if (auto info = describeTerminal (it->path(), root, devFolder))
            ports.push_back (std::move (*info));

    // The folder is read in no particular order.
    std::sort (ports.begin(), ports.end(), [] (const auto& a, const auto& b)
               { return naturalLess (a.port, b.port); });
    return ports;
}

SerialPortListing::SerialPortListing (fs::path sysRootToUse, fs::path devFolderToUse)
    : sysRoot (std::move (sysRootToUse)), devFolder (std::move (devFolderToUse))
{
}

// Relies on the device folder's time stamp changing when an entry is added or removed. Calls from
// several threads take turns under the lock and each get a copy of the list.
std::vector<serial::SerialPortInfo> SerialPortListing::list()
{
    std::error_code error;
    // Read before the tree: a change during the listing then gives a later stamp, and the next
    // call lists again.
    const auto stamp = fs::last_write_time (devFolder, error);
    const std::lock_guard<std::mutex> guard (lock);
    if (error)
    {
        trustedStamp.reset();
        return listSerialPortsUnder (sysRoot, devFolder);
    }
    // An empty trustedStamp equals no stamp, so the first call, and one after an unsettled stamp,
    // reads the tree.
    if (trustedStamp != stamp)
    {
        listed = listSerialPortsUnder (sysRoot, devFolder);
        // A second change soon after the first could leave the same stamp if the file system's
        // clock is coarse. A folder changed 0.3 seconds ago is therefore listed again at the next
        // call, while one changed 5 seconds ago is trusted until its stamp differs.
        const bool settled = fs::file_time_type::clock::now() - stamp > std::chrono::seconds (1);
        trustedStamp = settled ? std::optional<fs::file_time_type> (stamp) : std::nullopt;
    }
    return listed;
}

std::vector<serial::SerialPortInfo> serial::listSerialPorts()
{
    // Made at the first call and shared by all later ones, so that the kept list outlives each
    // call.
    static SerialPortListing system ("/sys", "/dev");
    return system.list();
}
