#pragma once

#include "device/link/MidiProcessing.h"
#include "tests/support/PtyVortanLink.h"
#include "tests/support/VortanEmulator.h"

#include <memory>

/**
    Wires an emulated unit to a MidiProcessing the way a user's unit is found:
    the unit's port appears in the port listing as a serial port described by
    its model's port text, and connect opens both sides by that text.

    Over a pseudo-terminal the program drives the slave side with its real
    termios code; in memory the port manager opens an EmulatedBytePort instead.
    Either way the serial thread and its framing carry the bytes. The port
    leaves the listing once the unit's port has vanished.

    Message thread only.
*/
class EmulatedConnection
{
public:
    enum class Transport
    {
        pseudoTerminal,
        inMemory
    };

    static constexpr const char* inMemoryPortName = "emulated-vortan";

    EmulatedConnection (MidiProcessing& io, int model, Transport transport);
    ~EmulatedConnection();

    VortanEmulator& unit() noexcept { return *emulator; }
    juce::String getPortName() const;

    /** Lists the ports, opens input and output by the model's port text and
        connects; true when the link is up. */
    bool connect();

    /** Takes the port out of the listing (or puts it back) while it stays
        usable, as when a unit is unplugged and plugged in again. */
    void setListed (bool shouldBeListed) { listed = shouldBeListed; }

private:
    std::vector<serial::SerialPortInfo> listPorts() const;

    MidiProcessing& io;
    std::shared_ptr<VortanEmulator> emulator;
    std::unique_ptr<PtyVortanLink> pty;
    bool listed = true;
};
