/*
 * Drives the serial port library against a live COM5 and checks its transfers, time-outs, error
 * texts, handle use and port listing. The fixture must make its PtyComPort before a test opens the
 * port, since that object puts the terminal behind COM5. Bytes written through the library then
 * pass the terminal and socat to the socket the test holds, and bytes sent there come back the
 * same way. Where Wine is not there the fixture's tests are skipped, and some also skip a check
 * that Wine answers differently from Windows. The last test needs no terminal: it registers
 * devices in the ports class and looks them up in the library's listing.
 */
#include "device/serial/Serial.h"
#include "device/serial/SerialException.h"
#include "device/serial/SerialPortInfo.h"
#include "tests/platform/SerialPortChecks.h"
#include "tests/platform/windows/PtyComPort.h"

#include <gtest/gtest.h>

#include <devguid.h>
#include <setupapi.h>

#include <functional>
#include <memory>
#include <numeric>

using namespace std::chrono_literals;

namespace
{
// The constructor opens the port, so a failure to open leaves here as the library's exception,
// which the tests catch with messageOf.
std::unique_ptr<serial::Serial> openPort (serial::Timeout timeout = linkTimeout())
{
    return std::make_unique<serial::Serial> (PtyComPort::name, 9600, timeout);
}

// With position 0, rfind can match only at the very start, so a longer text is not searched any
// further.
bool startsWith (const std::string& text, const std::string& start)
{
    return text.rfind (start, 0) == 0;
}

// The serial port library through COM5, which Wine maps to a pseudo-terminal
// whose far end the test plays.
class SerialPortUnderWine : public ::testing::Test
{
protected:
    // A skip here also keeps the test's body from running, so the tests may use farEnd without
    // checking it for null. If socat or the terminal does not come up, PtyComPort throws and the
    // test fails instead of being skipped.
    void SetUp() override
    {
        const auto reason = PtyComPort::unavailableReason();
        if (! reason.empty())
            GTEST_SKIP() << reason;
        farEnd = std::make_unique<PtyComPort>();
    }

    // Outlives the ports that the tests hold as locals: those are closed at the end of the body,
    // before the fixture lets the far end go.
    std::unique_ptr<PtyComPort> farEnd;
};
} // namespace

TEST_F (SerialPortUnderWine, BytesPassUnchangedBothWays)
{
    // Every byte value once, including those a terminal that is not raw would act on or change,
    // such as 0x03, 0x0D, 0x11 and 0x13.
    std::vector<uint8_t> all (256);
    std::iota (all.begin(), all.end(), uint8_t (0));
    auto port = openPort();

    farEnd->send (all);
    std::vector<uint8_t> received (all.size());
    size_t got = 0;
    // A read may end with only part of the 256 bytes, so each pass goes on behind what has come.
    // The limit of 50 passes makes lost bytes a failed comparison instead of an endless loop.
    for (int pass = 0; pass < 50 && got < all.size(); ++pass)
        got += port->read (received.data() + got, all.size() - got);
    EXPECT_EQ (received, all);

    EXPECT_EQ (port->write (all.data(), all.size()), all.size());
    port->flush();
    EXPECT_EQ (farEnd->receive (all.size()), all);
}

// The comm time-out ends a read with what came, or with nothing.
TEST_F (SerialPortUnderWine, ReadReturnsWhatCameWhenTheTimeOutEnds)
{
    auto port = openPort();
    for (const auto& sent : { std::vector<uint8_t> { 1, 2, 3, 4 }, std::vector<uint8_t> {} })
    {
        farEnd->send (sent);
        std::this_thread::sleep_for (20ms);

        // Room for 10 bytes where at most 4 are sent: the read can never fill its buffer, so only
        // the time-out can end it.
        std::vector<uint8_t> buffer (10, 0);
        const auto start = std::chrono::steady_clock::now();
        const size_t got = port->read (buffer.data(), buffer.size());
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_EQ (std::vector<uint8_t> (buffer.begin(), buffer.begin() + std::ptrdiff_t (got)), sent);
        // The lower bound shows that the read waited for more even though 4 bytes were already
        // there.
        EXPECT_GE (elapsed, 90ms) << sent.size();
        EXPECT_LT (elapsed, 2s) << sent.size();
    }
}

TEST_F (SerialPortUnderWine, AvailableCountsTheBytesWaiting)
{
    auto port = openPort();
    EXPECT_EQ (port->available(), 0u);
    const std::vector<uint8_t> sent { 0xF0, 0x7F, 0xF7 };
    farEnd->send (sent);
    std::this_thread::sleep_for (200ms);

    // Must be asked before the read, which takes the bytes out of the queue.
    const auto waiting = port->available();
    std::vector<uint8_t> buffer (10, 0);
    const auto got = port->read (buffer.data(), buffer.size());
    // Comes before the skip, so that bytes which never arrived fail the test and are not put down
    // to Wine's count.
    ASSERT_EQ (got, sent.size()) << "the bytes sent did not come";
    if (waiting == 0)
        GTEST_SKIP() << "Wine's ClearCommError counts no bytes waiting (cbInQue 0) on a port on a pseudo-terminal, "
                        "though the read after it found all 3";
    EXPECT_EQ (waiting, sent.size());
}

