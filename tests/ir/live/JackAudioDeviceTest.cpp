// The program's JACK device type against a JACK server of the test's own on
// the dummy backend (two capture and two playback ports named "system").

#include "AudioThreadAllocations.h"
#include "JackClientWatch.h"
#include "JackDummyServer.h"
#include "platform/linux/JackAudioDeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <pthread.h>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int rate = 48000;
constexpr int period = 256;
constexpr const char* deviceClientName = "tavrin-test-device";
// Callbacks before the allocation watch starts: the callback's first calls
// may set up the thread.
constexpr int warmUpCallbacks = 4;

template <typename Condition>
bool waitFor (Condition condition, std::chrono::milliseconds timeout = 10s)
{
    for (const auto deadline = Clock::now() + timeout; ! condition(); std::this_thread::sleep_for (5ms))
        if (Clock::now() > deadline)
            return false;
    return true;
}

/** Writes a level of its own into each output channel and tells what the
    device told it; from its warm-up on it watches its thread's allocations,
    the device's own work between the calls included. */
class LevelWriter : public juce::AudioIODeviceCallback
{
public:
    static constexpr float levels[] { 0.25f, -0.5f };

    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++starts; }
    void audioDeviceStopped() override { ++stops; }
    void audioDeviceError (const juce::String&) override { ++errors; }

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        if (callbacks.load() == warmUpCallbacks)
        {
            watch.emplace();
            allocationsAtWarmUp = AudioThreadAllocations::count();
        }
        for (int channel = 0; channel < numOutputs; ++channel)
            std::fill (outputs[channel], outputs[channel] + numSamples, levels[channel % 2]);
        outputsSeen = numOutputs;
        samplesSeen = numSamples;
        ++callbacks;
    }

    std::uint64_t allocationsSinceWarmUp() const { return AudioThreadAllocations::count() - allocationsAtWarmUp; }

    std::atomic<int> starts { 0 }, stops { 0 }, errors { 0 }, callbacks { 0 };
    std::atomic<int> outputsSeen { 0 }, samplesSeen { 0 };

private:
    // Set on the audio thread, it marks that thread as watched until it ends.
    std::optional<AudioThreadAllocations::Watch> watch;
    std::atomic<std::uint64_t> allocationsAtWarmUp { 0 };
};

/** A client of the test's with one input port that keeps the last sample it
    received. Opened before the watch, so the watch does not count it. */
class PortListener
{
public:
    PortListener()
    {
        client = jack_client_open ("tavrin-test-listener", JackNoStartServer, nullptr);
        if (client == nullptr)
            return;
        port = jack_port_register (client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback (client, &PortListener::process, this);
        jack_activate (client);
    }

    ~PortListener()
    {
        if (client != nullptr)
            jack_client_close (client);
    }

    bool isOpen() const { return client != nullptr && port != nullptr; }
    jack_client_t* get() const { return client; }

    bool listenTo (const std::string& source) { return jack_connect (client, source.c_str(), jack_port_name (port)) == 0; }

    std::atomic<float> lastSample { 0.0f };

private:
    static int process (jack_nframes_t frames, void* self)
    {
        auto& listener = *static_cast<PortListener*> (self);
        const auto* samples = static_cast<const float*> (jack_port_get_buffer (listener.port, frames));
        listener.lastSample = samples[frames - 1];
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
};

class JackAudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! JackDummyServer::isInstalled())
            GTEST_SKIP() << "jackd is not installed (scripts/deps.sh installs it)";
        server = std::make_unique<JackDummyServer> (rate, period);
        ASSERT_TRUE (server->started());
        // The watch waits for the server to come up; the listener comes after.
        ASSERT_TRUE (JackClientWatch().isWatching()) << "the JACK server " << server->getName() << " did not come up";
        listener.emplace();
        ASSERT_TRUE (listener->isOpen());
        watch.emplace();
        ASSERT_TRUE (watch->isWatching());
    }

    /** The system's device, opened with both channels each way. */
    std::unique_ptr<juce::AudioIODevice> openSystemDevice()
    {
        type.scanForDevices();
        std::unique_ptr<juce::AudioIODevice> device (type.createDevice ("system", "system"));
        if (device != nullptr)
        {
            EXPECT_EQ (device->open (0b11, 0b11, rate, period), "");
        }
        return device;
    }

    /** Whether the device's port shows connected to the peer; the server
        shows a new connection from its next cycle on. */
    bool isConnected (const std::string& ownPort, const char* peer) const
    {
        return waitFor ([&]
                        {
                            const auto* port = jack_port_by_name (listener->get(), (deviceClientName + (":" + ownPort)).c_str());
                            return port != nullptr && jack_port_connected_to (port, peer) != 0; },
                        2s);
    }

    std::unique_ptr<JackDummyServer> server;
    std::optional<PortListener> listener;
    std::optional<JackClientWatch> watch;
    JackAudioDeviceType type { deviceClientName };
};
} // namespace

