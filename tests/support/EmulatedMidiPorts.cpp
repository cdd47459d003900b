/*
 * Presents an emulated unit as a MIDI input and output pair. The output hands raw message bytes to
 * the unit on the sender's thread; the input polls the unit on a thread of its own, reassembles
 * messages and calls the callback there. Both ports share ownership of the device object, so it
 * outlives them, and the atomic flags and counts in it are shared between threads.
 */
#include "tests/support/EmulatedMidiPorts.h"

#include "device/link/SerialFrameAssembler.h"

class EmulatedMidiPorts::Input : public MidiInputPort, private juce::Thread
{
public:
    Input (std::shared_ptr<EmulatedMidiPorts> ownerToUse, juce::MidiInputCallback& callbackToUse)
        : juce::Thread ("EmulatedMidiInput"), owner (std::move (ownerToUse)), callback (callbackToUse)
    {
        ++owner->inputsOpen;
        startThread();
    }

    ~Input() override
    {
        // The thread is stopped first because run() uses the framer and callback, and the framer
        // is destroyed right after this body. The count drops only afterwards, so a closed input
        // is counted as closed once its thread has been told to stop and waited for.
        stopThread (stopWaitMs);
        --owner->inputsOpen;
    }

private:
    static constexpr int pollMs = 1;
    static constexpr int stopWaitMs = 1000;

    void run() override
    {
        while (! threadShouldExit())
        {
            // The framer lives as long as the port, so a message split over several pieces, even
            // from different polls, is delivered when its last byte arrives.
            for (const auto& piece : owner->unit->takeDueBytes())
                for (const auto byte : piece)
                    if (framer.addByte (byte))
                        callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage (framer.frameData(), int (framer.frameSize())));
            wait (pollMs);
        }
    }

    std::shared_ptr<EmulatedMidiPorts> owner;
    juce::MidiInputCallback& callback;
    SerialFrameAssembler framer;
};

class EmulatedMidiPorts::Output : public MidiOutputPort
{
public:
    explicit Output (std::shared_ptr<EmulatedMidiPorts> ownerToUse) : owner (std::move (ownerToUse)) { ++owner->outputsOpen; }
    ~Output() override { --owner->outputsOpen; }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        owner->unit->receiveBytes (message.getRawData(), size_t (message.getRawDataSize()));
    }

private:
    std::shared_ptr<EmulatedMidiPorts> owner;
};

EmulatedMidiPorts::EmulatedMidiPorts (std::shared_ptr<VortanEmulator> unitToUse)
    : unit (std::move (unitToUse)), identifier ("emulated-midi-" + juce::String (unit->getModel()))
{
}

MidiPortOpener EmulatedMidiPorts::makeOpener()
{
    // The object must already be owned by a shared_ptr, or shared_from_this throws. The captured
    // pointer keeps it alive as long as the opener exists.
    const auto self = shared_from_this();
    return {
        [self] (const juce::String& id, juce::MidiInputCallback& callback) -> std::unique_ptr<MidiInputPort>
        {
            // The flags are read at each opening, so a refusal set after makeOpener still takes
            // effect.
            if (id != self->identifier || ! self->plugged || self->inputRefused)
                return nullptr;
            return std::make_unique<Input> (self, callback);
        },
        [self] (const juce::String& id) -> std::unique_ptr<MidiOutputPort>
        {
            if (id != self->identifier || ! self->plugged || self->outputRefused)
                return nullptr;
            return std::make_unique<Output> (self);
        }
    };
}

juce::MidiDeviceInfo EmulatedMidiPorts::getDeviceInfo() const
{
    return { unit->getProfile().portText, identifier };
}

MidiDeviceLister EmulatedMidiPorts::makeLister()
{
    const auto self = shared_from_this();
    const auto list = [self]
    { return self->listWhilePlugged(); };
    return { list, list };
}

juce::Array<juce::MidiDeviceInfo> EmulatedMidiPorts::listWhilePlugged() const
{
    if (! plugged)
        return {};
    return { getDeviceInfo() };
}

PortEntry EmulatedMidiPorts::makePortEntry() const
{
    return PortEntry::fromMidiDevice (getDeviceInfo());
}
