/*
 * Plays and records through a JACK client shared with the device type. Opening registers a port
 * per chosen channel, sets the callbacks, activates the client and only then connects the ports;
 * closing takes the callback away first and the ports last. A process cycle fetches the port
 * buffers and hands them to the current callback, or writes silence when there is none. The port
 * lists are filled before activation and, while the server runs, emptied after deactivation, which
 * lets process read them without a lock. The callback changes only through swapCallback, which
 * waits out a running cycle.
 */
#include "platform/linux/JackAudioDevice.h"

#include "base/ThreadCheck.h"

#include <algorithm>
#include <thread>

namespace
{
const juce::String jackTypeName ("JACK");
const juce::String noServerError ("The JACK server is not running");

/** The ports of the named client among the given full port names. */
juce::StringArray portsOfClient (const juce::StringArray& ports, const juce::String& clientName)
{
    juce::StringArray owned;
    for (const auto& port : ports)
        if (port.upToFirstOccurrenceOf (":", false, false) == clientName)
            owned.add (port);
    return owned;
}

// Cuts the client's part off: "system:capture_1" gives "capture_1". The order is kept, so a name's
// index is also its channel's index in peers.
juce::StringArray channelNames (const juce::StringArray& ports)
{
    juce::StringArray names;
    for (const auto& port : ports)
        names.add (port.fromFirstOccurrenceOf (":", false, false));
    return names;
}
} // namespace

// The peers are looked up once, here: channel numbers index these lists as long as the device
// lives, and ports that appear later do not join them. The listener is set last, when both lists
// are filled, as JACK's thread may report a shutdown from then on.
JackAudioDevice::JackAudioDevice (std::shared_ptr<JackClient> clientToUse, const juce::String& inName, const juce::String& outName)
    : juce::AudioIODevice (outName.isEmpty() ? inName : outName, jackTypeName),
      inputName (inName),
      outputName (outName),
      client (std::move (clientToUse))
{
    // The device's inputs take the signal the named client's outputs give.
    inputs.peers = portsOfClient (client->getAudioPorts (JackPortIsOutput), inputName);
    outputs.peers = portsOfClient (client->getAudioPorts (JackPortIsInput), outputName);
    client->setShutdownListener (this);
}

JackAudioDevice::~JackAudioDevice()
{
    // Cleared first: the server's going is not reported to a device half gone.
    client->setShutdownListener (nullptr);
    // Taken only after the listener is cleared: the shutdown thread holds the listener's lock when
    // it asks for controlLock, so the opposite order here could leave both threads waiting for
    // each other.
    const std::lock_guard lock (controlLock);
    closeLocked();
}

juce::StringArray JackAudioDevice::getOutputChannelNames()
{
    return channelNames (outputs.peers);
}

juce::StringArray JackAudioDevice::getInputChannelNames()
{
    return channelNames (inputs.peers);
}

juce::Array<double> JackAudioDevice::getAvailableSampleRates()
{
    if (client->isServerGone())
        return {};
    return { getCurrentSampleRate() };
}

juce::Array<int> JackAudioDevice::getAvailableBufferSizes()
{
    if (client->isServerGone())
        return {};
    return { getCurrentBufferSizeSamples() };
}

int JackAudioDevice::getDefaultBufferSize()
{
    return getCurrentBufferSizeSamples();
}

juce::String JackAudioDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int)
{
    // The server alone sets the rate and the buffer size.
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const std::lock_guard lock (controlLock);
    const JackClient::ScopedServerRequest request;
    // Opening again thus starts from an inactive client without ports of this device.
    closeLocked();
    lastError.clear();
    if (client->isServerGone())
        return lastError = noServerError;

    xruns.store (0);
    lastError = openPorts (inputs, inputChannels, "in_", JackPortIsInput);
    if (lastError.isEmpty())
        lastError = openPorts (outputs, outputChannels, "out_", JackPortIsOutput);
    auto* jack = client->get();
    if (lastError.isEmpty())
    {
        // Only an inactive client may set its callbacks.
        jack_set_process_callback (jack, &JackAudioDevice::processCallback, this);
        jack_set_xrun_callback (jack, &JackAudioDevice::xrunCallback, this);
        if (jack_activate (jack) != 0)
            lastError = "The JACK client could not be activated";
    }
    // Whichever step failed, the ports registered so far are given back here; openPorts leaves
    // that to its caller.
    if (lastError.isNotEmpty())
    {
        unregisterPorts (inputs);
        unregisterPorts (outputs);
        return lastError;
    }
    // JACK connects only the ports of an active client, so this has to follow the activation.
    // Until start sets a callback, the cycles put out silence.
    connectPorts (inputs, false);
    connectPorts (outputs, true);
    deviceIsOpen.store (true);
    return {};
}

