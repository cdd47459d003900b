/*
 * Builds throwaway folder trees shaped like sysfs and checks what the serial port listing makes of
 * them, so the tests need no hardware. A test fills a FakeSysTree with terminals, some backed by
 * USB device folders, then hands its root and a device folder path to listSerialPortsUnder or
 * SerialPortListing. A USB device is added before its terminal, because addUsbDevice returns the
 * folder that the terminal's device path is built on. The tree is deleted when its object goes out
 * of scope.
 */
#include "platform/linux/SysfsSerialPorts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{
// A /sys tree as the kernel lays it out: devices under devices/, each
// terminal under class/tty with a "device" link to what backs it.
class FakeSysTree
{
public:
    // The process id keeps test processes running at once apart, and the counter keeps trees
    // within one process apart.
    FakeSysTree()
        : root (fs::temp_directory_path() / ("tavrin-sys-" + std::to_string (::getpid()) + "-" + std::to_string (counter++)))
    {
        fs::create_directories (root / "class" / "tty");
    }

    ~FakeSysTree() { fs::remove_all (root); }

    // A USB device folder with the given attribute files (absent when empty).
    fs::path addUsbDevice (const std::string& name, const std::string& idVendor, const std::string& idProduct, const std::string& manufacturer, const std::string& product, const std::string& serialNumber)
    {
        const auto device = root / "devices" / "pci0000:00" / "usb1" / name;
        fs::create_directories (device);
        writeAttribute (device / "idVendor", idVendor);
        writeAttribute (device / "idProduct", idProduct);
        writeAttribute (device / "manufacturer", manufacturer);
        writeAttribute (device / "product", product);
        writeAttribute (device / "serial", serialNumber);
        return device;
    }

    // A terminal whose device is the given folder; none when the folder is empty.
    void addTerminal (const std::string& name, const fs::path& device, const std::string& uartType = {})
    {
        const auto terminal = root / "class" / "tty" / name;
        fs::create_directories (terminal);
        if (! device.empty())
        {
            fs::create_directories (device);
            // A relative link resolves from the folder that holds it, so the target is computed
            // from the terminal's folder: class/tty/ttyS0/device points to
            // ../../../devices/platform/serial8250/tty/ttyS0.
            fs::create_directory_symlink (fs::relative (device, terminal), terminal / "device");
        }
        writeAttribute (terminal / "type", uartType);
    }

    const fs::path root;

private:
    static void writeAttribute (const fs::path& file, const std::string& value)
    {
        // An empty value leaves the file absent, not present and empty. The newline must not show
        // up in the listed names.
        if (! value.empty())
            std::ofstream (file) << value << "\n";
    }

    static inline int counter = 0;
};
} // namespace

