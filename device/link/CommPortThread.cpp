#include "device/link/CommPortThread.h"

#include <algorithm>

CommPortThread::CommPortThread (MidiPortManager& owner, const juce::String& name, BytePortOpener portOpener)
    : juce::Thread ("CommPortThread"),
      callback (&owner),
      portName (name),
      opener (std::move (portOpener))
{
}

CommPortThread::~CommPortThread()
{
    stopThread (stopWaitMs);
}

bool CommPortThread::openPort()
{
    jassert (! isThreadRunning());
    try
    {
        port = opener != nullptr ? opener (portName) : nullptr;
    }
    catch (const std::exception&)
    {
        port = nullptr;
    }
    return port != nullptr;
}

void CommPortThread::sendMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock lock (writeQueueLock);
    writeQueue.addEvent (message, 0);
}

void CommPortThread::run()
{
    if (port == nullptr)
        return;

    try
    {
        while (! threadShouldExit())
        {
            readWaitingBytes();
            if (! threadShouldExit() && ! writeQueuedMessages())
                break;
            sleep (loopSleepMs);
        }
    }
    catch (const std::exception&)
    {
        // The port failed or vanished: the link is lost, and the port manager
        // sees that this thread has ended.
    }
    port.reset();
}

void CommPortThread::readWaitingBytes()
{
    const size_t waiting = port->available();
    if (waiting == 0)
        return;

    const size_t got = port->read (readBuffer.data(), std::min (waiting, readBuffer.size()));
    for (size_t i = 0; i < got; ++i)
        if (framer.addByte (readBuffer[i]))
            callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (framer.frameData(), int (framer.frameSize())));
}

bool CommPortThread::writeQueuedMessages()
{
    // Messages queued while these are written wait for the next pass, and
    // the sender is never held up by a slow port.
    juce::MidiBuffer pending;
    {
        const juce::ScopedLock lock (writeQueueLock);
        pending.swapWith (writeQueue);
    }

    for (const auto event : pending)
    {
        if (port->write (event.data, size_t (event.numBytes)) != size_t (event.numBytes))
            return false;
        port->flush();
    }
    return true;
}