// Registers a port for each chosen channel that has a peer; the returned error is empty on
// success. Bits past the last peer are ignored. With three peers and bits 0 and 2 set, the inputs
// become "in_1" and "in_3": active holds 0 and 2, while ports holds the two at indices 0 and 1.
juce::String JackAudioDevice::openPorts (PortSet& set, const juce::BigInteger& channels, const char* prefix, unsigned long direction)
{
    set.active.clear();
    set.ports.clear();
    for (int channel = 0; channel < set.peers.size(); ++channel)
    {
        if (! channels[channel])
            continue;
        const auto name = prefix + juce::String (channel + 1);
        auto* port = jack_port_register (client->get(), name.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, direction, 0);
        if (port == nullptr)
            return "The JACK port " + name + " could not be registered";
        set.active.setBit (channel);
        set.ports.push_back (port);
    }
    // Sized now, so that process only writes pointers and allocates nothing on the audio thread.
    set.buffers.assign (set.ports.size(), nullptr);
    return {};
}

// Walks the set bits upwards, the order in which openPorts added the ports, so index counts ports
// while channel picks the peer: with bits 0 and 2 set, ports[1] goes with peers[2]. JACK wants the
// source first: the peer for inputs, the own port for outputs.
void JackAudioDevice::connectPorts (const PortSet& set, bool toPeers)
{
    size_t index = 0;
    for (int channel = set.active.findNextSetBit (0); channel >= 0; channel = set.active.findNextSetBit (channel + 1))
    {
        const char* own = jack_port_name (set.ports[index++]);
        const char* peer = set.peers[channel].toRawUTF8();
        // A connection the server refuses leaves the channel open, for the
        // user to connect by hand.
        if (toPeers)
            jack_connect (client->get(), own, peer);
        else
            jack_connect (client->get(), peer, own);
    }
}

// The lists are emptied even when the server has gone and cannot be asked. No cycle may be
// running, since process reads them.
void JackAudioDevice::unregisterPorts (PortSet& set)
{
    if (! client->isServerGone())
        for (auto* port : set.ports)
            jack_port_unregister (client->get(), port);
    set.ports.clear();
    set.buffers.clear();
    set.active.clear();
}

void JackAudioDevice::close()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const std::lock_guard lock (controlLock);
    closeLocked();
}

// Expects the caller to hold controlLock. The callback is taken away while cycles may still run,
// deactivation then ends the cycles, and only after that may the ports and their lists go.
void JackAudioDevice::closeLocked()
{
    swapCallback (nullptr);
    // The exchange makes a second closing do nothing, and likewise one after jackServerGone, which
    // has cleared the flag already.
    if (! deviceIsOpen.exchange (false))
        return;
    auto* jack = client->get();
    const JackClient::ScopedServerRequest request;
    if (! client->isServerGone())
    {
        // The client stays for the next opening or listing: it must no longer
        // call this device.
        jack_deactivate (jack);
        jack_set_process_callback (jack, &JackAudioDevice::processCallback, nullptr);
        jack_set_xrun_callback (jack, &JackAudioDevice::xrunCallback, nullptr);
    }
    unregisterPorts (inputs);
    unregisterPorts (outputs);
}

bool JackAudioDevice::isOpen()
{
    return deviceIsOpen.load();
}

// The new callback is prepared before it is published, so its first block cannot come ahead of
// audioDeviceAboutToStart. Null acts as stop. controlLock is held meanwhile and is not recursive,
// so the callback must not call open, close, stop or getLastError from there.
void JackAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const std::lock_guard lock (controlLock);
    if (! deviceIsOpen.load() || newCallback == callback.load())
        return;
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);
    swapCallback (newCallback);
}

void JackAudioDevice::stop()
{
    const std::lock_guard lock (controlLock);
    swapCallback (nullptr);
}

