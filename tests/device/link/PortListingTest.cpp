// The port lists as the program builds them: MIDI devices first, serial ports
// after them, and MIDI entries opened by the identifier they were listed with.

#include "device/link/MidiProcessing.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/EmulatedMidiPorts.h"

#include <gtest/gtest.h>

namespace
{
using DeviceList = juce::Array<juce::MidiDeviceInfo>;

std::vector<std::string> describe (const juce::Array<PortEntry>& entries)
{
    std::vector<std::string> described;
    for (const auto& entry : entries)
        described.push_back ((entry.type == midiPortType ? "midi " : "serial ") + entry.name.toStdString() + " " + entry.identifier.toStdString());
    return described;
}

// Several emulated devices as one system lists them, in the given order.
MidiDeviceLister listInOrder (const std::vector<MidiDeviceLister>& listers)
{
    using ListFunction = std::function<DeviceList()> MidiDeviceLister::*;
    const auto concatenate = [listers] (ListFunction list)
    {
        return [listers, list]
        {
            DeviceList all;
            for (const auto& lister : listers)
                all.addArray ((lister.*list)());
            return all;
        };
    };
    return { concatenate (&MidiDeviceLister::listInputs), concatenate (&MidiDeviceLister::listOutputs) };
}

// Several emulated devices as one system opens them: whichever knows the identifier.
MidiPortOpener openAny (const std::vector<MidiPortOpener>& openers)
{
    return {
        [openers] (const juce::String& identifier, juce::MidiInputCallback& callback) -> std::unique_ptr<MidiInputPort>
        {
            for (const auto& opener : openers)
                if (auto port = opener.openInput (identifier, callback))
                    return port;
            return nullptr;
        },
        [openers] (const juce::String& identifier) -> std::unique_ptr<MidiOutputPort>
        {
            for (const auto& opener : openers)
                if (auto port = opener.openOutput (identifier))
                    return port;
            return nullptr;
        }
    };
}

class PortListingTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    MidiPortManager& ports = io.getPortManager();
};

// Inputs and outputs are listed apart, each direction's MIDI devices first;
// serial ports appear in both lists only when the serial scan is asked for.
TEST_F (PortListingTest, MidiEntriesComeBeforeSerialEntriesInBothLists)
{
    io.setMidiDeviceLister ({ []
                              { return DeviceList { juce::MidiDeviceInfo ("Pad In", "in-1"), juce::MidiDeviceInfo ("Keys In", "in-2") }; },
                              []
                              { return DeviceList { juce::MidiDeviceInfo ("Synth Out", "out-1") }; } });
    io.setSerialPortLister ([]
                            { return std::vector<serial::SerialPortInfo> { { "/dev/ttyACM0", "Quarvel VORTAN II", "n/a" }, { "/dev/ttyUSB0", "n/a", "n/a" } }; });

    struct Case
    {
        bool withSerial;
        std::vector<std::string> inputs, outputs;
    };
    const Case cases[] = {
        { true,
          { "midi Pad In in-1", "midi Keys In in-2", "serial /dev/ttyACM0 ", "serial /dev/ttyUSB0 " },
          { "midi Synth Out out-1", "serial /dev/ttyACM0 ", "serial /dev/ttyUSB0 " } },
        { false, { "midi Pad In in-1", "midi Keys In in-2" }, { "midi Synth Out out-1" } },
    };

    for (const auto& c : cases)
    {
        io.rescanPorts (c.withSerial);
        EXPECT_EQ (describe (ports.getInputPortList()), c.inputs) << "with serial: " << c.withSerial;
        EXPECT_EQ (describe (ports.getOutputPortList()), c.outputs) << "with serial: " << c.withSerial;
    }
}

