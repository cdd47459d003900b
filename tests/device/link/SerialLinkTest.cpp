#include "device/link/SerialBytePort.h"
#include "tests/device/link/SerialLinkSupport.h"

using namespace serial_link_tests;

namespace
{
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
