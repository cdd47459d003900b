#include "tests/app/ConnectionRig.h"

#include "device/link/SerialBytePort.h"
#include "ir/core/IRSyxImage.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The device I/O is made once for the whole run and goes at its end.
struct DeviceIOInstance : testing::Environment
{
    void TearDown() override { MidiProcessing::deleteInstance(); }
};
[[maybe_unused]] auto* const deviceIOInstance = testing::AddGlobalTestEnvironment (new DeviceIOInstance);
} // namespace

EventLog::EventLog (TavrinCommunicator& c) : communicator (c)
{
    communicator.addListener (this);
}

EventLog::~EventLog()
{
    communicator.removeListener (this);
}

void EventLog::commEventOccurred (int code)
{
    events.push_back (code);
}

bool EventLog::saw (int code) const
{
    return std::find (events.begin(), events.end(), code) != events.end();
}

void QuitRecorder::systemRequestedQuit()
{
    if (window != nullptr && window->canQuit())
        quitAllowed = true;
}

ConnectionRig::ConnectionRig (std::function<void (ToolFactories&)> moreTools)
{
    const auto none = []
    { return juce::Array<juce::MidiDeviceInfo>(); };
    io.setMidiDeviceLister ({ none, none });
    ToolFactories tools;
    tools.capture = [this] (CaptureHost& host, const juce::Image&)
    {
        captureHost = &host;
        auto panel = std::make_unique<CaptureLabels>();
        labels = panel.get();
        return panel;
    };
    tools.browser = [this] (BrowserHost& host)
    {
        browserHost = &host;
        auto panel = std::make_unique<AuditionBrowser>();
        browser = panel.get();
        return panel;
    };
    tools.easySetup = [this] (ToolHost&)
    {
        auto panel = std::make_unique<EasySetupChoices>();
        easySetup = panel.get();
        return panel;
    };
    if (moreTools)
        moreTools (tools);
    window = std::make_unique<MainAppWindow> ("Tavrin 3", tools);
    events = std::make_unique<EventLog> (communicator());
    quitter.window = window.get();
}

ConnectionRig::~ConnectionRig()
{
    BoxAnswerer::closeAll();
    events.reset();
    window.reset();
    io.setMidiDeviceLister (MidiDeviceLister::system());
    // A unit kept in memory leaves its opener behind; the next test may use a real port.
    io.getPortManager().setBytePortOpener (&SerialBytePort::open);
}

bool ConnectionRig::portsClosed() const
{
    juce::String name;
    return ! io.getPortManager().getCurrentInputName (name) && ! io.getPortManager().getCurrentOutputName (name);
}

bool ConnectionRig::connectAndIdentify (int model)
{
    io.rescanPorts (true);
    content().selectDevice (model);
    return runMessagesUntil ([&]
                             { return events->saw (commEventQueryDeviceEnd) && communicator().getConnectedModel() == model; },
                             linkWaitMs);
}

bool ConnectionRig::waitUntilIdle()
{
    return runMessagesUntil ([&]
                             { return ! communicator().isBusy(); },
                             idleWaitMs);
}

bool ConnectionRig::waitUntilIdleAndDown()
{
    return runMessagesUntil ([&]
                             { return ! linkUp() && ! communicator().isBusy() && portsClosed(); },
                             linkWaitMs);
}

bool ConnectionRig::closeAndWaitForQuit (int timeoutMs)
{
    window->closeButtonPressed();
    return runMessagesUntil ([&]
                             { return quitter.quitAllowed; },
                             timeoutMs);
}

juce::MemoryBlock makeDeviceImage (TavrinCommunicator& communicator)
{
    DeviceInfo device;
    SystemInfo system;
    communicator.getDeviceInfo (device);
    communicator.getSystemInfo (system);
    IRDataBlock block;
    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, static_cast<juce::uint32> (i * 40503u));
    juce::MemoryBlock image;
    encodeIRBlockToSyx (block, LocationKind::scratchPad, 0, device, &system, image);
    return image;
}

bool inOrder (const std::vector<int>& events, std::initializer_list<int> expected)
{
    auto from = events.begin();
    for (const int code : expected)
    {
        from = std::find (from, events.end(), code);
        if (from == events.end())
            return false;
    }
    return true;
}
