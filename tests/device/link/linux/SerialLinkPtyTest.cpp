/*
 * Each test puts a pseudo-terminal's path into the port lists of a MidiPortManager, opens it by
 * name or index, and plays the unit at the terminal's other end. Together the tests show that
 * input and output share one link: both report the same path, and closing or losing one side ends
 * the other. The port lists are kept apart from the open link, so a change to a list alters what
 * counts as present without closing anything.
 */
#include "tests/device/link/SerialLinkSupport.h"
#include "tests/platform/linux/PseudoTerminal.h"

// The link over a pseudo-terminal, which the program opens by its path with
// its real serial code.
using namespace serial_link_tests;

TEST (SerialLink, CarriesSysExBothWaysOverOneThread)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "Quarvel VORTAN II") });

    // The listed name is longer than the one asked for, so a part of the name must be enough to
    // match.
    ASSERT_TRUE (ports.openInputByName ("VORTAN II"));
    ASSERT_TRUE (ports.openOutputByName ("VORTAN II"));
    juce::String inputName, outputName;
    ASSERT_TRUE (ports.getCurrentInputName (inputName));
    ASSERT_TRUE (ports.getCurrentOutputName (outputName));
    // The current name is the path of the open port, not the display name it was found by.
    EXPECT_EQ (inputName.toStdString(), unit.terminalPath());
    EXPECT_EQ (outputName, inputName);

    // Line-end and flow-control values inside the frame must not be touched.
    const Bytes request { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0xF7 };
    ports.sendMessage (toMessage (request));
    EXPECT_EQ (unit.receive (request.size()), request);

    // The reply comes in pieces, with a clock byte in the middle of it.
    unit.send ({ 0x05, 0xF0, 0x00, 0x01 });
    // The pauses make it likely that the pieces are read apart. The stray 0x05 before F0 and the
    // 0xF8 inside the frame must both be gone when the pieces are joined into identityReply.
    std::this_thread::sleep_for (20ms);
    unit.send ({ 0x74, 0x03, 0xF8, 0x64 });
    std::this_thread::sleep_for (20ms);
    unit.send ({ 0x00, 0x02, 0xF7 });
    EXPECT_EQ (receive (ports, 1), std::vector<Bytes> { identityReply });

    // An over-long frame never arrives, cut or whole; the next one does.
    Bytes tooLong (MidiPortManager::maxMessageBytes + 1, 0x22);
    // With F0 and F7 at its ends the block is a complete frame, so its length, one byte over the
    // limit, is all that can rule it out.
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
    // Only the input was opened, yet the output is gone too, because both sides stand on the same
    // port.
    EXPECT_FALSE (ports.isOutputPortPresent());
    juce::String name ("untouched");
    // A failed query must leave the caller's string as it was.
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_EQ (name, "untouched");
    ports.sendMessage (toMessage (identityReply)); // dropped, no crash
    // After the loss the input still counts as something to close, so this returns true although
    // the name can no longer be read.
    EXPECT_TRUE (ports.closeInput());
}

TEST (SerialLink, OpeningByNameTriesMatchesInOrderAndReportsFailure)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, {
                         serialEntry ("/dev/no-such-port", "VORTAN II MIDI"),
                         serialEntry (unit.terminalPath(), "VORTAN II MIDI"),
                     });

    // An empty string is part of every name, so it needs its own refusal.
    EXPECT_FALSE (ports.openInputByName (""));
    EXPECT_FALSE (ports.openInputByName ("vortan")); // case-sensitive
    // Opening by index tries that one entry and does not move on to the next: 0 is the path that
    // does not exist, 2 is one past the end.
    EXPECT_FALSE (ports.openInputByIndex (0));
    EXPECT_FALSE (ports.openInputByIndex (2));
    EXPECT_FALSE (ports.openInputByIndex (-1));
    juce::String name;
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_FALSE (ports.closeInput());

    // Both entries fit the name. The first cannot be opened, so the search has to go on to the
    // second, whose path is reported below.
    ASSERT_TRUE (ports.openInputByName ("VORTAN II MIDI"));
    ASSERT_TRUE (ports.getCurrentInputName (name));
    EXPECT_EQ (name.toStdString(), unit.terminalPath());
}

TEST (SerialLink, ClosingEitherSideEndsBoth)
{
    PseudoTerminal unit;
    MidiPortManager ports;
    listBoth (ports, { serialEntry (unit.terminalPath(), "VORTAN") });

    // The second round opens the same terminal again, which also shows that a closed link can be
    // reopened.
    for (const bool closeOutputSide : { false, true })
    {
        ASSERT_TRUE (ports.openInputByName ("VORTAN"));
        ASSERT_TRUE (ports.openOutputByName ("VORTAN"));

        EXPECT_TRUE (closeOutputSide ? ports.closeOutput() : ports.closeInput());

        juce::String name;
        EXPECT_FALSE (ports.getCurrentInputName (name));
        EXPECT_FALSE (ports.getCurrentOutputName (name));
        // The one close above took both sides down, so neither has anything left to close.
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
    // The output list still holds the port, and the link opened through the input serves the
    // output as well.
    EXPECT_TRUE (ports.isOutputPortPresent());
    juce::String name;
    EXPECT_TRUE (ports.getCurrentInputName (name));
}
