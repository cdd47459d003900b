#pragma once

#include "platform/linux/JackClient.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** An audio device on a JACK server: one port of its own per channel opened
    ("in_1", "out_1" …), each connected to the matching port of the client it
    is named after (the system's sound card by default), at the server's
    sample rate and buffer size.

    Threads: created, opened, started, stopped and closed on the message
    thread; controlLock guards those steps and the error text. JACK calls
    process on its audio thread: no allocation, no blocking. It reads the
    callback through an atomic and marks the time it uses it, so that a
    caller replacing the callback waits for the cycle that may still hold the
    old one, and the audio thread never waits. When the server goes, JACK's
    shutdown thread stops the device under controlLock and reports the
    error to the callback. */
class JackAudioDevice : public juce::AudioIODevice,
                        private JackClient::ShutdownListener
{
public:
    /** inputName: the client whose outputs feed the device's inputs;
        outputName: the client whose inputs the device's outputs feed. */
    JackAudioDevice (std::shared_ptr<JackClient> client, const juce::String& inputName, const juce::String& outputName);
    ~JackAudioDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;

    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    int getXRunCount() const noexcept override;

    const juce::String inputName, outputName;

private:
    /** The device's own ports of one direction, with the ports they connect to. */
    struct PortSet
    {
        juce::StringArray peers;
        juce::BigInteger active;
        std::vector<jack_port_t*> ports;
        std::vector<float*> buffers;
    };

    juce::String openPorts (PortSet& set, const juce::BigInteger& channels, const char* prefix, unsigned long direction);
    void connectPorts (const PortSet& set, bool toPeers);
    void unregisterPorts (PortSet& set);
    void closeLocked();
    void swapCallback (juce::AudioIODeviceCallback* newCallback);
    int latencyOf (const PortSet& set, jack_latency_callback_mode_t mode) const;
    void jackServerGone (const juce::String& reason) override;

    void process (jack_nframes_t frames) noexcept;
    static int processCallback (jack_nframes_t frames, void* device);
    static int xrunCallback (void* device);

    const std::shared_ptr<JackClient> client;
    std::mutex controlLock;
    PortSet inputs, outputs;
    std::atomic<bool> deviceIsOpen { false };
    juce::String lastError;

    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<bool> inProcess { false };
    std::atomic<int> xruns { 0 };
};