// The listing, the opening, the playing and a listing while the device plays
// all go through one client, which goes with the device.
TEST_F (JackAudioDeviceTest, ListsOpensAndPlaysThroughOneClientThatGoesWithTheDevice)
{
    type.scanForDevices();
    EXPECT_EQ (type.getDeviceNames (true), juce::StringArray ("system"));
    EXPECT_EQ (type.getDeviceNames (false), juce::StringArray ({ "system", "tavrin-test-listener" }));
    EXPECT_EQ (type.getDefaultDeviceIndex (false), 0) << "the sound card comes first";
    EXPECT_EQ (type.createDevice ("no such client", "no such client"), nullptr);

    auto device = openSystemDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    EXPECT_EQ (type.getIndexOfDevice (device.get(), false), 0);
    EXPECT_EQ (device->getInputChannelNames(), juce::StringArray ({ "capture_1", "capture_2" }));
    EXPECT_EQ (device->getOutputChannelNames(), juce::StringArray ({ "playback_1", "playback_2" }));
    EXPECT_EQ (device->getCurrentSampleRate(), rate);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), period);
    EXPECT_EQ (device->getActiveInputChannels(), juce::BigInteger (0b11));
    EXPECT_EQ (device->getActiveOutputChannels(), juce::BigInteger (0b11));
    for (const auto& [port, peer] : { std::pair { "out_1", "system:playback_1" }, { "out_2", "system:playback_2" }, { "in_1", "system:capture_1" }, { "in_2", "system:capture_2" } })
        EXPECT_TRUE (isConnected (port, peer)) << port << " is not connected to " << peer;

    LevelWriter writer;
    device->start (&writer);
    EXPECT_TRUE (device->isPlaying());
    EXPECT_EQ (writer.starts.load(), 1);
    ASSERT_TRUE (listener->listenTo (deviceClientName + std::string (":out_2")));
    ASSERT_TRUE (waitFor ([&]
                          { return writer.callbacks.load() > warmUpCallbacks + 20 && listener->lastSample.load() == LevelWriter::levels[1]; }))
        << "the second channel's level never reached its port";
    EXPECT_EQ (writer.outputsSeen.load(), 2);
    EXPECT_EQ (writer.samplesSeen.load(), period);
    EXPECT_EQ (writer.allocationsSinceWarmUp(), 0u) << "the audio thread allocated";

    type.scanForDevices();
    EXPECT_EQ (type.getDeviceNames (true), juce::StringArray ("system")) << "the device's own client is no device";

    device->stop();
    EXPECT_FALSE (device->isPlaying());
    EXPECT_EQ (writer.stops.load(), 1);
    const auto callbacksAfterStop = writer.callbacks.load();
    std::this_thread::sleep_for (50ms);
    EXPECT_EQ (writer.callbacks.load(), callbacksAfterStop) << "a stopped device called back";
    EXPECT_TRUE (waitFor ([&]
                          { return listener->lastSample.load() == 0.0f; }))
        << "a stopped device left its last output on the port";

    device.reset();
    EXPECT_TRUE (watch->waitUntilAllGone (Clock::now() + 5s)) << "the client stayed after the device went";
    const auto counts = watch->counts();
    EXPECT_EQ (counts.registered, 1);
    EXPECT_EQ (counts.mostAtOnce, 1);
}