// Nobody reads the far end: the write stops at its deadline with the count it
// managed instead of waiting for ever.
TEST_F (SerialPortUnderWine, WriteStopsAtItsDeadlineWithTheCountWritten)
{
    auto port = openPort (linkTimeout (100, 100));
    // 64 << 20 is 67,108,864 bytes, far more than the terminal and socket buffers on the way take
    // up while the test never calls receive.
    const std::vector<uint8_t> block (64 << 20, 0x55);
    const auto start = std::chrono::steady_clock::now();
    const size_t written = port->write (block.data(), block.size());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_GT (written, 0u);
    EXPECT_LT (written, block.size());
    EXPECT_GE (elapsed, 90ms);
    EXPECT_LT (elapsed, 5s);
}

// The far end goes away as an unplugged adapter does: every use of the port
// fails with the library's text, and the port is gone for the next open.
TEST_F (SerialPortUnderWine, VanishedPortFailsWithTheLibrarysText)
{
    auto port = openPort();
    // The port is opened first and stays open, so the uses below go through a handle whose device
    // has gone. The call waits for the relay's marker to disappear, and the relay removes that
    // together with the COM5 link.
    farEnd->closeFarEnd();

    uint8_t byte = 0x42;
    const std::pair<std::function<void()>, const char*> uses[] = {
        { [&]
          { port->available(); },
          "IO Exception: Error while checking status of the serial port: " },
        { [&]
          { port->read (&byte, 1); },
          "IO Exception: Error while reading from the serial port: " },
        { [&]
          { port->write (&byte, 1); },
          "IO Exception: Error while writing to the serial port: " },
    };
    for (const auto& [use, start] : uses)
    {
        const auto message = messageOf<serial::IOException> (use);
        EXPECT_TRUE (startsWith (message, start)) << message;
    }

    // Closing must still work on a port that has vanished.
    EXPECT_NO_THROW (port->close());
    const auto reopened = messageOf<serial::IOException> ([]
                                                          { openPort(); });
    EXPECT_TRUE (startsWith (reopened, "IO Exception: Specified port, COM5, does not exist.")) << reopened;
}

TEST_F (SerialPortUnderWine, OpeningFailuresNameTheirCause)
{
    const auto missing = messageOf<serial::IOException> ([]
                                                         { serial::Serial ("COM199", 9600, linkTimeout()); });
    EXPECT_TRUE (startsWith (missing, "IO Exception: Specified port, COM199, does not exist., file ")) << missing;

    auto port = openPort();
    // Opening twice is a misuse of the object and not an input or output failure, hence the other
    // exception type; the first opening must survive it.
    EXPECT_EQ (messageOf<serial::SerialException> ([&]
                                                   { port->open(); }),
               "SerialException Serial port already open. failed.");
    EXPECT_TRUE (port->isOpen());

    // The port is opened unshared: a second user is refused while it is open.
    const auto held = messageOf<serial::IOException> ([]
                                                      { openPort(); });
    if (held == "(nothing thrown)")
        GTEST_SKIP() << "Wine opens a COM port again while it is open unshared, where Windows refuses the second user";
    EXPECT_TRUE (startsWith (held, "IO Exception: Unknown error opening the serial port: ")) << held;
}

// A refused setting closes the handle it opened.
TEST_F (SerialPortUnderWine, RefusedSettingsLeaveNoHandleBehind)
{
    // Each row spoils one setting and leaves the other two valid, so the message shows which check
    // refused it.
    const struct
    {
        serial::ByteSize byteSize;
        serial::Parity parity;
        serial::StopBits stopBits;
        const char* message;
    } cases[] = {
        { serial::ByteSize::eight, serial::Parity (9), serial::StopBits::one, "invalid parity" },
        { serial::ByteSize (4), serial::Parity::none, serial::StopBits::one, "invalid char len" },
        { serial::ByteSize::eight, serial::Parity::none, serial::StopBits (0), "invalid stop bit" },
    };
    const auto handles = []
    {
        DWORD count = 0;
        ::GetProcessHandleCount (::GetCurrentProcess(), &count);
        return count;
    };
    // One count serves all rows: a handle left by the first row would also show in the later ones.
    const auto before = handles();
    for (const auto& c : cases)
    {
        // An object whose constructor throws never has its destructor run, so the failing open
        // itself has to give the handle back.
        EXPECT_EQ (messageOf<std::invalid_argument> ([&]
                                                     { serial::Serial port (PtyComPort::name, 9600, linkTimeout(), c.byteSize, c.parity, c.stopBits); }),
                   c.message);
        EXPECT_EQ (handles(), before) << c.message;
    }
    EXPECT_NO_THROW (openPort());
}

