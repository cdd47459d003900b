/*
 * Adapts JUCE's MIDI devices to the port types the manager holds. Each system() function returns
 * callables: the lister's give the devices, and the opener's turn an identifier into a wrapper
 * that owns the opened device. Destroying the wrapper closes the device.
 */
#include "device/link/MidiDevicePort.h"

namespace
{
class SystemMidiInput : public MidiInputPort
{
public:
    // JUCE opens an input stopped, and it delivers nothing until start(). The pointer is used at
    // once, so it must not be null.
    explicit SystemMidiInput (std::unique_ptr<juce::MidiInput> openInput) : input (std::move (openInput)) { input->start(); }
    ~SystemMidiInput() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class SystemMidiOutput : public MidiOutputPort
{
public:
    explicit SystemMidiOutput (std::unique_ptr<juce::MidiOutput> openOutput) : output (std::move (openOutput)) {}
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};
} // namespace

MidiPortOpener MidiPortOpener::system()
{
    return {
        [] (const juce::String& identifier, juce::MidiInputCallback& callback) -> std::unique_ptr<MidiInputPort>
        {
            auto input = juce::MidiInput::openDevice (identifier, &callback);
            // A failed open is passed on as null, since the wrapper's constructor would call
            // start() on it.
            return input != nullptr ? std::make_unique<SystemMidiInput> (std::move (input)) : nullptr;
        },
        [] (const juce::String& identifier) -> std::unique_ptr<MidiOutputPort>
        {
            auto output = juce::MidiOutput::openDevice (identifier);
            return output != nullptr ? std::make_unique<SystemMidiOutput> (std::move (output)) : nullptr;
        }
    };
}

MidiDeviceLister MidiDeviceLister::system()
{
    return { &juce::MidiInput::getAvailableDevices, &juce::MidiOutput::getAvailableDevices };
}
