/*
 * Keeps the device link running from two sides: an I/O thread that sends queued requests and
 * matches replies, and a message-thread timer that refreshes the port lists. A request moves from
 * outgoingQueue to inFlightList and back to its requester when its busy flag clears, so its state
 * must be final before that. A time-out leaves a copy in staleRequest that holds back the next
 * send. connect must find both ports open before it starts the thread, and every stop runs through
 * stopThreadAndClearFlags, which hands back whatever is still held.
 */
#include "device/link/MidiProcessing.h"

#include "base/ThreadCheck.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/ReplyMatchers.h"
#include "device/protocol/SysExFrame.h"

#include <algorithm>

namespace
{
// Elapsed milliseconds between two counter readings, right across the wrap.
juce::uint32 elapsedSince (juce::uint32 then, juce::uint32 now) noexcept
{
    // Unsigned subtraction wraps along with the counter: from 4294967290 to 4 gives 10, not a
    // negative number.
    return now - then;
}

void addMidiEntries (juce::Array<PortEntry>& entries, const std::function<juce::Array<juce::MidiDeviceInfo>()>& listDevices)
{
    if (listDevices != nullptr)
        for (const auto& device : listDevices())
            entries.add (PortEntry::fromMidiDevice (device));
}
} // namespace

MidiProcessing::MidiProcessing()
    : juce::Thread ("MidiProcessing"), multiMsgTimer (this), midiDeviceLister (MidiDeviceLister::system())
{
    serialPortLister = []
    { return serial::listSerialPorts(); };
    startTimer (rescanTimerMs);
}

MidiProcessing::~MidiProcessing()
{
    // The timer goes first so that no tick can use the lists while they are torn down.
    // multiMsgTimer is the first member declared here and so the last destroyed, after the queue
    // and its lock; clearing its owner keeps its destructor from calling withdrawRequest on them.
    stopTimer();
    stopThreadAndClearFlags();
    multiMsgTimer.setOwner (nullptr);
}

//==============================================================================
bool MidiProcessing::sendRequest (SysExRequest* request)
{
    if (request == nullptr)
        return false;

    // The busy flag is set under the same lock as the push. Set after it, the flag could overwrite
    // the I/O thread's release and leave the request busy for good.
    const juce::ScopedLock queue (queueLock);
    request->setBusy (true);
    outgoingQueue.push_back (request);
    return true;
}

bool MidiProcessing::withdrawRequest (SysExRequest* request)
{
    const juce::ScopedLock queue (queueLock);
    const auto found = std::find (outgoingQueue.begin(), outgoingQueue.end(), request);
    // Not in the queue means on the wire, already retired or never sent; the caller tells these
    // apart by the busy flag.
    if (found == outgoingQueue.end())
        return false;

    outgoingQueue.erase (found);
    request->setBusy (false);
    return true;
}

void MidiProcessing::parkRequest (std::unique_ptr<SysExRequest> request)
{
    if (request == nullptr)
        return;

    const juce::ScopedLock parked (parkedLock);
    parkedRequests.push_back (std::move (request));
}

void MidiProcessing::deleteRetiredParkedRequests()
{
    const juce::ScopedLock parked (parkedLock);
    // The busy flag is the only sign of release, so a parked request survives pass after pass
    // until retireInFlight, sendNextQueued or a stop clears it.
    parkedRequests.erase (std::remove_if (parkedRequests.begin(), parkedRequests.end(), [] (const auto& request)
                                          { return ! request->isBusy(); }),
                          parkedRequests.end());
}

bool MidiProcessing::hasPendingRequests() const
{
    // sendNextQueued pops a request and sets requestOnWire under this same lock, so a request on
    // its way to the wire is not missed between the two tests.
    const juce::ScopedLock queue (queueLock);
    return ! outgoingQueue.empty() || requestOnWire.load();
}

int MidiProcessing::getNumParkedRequests() const
{
    const juce::ScopedLock parked (parkedLock);
    return static_cast<int> (parkedRequests.size());
}

bool MidiProcessing::isConnected() const
{
    const juce::ScopedLock flags (flagsLock);
    return inputOk && outputOk;
}

