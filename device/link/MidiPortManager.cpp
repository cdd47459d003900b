/*
 * Keeps one device connection, made either of separate MIDI ports or of one serial thread standing
 * for both sides. Opening goes from a name to a list index to the entry's type, which picks the
 * MIDI or the serial path. Opening on one path closes what the other holds, so an open MIDI port
 * and a serial thread do not coexist. Received messages take a separate route: the callbacks
 * append them to a bounded buffer, which takeReceivedMessages empties.
 */
#include "device/link/MidiPortManager.h"

#include "device/link/SerialBytePort.h"

MidiPortManager::MidiPortManager()
    : inputCallback (this),
      bytePortOpener (&SerialBytePort::open),
      midiPortOpener (MidiPortOpener::system())
{
}

MidiPortManager::~MidiPortManager()
{
    // Closed here because members are destroyed in reverse order: the receive buffer and its lock
    // would go before the ports and the serial thread, whose callbacks could still be adding
    // messages.
    closeInput();
    closeOutput();
}

void MidiPortManager::setInputPortList (const juce::Array<PortEntry>& list)
{
    const juce::ScopedLock lock (inputListLock);
    inputList = list;
}

void MidiPortManager::setOutputPortList (const juce::Array<PortEntry>& list)
{
    const juce::ScopedLock lock (outputListLock);
    outputList = list;
}

juce::Array<PortEntry> MidiPortManager::getInputPortList() const
{
    const juce::ScopedLock lock (inputListLock);
    return inputList;
}

juce::Array<PortEntry> MidiPortManager::getOutputPortList() const
{
    const juce::ScopedLock lock (outputListLock);
    return outputList;
}

bool MidiPortManager::openInputByName (const juce::String& text)
{
    // Held until the open is done, so that the index found still means the same entry;
    // openInputByIndex takes this lock again, which a recursive lock allows.
    const juce::ScopedLock lock (inputListLock);
    return openByName (inputList, text, [this] (int index)
                       { return openInputByIndex (index); });
}

bool MidiPortManager::openOutputByName (const juce::String& text)
{
    const juce::ScopedLock lock (outputListLock);
    return openByName (outputList, text, [this] (int index)
                       { return openOutputByIndex (index); });
}

bool MidiPortManager::openByName (const juce::Array<PortEntry>& list, const juce::String& text, const std::function<bool (int)>& openIndex)
{
    // Every name contains the empty text: it would open whatever comes first.
    if (text.isEmpty())
        return false;

    // A match that fails to open does not end the search: if entries 1 and 3 match and 1 is busy,
    // 3 is tried.
    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i).matches (text) && openIndex (i))
            return true;
    return false;
}

bool MidiPortManager::openInputByIndex (int index)
{
    const juce::ScopedLock lock (inputListLock);
    if (! juce::isPositiveAndBelow (index, inputList.size()))
        return false;

    const PortEntry entry = inputList.getReference (index);
    switch (entry.type)
    {
        case midiPortType:
            return openMidiInput (entry);
        case serialPortType:
            return openSerial (entry, true);
    }
    return false;
}

bool MidiPortManager::openOutputByIndex (int index)
{
    const juce::ScopedLock lock (outputListLock);
    if (! juce::isPositiveAndBelow (index, outputList.size()))
        return false;

    const PortEntry entry = outputList.getReference (index);
    switch (entry.type)
    {
        case midiPortType:
            return openMidiOutput (entry);
        case serialPortType:
            return openSerial (entry, false);
    }
    return false;
}

bool MidiPortManager::openMidiInput (const PortEntry& entry)
{
    const juce::ScopedLock lock (portLock);
    // The old port goes before the new one is tried, so a failed open leaves the input closed. If
    // a serial link was open, this ends its output side as well.
    closeInput();

    auto input = midiPortOpener.openInput != nullptr ? midiPortOpener.openInput (entry.identifier, inputCallback) : nullptr;
    if (input == nullptr)
        return false;

    midiInput = std::move (input);
    currentInput = entry;
    return true;
}

bool MidiPortManager::openMidiOutput (const PortEntry& entry)
{
    const juce::ScopedLock lock (portLock);
    closeOutput();

    auto output = midiPortOpener.openOutput != nullptr ? midiPortOpener.openOutput (entry.identifier) : nullptr;
    if (output == nullptr)
        return false;

    midiOutput = std::move (output);
    currentOutput = entry;
    return true;
}

bool MidiPortManager::openSerial (const PortEntry& entry, bool forInput)
{
    const juce::ScopedLock lock (portLock);

    // A thread whose port failed has ended but its object remains, so the name alone does not show
    // a usable link. Either close stops the thread and clears both entries.
    if (serialThread != nullptr && (serialThread->getPortName() != entry.name || ! serialThread->isThreadRunning()))
        forInput ? closeInput() : closeOutput();

    if (serialThread != nullptr)
        return true; // this port's link already serves both sides

    // The new link is built in a local first: if the port or the thread fails to start, MIDI ports
    // that were open stay open. openPort comes before startThread because run() returns at once
    // without a port.
    auto thread = std::make_unique<CommPortThread> (*this, entry.name, bytePortOpener);
    if (! thread->openPort())
        return false;

    if (! thread->startThread())
        return false;

    // The serial link becomes both sides, so no MIDI port may go on sending
    // or receiving under its name.
    closeMidiPorts();
    serialThread = std::move (thread);
    currentInput = entry;
    currentOutput = entry;
    return true;
}