TEST (SysfsSerialPorts, ListsDeviceBackedTerminalsWithTheirUsbNames)
{
    FakeSysTree sys;
    const auto adapter = sys.addUsbDevice ("1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A12B");
    sys.addTerminal ("ttyUSB0", adapter / "1-1:1.0" / "ttyUSB0");
    const auto unit = sys.addUsbDevice ("1-2", "1a2b", "000c", "Quarvel Audio   ", "", "");
    // This device folder lies one level below the USB device, ttyUSB0's two levels below; the USB
    // names are expected from both depths.
    sys.addTerminal ("ttyACM0", unit / "1-2:1.0");
    sys.addTerminal ("ttyS1", sys.root / "devices" / "platform" / "serial8250" / "tty" / "ttyS1", "4");
    // Differs from ttyS1 only in name and type: with type 0 it is expected to be left out, with
    // type 4 listed.
    sys.addTerminal ("ttyS0", sys.root / "devices" / "platform" / "serial8250" / "tty" / "ttyS0", "0");
    sys.addTerminal ("tty0", {});
    sys.addTerminal ("ttyLPT0", sys.root / "devices" / "platform" / "parport0");
    // Zero ids give "n/a" as hardware id, while the product name still serves as the description.
    const auto noIds = sys.addUsbDevice ("1-3", "0000", "0000", "", "Bridge", "");
    sys.addTerminal ("ttyUSB1", noIds / "1-3:1.0" / "ttyUSB1");

    const auto ports = listSerialPortsUnder (sys.root, "/dev");

    struct Expected
    {
        const char* port;
        const char* description;
        const char* hardwareId;
    };
    // In the order of the port names, not the order of adding, since the loop compares by index.
    const Expected expected[] = {
        { "/dev/ttyACM0", "Quarvel Audio", "USB VID:PID=1a2b:000c SNR=None" },
        { "/dev/ttyS1", "n/a", "n/a" },
        { "/dev/ttyUSB0", "FTDI FT232R USB UART", "USB VID:PID=0403:6001 SNR=A12B" },
        { "/dev/ttyUSB1", "Bridge", "n/a" },
    };
    // Stops the test on a mismatch, as the loop would otherwise index past the end of expected.
    ASSERT_EQ (ports.size(), std::size (expected));
    for (size_t i = 0; i < ports.size(); ++i)
    {
        EXPECT_EQ (ports[i].port, expected[i].port);
        EXPECT_EQ (ports[i].description, expected[i].description) << expected[i].port;
        EXPECT_EQ (ports[i].hardwareId, expected[i].hardwareId) << expected[i].port;
    }
}

TEST (SysfsSerialPorts, NumbersSortNumericallyAndAMissingTreeListsNothing)
{
    FakeSysTree sys;
    for (const char* name : { "ttyUSB10", "ttyUSB2", "ttyACM1" })
        sys.addTerminal (name, sys.root / "devices" / "virtual-bus" / name);

    std::vector<std::string> names;
    for (const auto& port : listSerialPortsUnder (sys.root, "/dev"))
        names.push_back (port.port);
    // Compared as plain text, ttyUSB10 would come before ttyUSB2.
    EXPECT_EQ (names, (std::vector<std::string> { "/dev/ttyACM1", "/dev/ttyUSB2", "/dev/ttyUSB10" }));

    EXPECT_TRUE (listSerialPortsUnder (sys.root / "absent", "/dev").empty());
}

TEST (SysfsSerialPorts, AListingStandsWhileTheDeviceFolderKeepsASettledStamp)
{
    FakeSysTree sys;
    const auto dev = sys.root / "dev";
    fs::create_directories (dev);
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours (1);
    const auto addTerminal = [&sys] (const std::string& name)
    { sys.addTerminal (name, sys.root / "devices" / "virtual-bus" / name); };

    SerialPortListing listing (sys.root, dev);
    addTerminal ("ttyUSB0");
    fs::last_write_time (dev, hourAgo);
    EXPECT_EQ (listing.list().size(), 1u);

    // Changes the tree but not the stamp of dev, so the earlier listing of one port must stand.
    addTerminal ("ttyUSB1");
    EXPECT_EQ (listing.list().size(), 1u) << "nothing came or went in the device folder";

    // Still almost an hour old, so it is the changed stamp alone that brings the new listing.
    fs::last_write_time (dev, hourAgo + std::chrono::seconds (1));
    EXPECT_EQ (listing.list().size(), 2u) << "a node came: listed again";

    // A stamp from the last second (or from ahead of the clock) can be shared
    // by a change still to come.
    fs::last_write_time (dev, fs::file_time_type::clock::now() + std::chrono::hours (1));
    EXPECT_EQ (listing.list().size(), 2u);
    addTerminal ("ttyUSB2");
    // The stamp is the same as at the call before, yet the third port must appear: a listing made
    // under an unsettled stamp is not kept.
    EXPECT_EQ (listing.list().size(), 3u);

    fs::remove_all (dev);
    addTerminal ("ttyUSB3");
    EXPECT_EQ (listing.list().size(), 4u) << "without a device folder to watch, every call lists";
}