bool MidiProcessing::isInputOk() const
{
    const juce::ScopedLock flags (flagsLock);
    return inputOk;
}

bool MidiProcessing::isOutputOk() const
{
    const juce::ScopedLock flags (flagsLock);
    return outputOk;
}

void MidiProcessing::setInputOk (bool ok)
{
    const juce::ScopedLock flags (flagsLock);
    inputOk = ok;
}

void MidiProcessing::setOutputOk (bool ok)
{
    const juce::ScopedLock flags (flagsLock);
    outputOk = ok;
}

//==============================================================================
bool MidiProcessing::connect()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    juce::String inputName, outputName;
    const bool hasInput = portManager.getCurrentInputName (inputName);
    const bool hasOutput = portManager.getCurrentOutputName (outputName);

    const bool linked = hasInput && hasOutput;
    {
        const juce::ScopedLock flags (flagsLock);
        // checkPortsPresent reopens ports by these names; left empty after a failed link, they
        // turn reopening off.
        currentInputName = linked ? inputName : juce::String();
        currentOutputName = linked ? outputName : juce::String();
        inputOk = linked;
        outputOk = linked;
    }

    if (! linked)
    {
        // A link needs both directions: close the side that did open.
        if (hasInput)
            portManager.closeInput();
        if (hasOutput)
            portManager.closeOutput();
        return false;
    }

    // A stop that is still under way must end first: starting now would be
    // refused and the thread would then exit.
    if (isThreadRunning() && threadShouldExit())
        waitForThreadToExit (stopWaitMs);

    if (! isThreadRunning())
        startThread();
    // Comes after startThread because the tick is chosen by whether the thread runs.
    paceRescanTimer();
    return true;
}

bool MidiProcessing::disconnect()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The thread must end before the ports close, or a pass could send through a closing port or
    // reopen it in checkPortsPresent.
    stopThreadAndClearFlags();
    paceRescanTimer();
    const bool closedInput = portManager.closeInput();
    const bool closedOutput = portManager.closeOutput();
    return closedInput || closedOutput;
}

void MidiProcessing::stopIO()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Unlike disconnect, this leaves the ports open.
    stopThreadAndClearFlags();
    paceRescanTimer();
}

void MidiProcessing::stopThreadAndClearFlags()
{
    // The flags are cleared only after the thread has ended, since a last port check could
    // otherwise set them again.
    stopThread (stopWaitMs);
    setInputOk (false);
    setOutputOk (false);
    releaseHeldRequests();
}

void MidiProcessing::releaseHeldRequests()
{
    // Only with the thread stopped: from here on nothing touches these requests,
    // so their requesters get them back, failed, and may delete them.
    if (isThreadRunning())
        return;

    std::deque<SysExRequest*> held;
    {
        const juce::ScopedLock queue (queueLock);
        held.swap (outgoingQueue);
    }
    // The request on the wire goes in front, ahead of those that were still waiting.
    held.insert (held.begin(), inFlightList.begin(), inFlightList.end());
    inFlightList.clear();
    requestOnWire = false;
    staleRequest.reset();

    for (auto* request : held)
    {
        // A request that already has its replies keeps its result; the others count as timed out.
        // The state is set before the busy flag clears, because the requester may delete the
        // request from then on.
        if (request->getRawState() != SysExRequest::State::complete)
            request->setState (SysExRequest::State::timedOut);
        request->setBusy (false);
    }
    // Parked requests have just lost their busy flag too, and with the thread stopped no later
    // pass would delete them.
    deleteRetiredParkedRequests();
}

//==============================================================================
void MidiProcessing::run()
{
    // Marks this thread as the one that the checks in pumpIO and checkPortsPresent expect.
    const tavrin::ScopedThreadRole role (tavrin::ThreadRole::deviceIo);
    while (! threadShouldExit())
    {
        pumpIO();
        deleteRetiredParkedRequests();
        checkPortsPresent();
        // A wait, unlike a plain sleep, is cut short when stopThread signals the thread.
        wait (loopSleepMs);
    }
}