// Leaves the current entries as they are; openSerial overwrites both straight afterwards.
void MidiPortManager::closeMidiPorts()
{
    midiInput.reset();
    midiOutput.reset();
}

// Called with portLock held. It does not touch the current entries, so the caller must clear both
// when this returns true.
bool MidiPortManager::stopSerialThread()
{
    if (serialThread == nullptr)
        return false;

    // Waits for the pass in progress, up to 10 s, and portLock stays held meanwhile: senders and
    // name queries wait too.
    serialThread->stopThread (CommPortThread::stopWaitMs);
    serialThread.reset();
    return true;
}

bool MidiPortManager::closeInput()
{
    const juce::ScopedLock lock (portLock);

    const bool closed = midiInput != nullptr;
    midiInput.reset();

    const bool serialStopped = stopSerialThread();
    // With two MIDI ports open, closing the input clears the input entry and leaves the output's.
    // With a serial link both are cleared, here and below.
    if (closed || serialStopped)
        currentInput = {};
    if (serialStopped)
        currentOutput = {}; // that thread was the output too
    return closed || serialStopped;
}

bool MidiPortManager::closeOutput()
{
    const juce::ScopedLock lock (portLock);

    const bool closed = midiOutput != nullptr;
    midiOutput.reset();

    const bool serialStopped = stopSerialThread();
    if (closed || serialStopped)
        currentOutput = {};
    if (serialStopped)
        currentInput = {}; // that thread was the input too
    return closed || serialStopped;
}

void MidiPortManager::sendMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock lock (portLock);
    // A MIDI send happens here, on the caller's thread, while a serial send just joins the queue
    // and returns.
    if (midiOutput != nullptr)
        midiOutput->sendMessageNow (message);
    else if (isSerialLinkAlive())
        serialThread->sendMessage (message);
}

void MidiPortManager::handleIncomingMessage (const juce::MidiMessage& message)
{
    const auto size = size_t (message.getRawDataSize());
    if (size > size_t (maxMessageBytes))
        return;

    const juce::ScopedLock lock (receiveLock);
    // The limit is 1048576 bytes: with 1048570 held, a message of 6 bytes still fits and one of 7
    // is dropped. A shorter one arriving later may still be kept.
    if (receivedBytes + size > receiveBufferLimitBytes)
        return;
    // All events get time 0, and MidiBuffer keeps events of equal time in the order they were
    // added, which preserves arrival order.
    receiveBuffer.addEvent (message, 0);
    receivedBytes += size;
}

void MidiPortManager::takeReceivedMessages (juce::MidiBuffer& destination)
{
    const juce::ScopedLock lock (receiveLock);
    if (receiveBuffer.isEmpty())
        return;

    // The length of -1 takes everything to the end. Events already in the destination stay.
    destination.addEvents (receiveBuffer, 0, -1, 0);
    receiveBuffer.clear();
    // Must be reset along with the buffer, or the count would creep up to the limit and new
    // messages would be refused.
    receivedBytes = 0;
}

bool MidiPortManager::getCurrentInputName (juce::String& name) const
{
    const juce::ScopedLock lock (portLock);
    // After a serial failure currentInput still holds the old entry until a close or a new open,
    // so the link is checked before the name is given out.
    if (midiInput == nullptr && ! isSerialLinkAlive())
        return false;
    name = currentInput.name;
    return true;
}

bool MidiPortManager::getCurrentOutputName (juce::String& name) const
{
    const juce::ScopedLock lock (portLock);
    if (midiOutput == nullptr && ! isSerialLinkAlive())
        return false;
    name = currentOutput.name;
    return true;
}

bool MidiPortManager::isInputPortPresent() const
{
    // Taken before getCurrentInputName takes portLock, to keep the lock order; the reverse could
    // deadlock with an open by name.
    const juce::ScopedLock listLock (inputListLock);
    juce::String name;
    return getCurrentInputName (name) && isListed (inputList, name);
}

bool MidiPortManager::isOutputPortPresent() const
{
    const juce::ScopedLock listLock (outputListLock);
    juce::String name;
    return getCurrentOutputName (name) && isListed (outputList, name);
}

void MidiPortManager::setBytePortOpener (BytePortOpener opener)
{
    const juce::ScopedLock lock (portLock);
    bytePortOpener = std::move (opener);
}

void MidiPortManager::setMidiPortOpener (MidiPortOpener opener)
{
    const juce::ScopedLock lock (portLock);
    midiPortOpener = std::move (opener);
}

// Tells a working link from a thread object left behind after its port failed. Callers hold
// portLock, so the pointer cannot be reset between the two tests.
bool MidiPortManager::isSerialLinkAlive() const
{
    return serialThread != nullptr && serialThread->isThreadRunning();
}

// Compares whole names, unlike the search for opening, where part of a name is enough: "COM1" is
// not found through an entry "COM10".
bool MidiPortManager::isListed (const juce::Array<PortEntry>& list, const juce::String& name)
{
    return std::any_of (list.begin(), list.end(), [&name] (const PortEntry& entry)
                        { return entry.name == name; });
}
