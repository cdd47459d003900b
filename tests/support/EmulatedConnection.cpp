/*
 * Makes an emulated unit discoverable and connectable through the program's own port listing. The
 * constructor installs the hooks, connect() goes through listing, opening and connecting, and the
 * destructor takes the lister out again. Whether pty is null tells the methods which transport is
 * in use.
 */
#include "tests/support/EmulatedConnection.h"

#include "tests/support/EmulatedBytePort.h"

EmulatedConnection::EmulatedConnection (MidiProcessing& ioToUse, int model, Transport transport)
    : io (ioToUse), emulator (std::make_shared<VortanEmulator> (model))
{
    if (transport == Transport::pseudoTerminal)
        pty = std::make_unique<PtyVortanLink> (emulator);
    else
        io.getPortManager().setBytePortOpener (EmulatedBytePort::makeOpener (emulator, inMemoryPortName));

    io.setSerialPortLister ([this]
                            { return listPorts(); });
}

EmulatedConnection::~EmulatedConnection()
{
    // Disconnects while the emulator and pty still exist, then replaces the lister, whose lambda
    // holds this object's address.
    io.disconnect();
    io.setSerialPortLister ({});
}

juce::String EmulatedConnection::getPortName() const
{
    return pty != nullptr ? pty->getSlavePath() : juce::String (inMemoryPortName);
}

std::vector<serial::SerialPortInfo> EmulatedConnection::listPorts() const
{
    const bool present = pty != nullptr ? pty->isPresent() : ! emulator->hasVanished();
    if (! present || ! listed)
        return {};
    return { { getPortName().toStdString(), emulator->getProfile().portText, "n/a" } };
}

bool EmulatedConnection::connect()
{
    // The listing is refreshed before the ports are opened by their text.
    io.enableSerialPortScan();
    io.rescanPorts (true);

    const juce::String portText (emulator->getProfile().portText);
    auto& ports = io.getPortManager();
    ports.openInputByName (portText);
    ports.openOutputByName (portText);
    return io.connect();
}
