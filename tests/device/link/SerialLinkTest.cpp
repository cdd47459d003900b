#include "device/link/MidiPortManager.h"
#include "device/link/SerialBytePort.h"
#include "tests/platform/linux/PseudoTerminal.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

const Bytes identityReply { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x64, 0x00, 0x02, 0xF7 };

PortEntry serialEntry (const std::string& path, const char* description)
{
    return PortEntry::fromSerialPort ({ path, description, "n/a" });
}

void listBoth (MidiPortManager& ports, const juce::Array<PortEntry>& entries)
{
    ports.setInputPortList (entries);
    ports.setOutputPortList (entries);
}

// Collects received messages until count have come or the time is up.
std::vector<Bytes> receive (MidiPortManager& ports, size_t count, std::chrono::milliseconds within = 2000ms)
{
    std::vector<Bytes> messages;
    const auto end = std::chrono::steady_clock::now() + within;
    while (messages.size() < count && std::chrono::steady_clock::now() < end)
    {
        juce::MidiBuffer buffer;
        ports.takeReceivedMessages (buffer);
        for (const auto event : buffer)
            messages.emplace_back (event.data, event.data + event.numBytes);
        std::this_thread::sleep_for (2ms);
    }
    return messages;
}

bool waitForLostLink (const MidiPortManager& ports, std::chrono::milliseconds within = 2000ms)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (ports.isInputPortPresent() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (2ms);
    return ! ports.isInputPortPresent();
}

juce::MidiMessage toMessage (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), int (bytes.size()));
}

// A port that takes only part of every write, as a line that stalls would.
class StallingPort : public BytePort
{
public:
    size_t available() override { return 0; }
    size_t read (uint8_t*, size_t) override { return 0; }
    size_t write (const uint8_t*, size_t length) override { return length / 2; }
    void flush() override {}
};
} // namespace

TEST (SerialLink, CarriesSysExBothWaysOverOneThread)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "Quarvel VORTAN II") });

    ASSERT_TRUE (ports.openInputByName ("VORTAN II"));
    ASSERT_TRUE (ports.openOutputByName ("VORTAN II"));
    juce::String inputName, outputName;
    ASSERT_TRUE (ports.getCurrentInputName (inputName));
    ASSERT_TRUE (ports.getCurrentOutputName (outputName));
    EXPECT_EQ (inputName.toStdString(), unit.terminalPath());
    EXPECT_EQ (outputName, inputName);

    // Line-end and flow-control values inside the frame must not be touched.
    const Bytes request { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0xF7 };
    ports.sendMessage (toMessage (request));
    EXPECT_EQ (unit.receive (request.size()), request);

    // The reply comes in pieces, with a clock byte in the middle of it.
    unit.send ({ 0x05, 0xF0, 0x00, 0x01 });
    std::this_thread::sleep_for (20ms);
    unit.send ({ 0x74, 0x03, 0xF8, 0x64 });
    std::this_thread::sleep_for (20ms);
    unit.send ({ 0x00, 0x02, 0xF7 });
    EXPECT_EQ (receive (ports, 1), std::vector<Bytes> { identityReply });

    // An over-long frame never arrives, cut or whole; the next one does.
    Bytes tooLong (MidiPortManager::maxMessageBytes + 1, 0x22);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    unit.send (tooLong);
    unit.send (identityReply);
    // Bytes arrive in order: any of the long frame would come before the reply.
    EXPECT_EQ (receive (ports, 1, 10s), std::vector<Bytes> { identityReply });
    EXPECT_TRUE (receive (ports, 1, 100ms).empty());
}

TEST (SerialLink, AVanishedPortEndsTheLink)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "VORTAN") });
    ASSERT_TRUE (ports.openInputByName ("VORTAN"));
    ASSERT_TRUE (ports.isInputPortPresent());

    unit.closeMaster();

    EXPECT_TRUE (waitForLostLink (ports));
    EXPECT_FALSE (ports.isOutputPortPresent());
    juce::String name ("untouched");
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_EQ (name, "untouched");
    ports.sendMessage (toMessage (identityReply)); // dropped, no crash
    EXPECT_TRUE (ports.closeInput());
}

TEST (SerialLink, AShortWriteEndsTheLink)
{
    MidiPortManager ports;
    ports.setBytePortOpener ([] (const juce::String&)
                             { return std::make_unique<StallingPort>(); });
    listBoth (ports, { serialEntry ("stalling", "VORTAN") });
    ASSERT_TRUE (ports.openOutputByName ("VORTAN"));
    ASSERT_TRUE (ports.isOutputPortPresent());

    ports.sendMessage (toMessage (identityReply));

    EXPECT_TRUE (waitForLostLink (ports));
}