// A device closed and opened again keeps its client and plays again.
TEST_F (JackAudioDeviceTest, ReopensOnItsOwnClient)
{
    LevelWriter writer;
    auto device = openSystemDevice();
    ASSERT_NE (device, nullptr);
    device->close();
    EXPECT_FALSE (device->isOpen());
    EXPECT_EQ (device->open (0b01, 0b10, rate, period), "");
    EXPECT_EQ (device->getActiveInputChannels(), juce::BigInteger (0b01));
    EXPECT_EQ (device->getActiveOutputChannels(), juce::BigInteger (0b10));
    EXPECT_TRUE (isConnected ("out_2", "system:playback_2"));
    EXPECT_EQ (jack_port_by_name (listener->get(), (deviceClientName + std::string (":out_1")).c_str()), nullptr) << "a channel closed kept its port";

    device->start (&writer);
    EXPECT_TRUE (waitFor ([&]
                          { return writer.callbacks.load() > 2; }));
    EXPECT_EQ (writer.outputsSeen.load(), 1);
    EXPECT_EQ (watch->counts().registered, 1);
}

// Signals that interrupt system calls (as the framework's Ctrl+C handler
// does) keep coming to the thread that opens and closes: every opening
// still succeeds.
TEST_F (JackAudioDeviceTest, OpensAndClosesWhileSignalsKeepComing)
{
    struct sigaction interrupting
    {
    };
    interrupting.sa_handler = [] (int) {};
    struct sigaction before
    {
    };
    ASSERT_EQ (sigaction (SIGUSR1, &interrupting, &before), 0);

    // Stops and joins the signaller however the rounds end, so a failed
    // assertion is reported instead of ending the run.
    struct Signaller
    {
        std::atomic<bool> done { false };
        std::thread thread;
        explicit Signaller (pthread_t target)
            : thread ([this, target]
                      {
                          while (! done.load())
                          {
                              pthread_kill (target, SIGUSR1);
                              std::this_thread::sleep_for (50us);
                          } })
        {
        }
        ~Signaller()
        {
            done = true;
            thread.join();
        }
    };
    {
        const Signaller signaller (pthread_self());
        for (int round = 0; round < 20; ++round)
        {
            SCOPED_TRACE (round);
            auto device = openSystemDevice();
            ASSERT_NE (device, nullptr);
            EXPECT_TRUE (device->isOpen());
            EXPECT_TRUE (isConnected ("out_1", "system:playback_1"));
        }
    }
    sigaction (SIGUSR1, &before, nullptr);
}

// The server going away under a playing device, quitting or killed, stops it
// and reports why; the device and the type go on answering without a server,
// and let go cleanly.
class JackServerGone : public JackAudioDeviceTest,
                       public ::testing::WithParamInterface<int>
{
};

TEST_P (JackServerGone, UnderAPlayingDeviceStopsItWithAnError)
{
    LevelWriter writer;
    auto device = openSystemDevice();
    ASSERT_NE (device, nullptr);
    device->start (&writer);
    ASSERT_TRUE (waitFor ([&]
                          { return writer.callbacks.load() > 2; }));

    listener.reset();
    watch.reset();
    server->stop (GetParam());
    ASSERT_TRUE (waitFor ([&]
                          { return writer.stops.load() == 1; }))
        << "the device went on as if it still played";
    EXPECT_EQ (writer.errors.load(), 1);
    EXPECT_FALSE (device->isOpen());
    EXPECT_FALSE (device->isPlaying());
    EXPECT_TRUE (device->getLastError().startsWith ("The JACK server has shut down")) << device->getLastError();
    EXPECT_EQ (device->open (0b11, 0b11, rate, period), "The JACK server is not running");
    EXPECT_EQ (device->getCurrentSampleRate(), 0.0);

    device.reset();
    type.scanForDevices();
    EXPECT_TRUE (type.getDeviceNames (false).isEmpty());
    EXPECT_EQ (type.createDevice ("system", "system"), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Signals, JackServerGone, ::testing::Values (SIGTERM, SIGKILL));