TEST_F (SerialPortUnderWine, ListingShowsThePortOnTheTerminal)
{
    const auto ports = serial::listSerialPorts();
    const auto found = std::find_if (ports.begin(), ports.end(), [] (const auto& port)
                                     { return port.port == PtyComPort::name; });
    if (found == ports.end())
        GTEST_SKIP() << "Wine's device-setup functions list no device for a port it maps through dosdevices (COM5, "
                        "on a pseudo-terminal); a port's driver on Windows registers it in the ports class, as "
                        "SerialPortListing.NamesEachPortOfThePortsClass checks";
    EXPECT_FALSE (found->description.empty());
}

namespace
{
// A device of the ports class, registered as a port's driver registers its
// port, and removed again.
class RegisteredPort
{
public:
    RegisteredPort (const wchar_t* portName, const std::wstring& friendlyName, const std::wstring& hardwareId)
        : devices (::SetupDiCreateDeviceInfoList (&GUID_DEVCLASS_PORTS, nullptr))
    {
        // The device-setup functions reject a record whose cbSize is not filled in.
        device.cbSize = sizeof (device);
        // The steps stop at the first failure. The terminators are added to the strings because
        // setProperty passes on exactly size() characters: one ends the friendly name, while the
        // hardware ids are a list of strings that needs a second one to end it.
        registered = ::SetupDiCreateDeviceInfoW (devices, L"PORTS", &GUID_DEVCLASS_PORTS, friendlyName.c_str(), nullptr, DICD_GENERATE_ID, &device)
                     && setProperty (SPDRP_FRIENDLYNAME, friendlyName + L'\0')
                     && setProperty (SPDRP_HARDWAREID, hardwareId + L'\0' + L'\0')
                     && ::SetupDiRegisterDeviceInfo (devices, &device, 0, nullptr, nullptr, nullptr);
        // The device's own key can be made only once the device is registered; it holds the
        // PortName value, the name the port is opened by.
        const auto key = registered ? ::SetupDiCreateDevRegKeyW (devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr) : HKEY (INVALID_HANDLE_VALUE);
        registered = key != HKEY (INVALID_HANDLE_VALUE)
                     && ::RegSetValueExW (key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*> (portName), DWORD ((wcslen (portName) + 1) * sizeof (wchar_t))) == ERROR_SUCCESS;
        if (key != HKEY (INVALID_HANDLE_VALUE))
            ::RegCloseKey (key);
    }

    ~RegisteredPort()
    {
        ::SetupDiRemoveDevice (devices, &device);
        ::SetupDiDestroyDeviceInfoList (devices);
    }

    // A copy would remove the same device and destroy the same list a second time.
    RegisteredPort (const RegisteredPort&) = delete;
    RegisteredPort& operator= (const RegisteredPort&) = delete;

    // True only when every step worked, down to writing PortName.
    bool registered = false;

private:
    // The length is in bytes and includes the terminators in value: "USB Serial Port (COM27)" has
    // 23 characters, with its terminator 24, which makes 48 bytes.
    bool setProperty (DWORD property, const std::wstring& value)
    {
        return ::SetupDiSetDeviceRegistryPropertyW (devices, &device, property, reinterpret_cast<const BYTE*> (value.c_str()), DWORD (value.size() * sizeof (wchar_t)));
    }

    HDEVINFO devices;
    SP_DEVINFO_DATA device {};
};
} // namespace

// Each serial port of the ports class with the name it is opened by, its
// friendly name and its first hardware id; the parallel ports that share the
// class are left out.
TEST (SerialPortListing, NamesEachPortOfThePortsClass)
{
    // Both devices must live until the listing has been taken; their destructors remove them
    // again, also when the test skips or fails early.
    const RegisteredPort serialPort (L"COM27", L"USB Serial Port (COM27)", L"USB\\VID_0403&PID_6001");
    const RegisteredPort parallelPort (L"LPT7", L"Printer Port (LPT7)", L"ACPI\\PNP0401");
    if (! serialPort.registered || ! parallelPort.registered)
        GTEST_SKIP() << "registering a device of the ports class needs an administrator";

    const auto ports = serial::listSerialPorts();
    const auto named = [&] (const std::string& name)
    {
        return std::find_if (ports.begin(), ports.end(), [&] (const auto& port)
                             { return port.port == name; });
    };
    // Has to stop the test on failure, as the lines below dereference the iterator.
    ASSERT_NE (named ("COM27"), ports.end());
    EXPECT_EQ (named ("COM27")->description, "USB Serial Port (COM27)");
    EXPECT_EQ (named ("COM27")->hardwareId, "USB\\VID_0403&PID_6001");
    EXPECT_EQ (named ("LPT7"), ports.end());
}
