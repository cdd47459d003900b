/*
 * Assembles the real window, program and engine for a test, with a device lister that reports no
 * MIDI devices of the machine, and offers bounded waits on the link, the transactions and the
 * quit. The tool factories keep raw pointers to the panels and hosts they see, so tests can look
 * inside panels owned elsewhere. Engine events flow into an EventLog, which the waits and tests
 * query. A wait runs the message loop until its condition holds or its time is up, and its result
 * tells which.
 */
#include "tests/app/ConnectionRig.h"

#include "ir/core/IRSyxImage.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

EventLog::EventLog (TavrinCommunicator& c) : communicator (c)
{
    communicator.addListener (this);
}

EventLog::~EventLog()
{
    communicator.removeListener (this);
}

void EventLog::commEventOccurred (CommEvent event)
{
    events.push_back (event);
}

bool EventLog::saw (int code) const
{
    return std::find (events.begin(), events.end(), code) != events.end();
}

void QuitRecorder::systemRequestedQuit()
{
    // The pointer stays null until the rig's constructor has built the program, and a quit request
    // before that does nothing.
    if (program != nullptr)
        program->requestQuit ([this]
                              { quitAllowed = true; });
}

ConnectionRig::ConnectionRig (std::function<void (ToolFactories&)> moreTools)
    : assembled (std::make_unique<AssembledProgram> (rigTools (moreTools), "Tavrin 3")),
      io (assembled->program.getDeviceIO()),
      window (&assembled->window)
{
    const auto none = []
    { return juce::Array<juce::MidiDeviceInfo>(); };
    io.setMidiDeviceLister ({ none, none });
    events = std::make_unique<EventLog> (communicator());
    quitter.program = &program();
    // The capture panel, made as its command first makes it, shows the link's state.
    program().getTools().makeTool (ToolKind::capture);
}

ToolFactories ConnectionRig::rigTools (const std::function<void (ToolFactories&)>& moreTools)
{
    ToolFactories tools;
    tools.capture = [this] (const CaptureParts&, CaptureHost& host, const juce::Image&)
    {
        captureHost = &host;
        auto panel = std::make_unique<CaptureLabels>();
        // Taken before ownership passes to the caller; the panel lives on the heap, so this
        // pointer and the label addresses given to the host survive the move.
        labels = panel.get();
        host.showLinkIn (&panel->device, &panel->status);
        return panel;
    };
    tools.browser = [this] (const SendingToolParts&, BrowserHost& host)
    {
        browserHost = &host;
        auto panel = std::make_unique<AuditionBrowser>();
        browser = panel.get();
        return panel;
    };
    tools.easySetup = [this] (const ToolBasics&)
    {
        auto panel = std::make_unique<EasySetupChoices>();
        easySetup = panel.get();
        return panel;
    };
    // Calling an empty std::function would throw. Running last lets a test replace one of the
    // rig's own factories as well as add others.
    if (moreTools)
        moreTools (tools);
    return tools;
}

ConnectionRig::~ConnectionRig()
{
    BoxAnswerer::closeAll();
    // The log's destructor unregisters from the communicator, which belongs to the assembled
    // program, so the log has to go first.
    events.reset();
    assembled.reset();
}

bool ConnectionRig::portsClosed() const
{
    juce::String name;
    return ! io.getPortManager().getCurrentInputName (name) && ! io.getPortManager().getCurrentOutputName (name);
}

bool ConnectionRig::connectAndIdentify (int model)
{
    connect (model);
    return waitUntilIdentified (model);
}

void ConnectionRig::connect (int model)
{
    io.rescanPorts (true);
    program().getConnection().selectDevice (model);
}

bool ConnectionRig::waitUntilIdentified (int model)
{
    // The log is not cleared here: an identification that ended earlier still satisfies the first
    // half, which leaves the model to decide.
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
    // Unsigned arithmetic wraps instead of overflowing, and the odd factor keeps the words
    // distinct: 0, 40503, 81006 and so on.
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
        // The search resumes at the last match: events 1, 5, 2 hold 1 then 2, but not 2 then 1. An
        // empty list of codes is in order.
        from = std::find (from, events.end(), code);
        if (from == events.end())
            return false;
    }
    return true;
}