// Expects the caller to hold controlLock. On return no cycle uses the old callback any more, and
// it has been told of the stop on the calling thread. Swapping in the same one does nothing.
void JackAudioDevice::swapCallback (juce::AudioIODeviceCallback* newCallback)
{
    auto* old = callback.exchange (newCallback);
    if (old == newCallback)
        return;
    // A cycle that read the old callback is over once it leaves process; one
    // that starts later reads the new one.
    while (inProcess.load())
        std::this_thread::yield();
    if (old != nullptr)
        old->audioDeviceStopped();
}

bool JackAudioDevice::isPlaying()
{
    return callback.load() != nullptr;
}

juce::String JackAudioDevice::getLastError()
{
    const std::lock_guard lock (controlLock);
    return lastError;
}

int JackAudioDevice::getCurrentBufferSizeSamples()
{
    return client->isServerGone() ? 0 : (int) jack_get_buffer_size (client->get());
}

double JackAudioDevice::getCurrentSampleRate()
{
    return client->isServerGone() ? 0.0 : (double) jack_get_sample_rate (client->get());
}

int JackAudioDevice::getCurrentBitDepth()
{
    // JACK's samples are 32-bit floats.
    return 32;
}

juce::BigInteger JackAudioDevice::getActiveOutputChannels() const
{
    return outputs.active;
}

juce::BigInteger JackAudioDevice::getActiveInputChannels() const
{
    return inputs.active;
}

int JackAudioDevice::getOutputLatencyInSamples()
{
    return latencyOf (outputs, JackPlaybackLatency);
}

int JackAudioDevice::getInputLatencyInSamples()
{
    return latencyOf (inputs, JackCaptureLatency);
}

// The largest of the ports' upper limits: ranges that end at 256 and 512 frames give 512. Without
// open ports it is 0.
int JackAudioDevice::latencyOf (const PortSet& set, jack_latency_callback_mode_t mode) const
{
    if (client->isServerGone())
        return 0;
    jack_nframes_t most = 0;
    for (auto* port : set.ports)
    {
        jack_latency_range_t range {};
        jack_port_get_latency_range (port, mode, &range);
        most = std::max (most, range.max);
    }
    return (int) most;
}

int JackAudioDevice::getXRunCount() const noexcept
{
    return xruns.load();
}

void JackAudioDevice::jackServerGone (const juce::String& reason)
{
    const std::lock_guard lock (controlLock);
    lastError = "The JACK server has shut down";
    if (reason.isNotEmpty())
        lastError << ": " << reason;
    // The callback hears of the error before swapCallback takes it away; afterwards there would be
    // nobody to tell.
    if (auto* current = callback.load())
        current->audioDeviceError (lastError);
    swapCallback (nullptr);
    // The ports went with the server; they are let go of at the next opening
    // or closing, without asking it.
    deviceIsOpen.store (false);
}

void JackAudioDevice::process (jack_nframes_t frames) noexcept
{
    // Raised before the callback is read: the other way round, swapCallback could find the flag
    // down while this cycle already held the old callback.
    inProcess.store (true);
    auto* current = callback.load();
    // Asked for anew in each cycle, as JACK does not promise the same buffers the next time.
    for (size_t i = 0; i < inputs.ports.size(); ++i)
        inputs.buffers[i] = static_cast<float*> (jack_port_get_buffer (inputs.ports[i], frames));
    for (size_t i = 0; i < outputs.ports.size(); ++i)
        outputs.buffers[i] = static_cast<float*> (jack_port_get_buffer (outputs.ports[i], frames));

    // The callback sees the opened channels packed together: bits 0 and 2 arrive as channels 0 and
    // 1. Without a callback the outputs are zeroed, since JACK does not clear them and old samples
    // could be heard.
    if (current != nullptr)
        current->audioDeviceIOCallbackWithContext (inputs.buffers.data(), (int) inputs.buffers.size(), outputs.buffers.data(), (int) outputs.buffers.size(), (int) frames, {});
    else
        for (auto* buffer : outputs.buffers)
            std::fill (buffer, buffer + frames, 0.0f);
    inProcess.store (false);
}

// device is null once closeLocked has detached the device from the shared client. Zero tells JACK
// that the cycle went well.
int JackAudioDevice::processCallback (jack_nframes_t frames, void* device)
{
    if (device != nullptr)
        static_cast<JackAudioDevice*> (device)->process (frames);
    return 0;
}

int JackAudioDevice::xrunCallback (void* device)
{
    if (device != nullptr)
        ++static_cast<JackAudioDevice*> (device)->xruns;
    return 0;
}
