/*
 * Lists the clients of a JACK server as devices and creates a device for a chosen pair of them. A
 * scan fills the input and output listings, and names, indices and createDevice all work from the
 * last scan. The connection comes from currentClient, and createDevice hands it on, keeping only a
 * weak pointer so that the device decides how long it lives.
 */
#include "platform/linux/JackAudioDeviceType.h"

#include "base/ThreadCheck.h"
#include "platform/linux/JackAudioDevice.h"

namespace
{
juce::String clientOf (const juce::String& port)
{
    return port.upToFirstOccurrenceOf (":", false, false);
}
} // namespace

JackAudioDeviceType::JackAudioDeviceType (const juce::String& name)
    : juce::AudioIODeviceType ("JACK"),
      clientName (name)
{
    JackClient::quietenMessages();
}

void JackAudioDeviceType::scanForDevices()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    inputs = {};
    outputs = {};
    // Without a server both listings stay empty, as they were reset above.
    if (const auto client = currentClient())
    {
        // A device's inputs take what a client's outputs give.
        inputs = listClients (*client, JackPortIsOutput);
        outputs = listClients (*client, JackPortIsInput);
    }
}

// A client whose server has gone counts as none, so a scan after a restart of the server opens a
// new one.
std::shared_ptr<JackClient> JackAudioDeviceType::currentClient()
{
    auto client = deviceClient.lock();
    if (client != nullptr && ! client->isServerGone())
        return client;
    if (keptClient == nullptr || keptClient->isServerGone())
        keptClient = JackClient::open (clientName);
    return keptClient;
}

// Reduces ports to their clients, each named once in the server's order: "system:capture_1",
// "system:capture_2" and "synth:out" give "system" and "synth".
JackAudioDeviceType::Listing JackAudioDeviceType::listClients (const JackClient& client, unsigned long direction)
{
    Listing listing;
    // Asked of the client, as the server may have given another name than clientName; the
    // program's own ports must not be offered as a device.
    const auto ownName = client.getName();
    for (const auto& port : client.getAudioPorts (direction))
        if (clientOf (port) != ownName)
            listing.names.addIfNotAlreadyThere (clientOf (port));
    const auto physical = client.getAudioPorts (direction | JackPortIsPhysical);
    // The default is the client of the first hardware port. indexOf gives -1 for a name not
    // listed, which becomes 0.
    if (! physical.isEmpty())
        listing.defaultIndex = std::max (0, listing.names.indexOf (clientOf (physical[0])));
    return listing;
}

juce::StringArray JackAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputs.names : outputs.names;
}

int JackAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return forInput ? inputs.defaultIndex : outputs.defaultIndex;
}

int JackAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* jackDevice = dynamic_cast<JackAudioDevice*> (device))
        return asInput ? inputs.names.indexOf (jackDevice->inputName) : outputs.names.indexOf (jackDevice->outputName);
    return -1;
}

bool JackAudioDeviceType::hasSeparateInputsAndOutputs() const
{
    return true;
}

// One known name is enough, for a device with inputs or outputs alone. Null comes back when
// neither was in the last scan or no server runs; otherwise the caller owns the device.
juce::AudioIODevice* JackAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (! inputs.names.contains (inputDeviceName) && ! outputs.names.contains (outputDeviceName))
        return nullptr;
    auto client = currentClient();
    if (client == nullptr)
        return nullptr;
    // The device takes the client over: it closes when the device goes.
    if (client == keptClient)
        keptClient.reset();
    deviceClient = client;
    return new JackAudioDevice (std::move (client), inputDeviceName, outputDeviceName);
}