void MidiProcessing::pumpIO()
{
    TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::deviceIo);
    // The list holds at most one request, since sendNextQueued runs only when it is empty.
    SysExRequest* inFlight = inFlightList.size() == 1 ? inFlightList.front() : nullptr;

    juce::MidiBuffer received;
    portManager.takeReceivedMessages (received);

    // One clock reading serves the whole pass, so replies and time-outs are judged against the
    // same moment.
    const auto now = readClock();
    for (const auto metadata : received)
        offerReply (inFlight, metadata.getMessage(), now);

    if (inFlight != nullptr)
    {
        // A request that expects no reply is complete on the pass after it was sent.
        if (inFlight->getExpectedReplies() == 0)
            inFlight->setState (SysExRequest::State::complete);

        // Replies were offered above, so an answer that arrives in the same pass as the deadline
        // still wins over the time-out.
        if (inFlight->getRawState() == SysExRequest::State::complete || inFlight->checkTimeout (now))
            retireInFlight (inFlight, now);
    }

    // With staleSince at 1000 and a time-out of 500, the pause ends on the first pass at 1501 or
    // later.
    if (staleRequest != nullptr && elapsedSince (staleSince, now) > static_cast<juce::uint32> (staleRequest->getTimeout()))
        staleRequest.reset();

    if (inFlightList.empty() && staleRequest == nullptr)
        sendNextQueued();
}

void MidiProcessing::offerReply (SysExRequest* inFlight, const juce::MidiMessage& message, juce::uint32 now)
{
    if (message.getRawDataSize() == 0 || message.getRawData()[0] != sysExStartByte)
        return;

    // The late answer to a request that timed out ends the pause after it;
    // it answers nothing.
    if (staleRequest != nullptr)
    {
        // A match alone does not end the pause: addReply must also return true. Other messages are
        // dropped meanwhile, as nothing else can be on the wire.
        if (answers (*staleRequest, message) && staleRequest->addReply (message, now))
            staleRequest.reset();
        return;
    }

    if (inFlight != nullptr && answers (*inFlight, message))
        inFlight->addReply (message, now);
}

bool MidiProcessing::answers (SysExRequest& request, const juce::MidiMessage& message)
{
    juce::uint8 replyModel = 0;
    if (! getDeviceSysExModel (message, replyModel))
        return false; // not from a unit of this maker

    // A unit answers in its own model's frames; only WHO_AM_I is open to any model.
    const int requestModel = SysExView (request.getMessage()).modelByte();
    if (requestModel != whoAmIModelByte && requestModel != replyModel)
        return false;

    return isThirdGenerationModel (replyModel) ? matchV3Reply (&request, message)
                                               : replyState.matchLegacyReply (&request, message, replyModel);
}

void MidiProcessing::retireInFlight (SysExRequest* request, juce::uint32 now)
{
    // Everything that needs the request happens before its busy flag clears at the end; after that
    // the requester may delete it.
    inFlightList.pop_front();
    requestOnWire = false;

    if (request->getRawState() == SysExRequest::State::timedOut)
    {
        // A copy is needed because the original goes back to its requester now, while a late
        // answer may still come.
        staleRequest = std::make_unique<SysExRequest> (request->getMessage());
        staleRequest->setTimeout (request->getTimeout());
        // Only the missing replies are awaited: 3 expected and 1 received leaves 2. The lower
        // limit of 1 keeps the pause in place even when the difference is zero or less.
        staleRequest->setExpectedReplies (juce::jmax (1, request->getExpectedReplies() - request->getNumReplies()));
        staleSince = now;
    }

    request->setBusy (false);
}

void MidiProcessing::sendNextQueued()
{
    SysExRequest* next = nullptr;
    {
        const juce::ScopedLock queue (queueLock);
        if (outgoingQueue.empty())
            return;
        next = outgoingQueue.front();
        outgoingQueue.pop_front();
        // isOutputOk takes flagsLock while queueLock is held, so no code may take queueLock while
        // it holds flagsLock.
        requestOnWire = isOutputOk();
    }

    if (! requestOnWire)
    {
        // Without an output the request fails at once instead of waiting out its time-out. One
        // request fails per pass, so a long queue drains step by step.
        next->setState (SysExRequest::State::timedOut);
        next->setBusy (false);
        return;
    }

    // The send time and the list entry are in place before the message leaves, and queueLock is
    // already free, so requesters are not held up by a slow port.
    next->markSent (readClock());
    inFlightList.push_back (next);
    portManager.sendMessage (next->getMessage());
}

