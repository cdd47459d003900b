#pragma once

#include "platform/linux/JackClient.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** The JACK device type: its devices are the server's clients that have
    audio ports, inputs from those with outputs and outputs to those with
    inputs, the system's sound card first when the server has one.

    It holds one client of the server at most: a listing opens a client only
    when no device has one, and keeps it for the device created next, which
    takes it over; a listing while a device lives goes through the device's
    client. The client closes with the device that holds it, or with the type.

    Message thread only. */
class JackAudioDeviceType : public juce::AudioIODeviceType
{
public:
    /** clientName: the name the program's client asks the server for. */
    explicit JackAudioDeviceType (const juce::String& clientName);

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    /** The client of the living device, else the one kept from the last
        listing, else a new one; null when no server runs. */
    std::shared_ptr<JackClient> currentClient();

    struct Listing
    {
        juce::StringArray names;
        int defaultIndex = 0;
    };
    static Listing listClients (const JackClient& client, unsigned long direction);

    const juce::String clientName;
    std::shared_ptr<JackClient> keptClient;
    std::weak_ptr<JackClient> deviceClient;
    Listing inputs, outputs;
};