TEST (SerialLink, OpeningByNameTriesMatchesInOrderAndReportsFailure)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, {
                         serialEntry ("/dev/no-such-port", "VORTAN II MIDI"),
                         serialEntry (unit.terminalPath(), "VORTAN II MIDI"),
                     });

    EXPECT_FALSE (ports.openInputByName (""));
    EXPECT_FALSE (ports.openInputByName ("vortan")); // case-sensitive
    EXPECT_FALSE (ports.openInputByIndex (0));
    EXPECT_FALSE (ports.openInputByIndex (2));
    EXPECT_FALSE (ports.openInputByIndex (-1));
    juce::String name;
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_FALSE (ports.closeInput());

    ASSERT_TRUE (ports.openInputByName ("VORTAN II MIDI"));
    ASSERT_TRUE (ports.getCurrentInputName (name));
    EXPECT_EQ (name.toStdString(), unit.terminalPath());
}

TEST (SerialLink, ClosingEitherSideEndsBoth)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "VORTAN") });

    for (const bool closeOutputSide : { false, true })
    {
        ASSERT_TRUE (ports.openInputByName ("VORTAN"));
        ASSERT_TRUE (ports.openOutputByName ("VORTAN"));

        EXPECT_TRUE (closeOutputSide ? ports.closeOutput() : ports.closeInput());

        juce::String name;
        EXPECT_FALSE (ports.getCurrentInputName (name));
        EXPECT_FALSE (ports.getCurrentOutputName (name));
        EXPECT_FALSE (ports.closeInput());
        EXPECT_FALSE (ports.closeOutput());
    }
}

TEST (SerialLink, APortDroppedFromItsListIsNotPresentWhileStillOpen)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "VORTAN") });
    ASSERT_TRUE (ports.openInputByName ("VORTAN"));

    ports.setInputPortList ({});

    EXPECT_FALSE (ports.isInputPortPresent());
    EXPECT_TRUE (ports.isOutputPortPresent());
    juce::String name;
    EXPECT_TRUE (ports.getCurrentInputName (name));
}

TEST (SerialLink, MidiEntriesOpenOnlyByAnIdentifierTheSystemKnows)
{
    MidiPortManager ports;
    listBoth (ports, { PortEntry { "VORTAN II MIDI", "VORTAN II MIDI", midiPortType, "no-such-device" } });

    EXPECT_FALSE (ports.openInputByName ("VORTAN"));
    EXPECT_FALSE (ports.openOutputByName ("VORTAN"));
    juce::String name;
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_FALSE (ports.getCurrentOutputName (name));
}

TEST (PortManagerReceiveBuffer, KeepsWholeMessagesWithinItsBound)
{
    MidiPortManager ports;

    juce::MidiBuffer untouched;
    ports.takeReceivedMessages (untouched);
    EXPECT_TRUE (untouched.isEmpty());

    Bytes tooLong (MidiPortManager::maxMessageBytes + 1, 0x01);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    ports.handleIncomingMessage (toMessage (tooLong));

    Bytes large (MidiPortManager::maxMessageBytes, 0x01);
    large.front() = 0xF0;
    large.back() = 0xF7;
    const size_t fits = MidiPortManager::receiveBufferLimitBytes / large.size();
    for (size_t i = 0; i < fits + 10; ++i)
    {
        large[1] = uint8_t (i & 0x7F);
        ports.handleIncomingMessage (toMessage (large));
    }

    juce::MidiBuffer taken;
    ports.takeReceivedMessages (taken);
    size_t count = 0;
    for (const auto event : taken)
    {
        EXPECT_EQ (event.numBytes, int (large.size()));
        EXPECT_EQ (event.data[1], uint8_t (count++ & 0x7F)); // the oldest are kept
    }
    EXPECT_EQ (count, fits);

    ports.handleIncomingMessage (toMessage (identityReply));
    juce::MidiBuffer afterwards;
    ports.takeReceivedMessages (afterwards);
    EXPECT_EQ (afterwards.getNumEvents(), 1);
}

TEST (PortEntry, SerialDescriptionStandsInForTheAlternateName)
{
    struct Case
    {
        const char* description;
        const char* alternateName;
    };
    const Case cases[] = { { "VORTAN II", "VORTAN II" }, { "n/a", "/dev/ttyACM0" }, { "", "/dev/ttyACM0" } };
    for (const auto& c : cases)
    {
        const auto entry = PortEntry::fromSerialPort ({ "/dev/ttyACM0", c.description, "n/a" });
        EXPECT_EQ (entry.name, "/dev/ttyACM0");
        EXPECT_EQ (entry.alternateName, c.alternateName);
        EXPECT_EQ (entry.type, serialPortType);
    }
}