// The emulated unit is listed twice, as a MIDI device and as a serial port
// described by the same text. Opening by that text takes the MIDI device, and
// the serial port only when the MIDI device will not open.
TEST_F (PortListingTest, OpenByName_TextOfAMidiAndASerialEntry_OpensTheMidiOneFirst)
{
    struct Case
    {
        const char* name;
        bool midiHeldElsewhere;
        const char* openedEntry;
    };
    const Case cases[] = {
        { "MIDI device free", false, "VORTAN II MIDI" },
        { "MIDI device held elsewhere", true, EmulatedConnection::inMemoryPortName },
    };

    for (const auto& c : cases)
    {
        MidiProcessing caseIO;
        EmulatedConnection serialUnit (caseIO, 3, EmulatedConnection::Transport::inMemory);
        auto midi = std::make_shared<EmulatedMidiPorts> (std::make_shared<VortanEmulator> (3));
        midi->refuseInput (c.midiHeldElsewhere);
        midi->refuseOutput (c.midiHeldElsewhere);
        caseIO.setMidiDeviceLister (midi->makeLister());
        auto& casePorts = caseIO.getPortManager();
        casePorts.setMidiPortOpener (midi->makeOpener());
        caseIO.rescanPorts (true);

        ASSERT_TRUE (casePorts.openInputByName ("VORTAN II")) << c.name;
        ASSERT_TRUE (casePorts.openOutputByName ("VORTAN II")) << c.name;
        juce::String inputName, outputName;
        ASSERT_TRUE (casePorts.getCurrentInputName (inputName)) << c.name;
        ASSERT_TRUE (casePorts.getCurrentOutputName (outputName)) << c.name;
        EXPECT_EQ (inputName, c.openedEntry) << c.name;
        EXPECT_EQ (outputName, c.openedEntry) << c.name;
        const int midiOpen = c.midiHeldElsewhere ? 0 : 1;
        EXPECT_EQ (midi->openInputs(), midiOpen) << c.name;
        EXPECT_EQ (midi->openOutputs(), midiOpen) << c.name;
    }
}

// A device unplugged after the listing leaves its entry behind. Opening that
// entry fails and opens nothing else, though another device now holds its
// place in the system's list; the other device still opens under its own entry.
TEST_F (PortListingTest, MidiDeviceGoneSinceListing_IsNotOpenedAndNothingTakesItsPlace)
{
    auto gone = std::make_shared<EmulatedMidiPorts> (std::make_shared<VortanEmulator> (3));
    auto stays = std::make_shared<EmulatedMidiPorts> (std::make_shared<VortanEmulator> (8));
    io.setMidiDeviceLister (listInOrder ({ gone->makeLister(), stays->makeLister() }));
    ports.setMidiPortOpener (openAny ({ gone->makeOpener(), stays->makeOpener() }));
    io.rescanPorts (false);
    ASSERT_EQ (describe (ports.getInputPortList()), (std::vector<std::string> { "midi VORTAN II MIDI emulated-midi-3", "midi Floorion MIDI emulated-midi-8" }));
    gone->unplug();

    EXPECT_FALSE (ports.openInputByName ("VORTAN II MIDI"));
    EXPECT_FALSE (ports.openOutputByName ("VORTAN II MIDI"));
    EXPECT_FALSE (ports.openInputByIndex (0));
    EXPECT_FALSE (ports.openOutputByIndex (0));
    EXPECT_EQ (gone->openInputs() + gone->openOutputs(), 0);
    EXPECT_EQ (stays->openInputs() + stays->openOutputs(), 0);
    juce::String name;
    EXPECT_FALSE (ports.getCurrentInputName (name));
    EXPECT_FALSE (ports.getCurrentOutputName (name));

    ASSERT_TRUE (ports.openInputByIndex (1));
    ASSERT_TRUE (ports.openOutputByIndex (1));
    EXPECT_EQ (stays->openInputs(), 1);
    EXPECT_EQ (stays->openOutputs(), 1);
    ASSERT_TRUE (ports.getCurrentInputName (name));
    EXPECT_EQ (name, "Floorion MIDI");
}
} // namespace