juce::uint32 MidiProcessing::readClock() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounter();
}

void MidiProcessing::setClock (Clock newClock)
{
    jassert (! isThreadRunning());
    clock = std::move (newClock);
}

void MidiProcessing::checkPortsPresent()
{
    TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::deviceIo);
    // Uses the system counter even when setClock has replaced the clock for requests and listing.
    const auto now = juce::Time::getMillisecondCounter();
    if (elapsedSince (portCheckTime, now) <= static_cast<juce::uint32> (portCheckIntervalMs))
        return;

    const bool inputPresent = portManager.isInputPortPresent();
    const bool outputPresent = portManager.isOutputPortPresent();

    juce::String inputName, outputName;
    {
        // The flags show the ports as found, before any reopening, so a lost port stays marked as
        // not ok until a later check sees it again. The names are copied so that reopening runs
        // without flagsLock.
        const juce::ScopedLock flags (flagsLock);
        inputOk = inputPresent;
        outputOk = outputPresent;
        inputName = currentInputName;
        outputName = currentOutputName;
    }

    if (inputName.isNotEmpty() && ! inputPresent)
    {
        portManager.closeInput();
        portManager.openInputByName (inputName);
    }

    if (outputName.isNotEmpty() && ! outputPresent)
    {
        portManager.closeOutput();
        portManager.openOutputByName (outputName);
    }

    // Read again after the work, so that time spent reopening ports does not count towards the
    // next interval.
    portCheckTime = juce::Time::getMillisecondCounter();
}

//==============================================================================
void MidiProcessing::enableSerialPortScan()
{
    if (serialScan)
        return;

    serialScan = true;
    // Makes the next tick list the ports whatever lastScanTime says, and the short tick brings it
    // within about 100 ms even if the timer was on its slow pace.
    scanDue = true;
    startTimer (rescanTimerMs);
}

void MidiProcessing::setSerialPortLister (SerialPortLister lister)
{
    serialPortLister = std::move (lister);
}

void MidiProcessing::setMidiDeviceLister (MidiDeviceLister lister)
{
    midiDeviceLister = std::move (lister);
}

void MidiProcessing::timerCallback()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Brings the timer back to the link's pace after enableSerialPortScan or the constructor set
    // the short tick.
    paceRescanTimer();
    const auto now = readClock();
    if (! scanDue && elapsedSince (lastScanTime, now) <= static_cast<juce::uint32> (rescanIntervalMs))
        return;

    scanDue = false;
    lastScanTime = now;
    rescanPorts (serialScan);
}

void MidiProcessing::paceRescanTimer()
{
    // Unlinked, nothing but the listing needs the tick: it then comes only as
    // often as a listing may run.
    const auto period = isThreadRunning() ? rescanTimerMs : rescanIntervalMs + rescanTimerMs;
    // startTimer begins the countdown anew, so it is called only for a real change between 100 and
    // 2100 ms.
    if (getTimerInterval() != period)
        startTimer (period);
}

void MidiProcessing::rescanPorts (bool withSerial)
{
    juce::Array<PortEntry> inputs, outputs;

    // MIDI entries come first, so a text that names a MIDI device and a
    // serial port alike opens the MIDI device.
    addMidiEntries (inputs, midiDeviceLister.listInputs);
    addMidiEntries (outputs, midiDeviceLister.listOutputs);

    if (withSerial && serialPortLister != nullptr)
    {
        for (const auto& port : serialPortLister())
        {
            const auto entry = PortEntry::fromSerialPort (port);
            // One serial port carries both directions, so the same entry goes into both lists.
            inputs.add (entry);
            outputs.add (entry);
        }
    }

    portManager.setInputPortList (inputs);
    portManager.setOutputPortList (outputs);
}
