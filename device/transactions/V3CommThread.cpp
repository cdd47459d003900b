#include "device/transactions/V3CommThread.h"

#include "base/ThreadCheck.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExBuilders.h"
#include "device/transactions/V3CabBanks.h"

#include <cmath>
#include <cstring>

namespace
{
// The preset data lists the preset's blocks in 4-byte cells from here to its
// end, each starting with the block id, least significant byte first.
constexpr int blockGridStart = 304;
constexpr int blockGridCellBytes = 4;

bool firstReply (const RequestHandle& request, juce::MidiMessage& reply)
{
    return request->getNumReplies() > 0 && request->getReply (reply, 0);
}

float floatFromBits (juce::uint32 bits)
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void copyPayload (const juce::MemoryBlock& payload, juce::uint8* destination, int capacity)
{
    std::memcpy (destination, payload.getData(), juce::jmin (payload.getSize(), static_cast<size_t> (capacity)));
}
} // namespace

V3CommThread::V3CommThread (const DeviceInfo& info, IOSource source)
    : juce::Thread ("V3CommThread"), ioSource (std::move (source)), deviceInfo (info)
{
    io = ioSource != nullptr ? ioSource() : nullptr;
    codec.setModel (deviceInfo.modelByte);
}

V3CommThread::~V3CommThread()
{
    // The job's waits are 1 ms each, so the stop takes effect at once.
    stopThread (-1);
}

bool V3CommThread::startJob (Mode newMode, int newArgument)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isThreadRunning())
        return false;

    mode = newMode;
    argument = newArgument;
    outcome = Outcome::none;
    startThread();
    return true;
}

juce::String V3CommThread::getStatusText() const
{
    if (! isThreadRunning())
        return {};

    const juce::ScopedLock sl (statusLock);
    return statusText;
}

void V3CommThread::setStatusText (const juce::String& text)
{
    const juce::ScopedLock sl (statusLock);
    statusText = text;
}

bool V3CommThread::getCabNames (juce::Array<CabName>& out, int first, int count) const
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isThreadRunning() || first < 0 || count < 0 || first > cabNames.size() - count)
        return false;

    for (int i = first; i < first + count; ++i)
        out.add (cabNames.getReference (i));
    return true;
}

bool V3CommThread::getPresetData (juce::uint8* presetOut, juce::uint8* blockOut, EffectParams& params, juce::uint16& number) const
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isThreadRunning())
        return false;

    std::memcpy (presetOut, presetData.get(), presetDataBytes);
    std::memcpy (blockOut, blockData.get(), blockDataBytes);
    params = cabBlockParameters;
    number = presetNumber;
    return true;
}

V3CommThread::Outcome V3CommThread::getOutcome() const
{
    return isThreadRunning() ? Outcome::none : outcome;
}

bool V3CommThread::setUploadImage (const juce::MemoryBlock& newImage)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isThreadRunning())
        return false;

    image = newImage;
    return true;
}

//==============================================================================
void V3CommThread::run()
{
    const tavrin::ScopedThreadRole role (tavrin::ThreadRole::v3Comm);
    io = ioSource != nullptr ? ioSource() : nullptr;
    if (io == nullptr)
    {
        outcome = Outcome::failed;
        return;
    }

    setStatusText ("Initializing...");

    bool done = false;
    switch (mode)
    {
        case Mode::cabNames:
            done = readCabNames();
            break;
        case Mode::uploadIR:
            done = uploadImage();
            break;
        case Mode::presetData:
            done = readPresetData();
            break;
    }

    outcome = threadShouldExit() ? Outcome::cancelled : (done ? Outcome::succeeded : Outcome::failed);
}

//==============================================================================
bool V3CommThread::readCabNames()
{
    cabNames.clearQuick();

    if (argument != allBanks)
        return readBank (argument);

    for (int bank = 0; bank < V3CabBanks::getNumBanks (deviceInfo.modelByte); ++bank)
        if (! readBank (bank))
            return false;
    return true;
}

// Every slot gets its entry at its own position, answered or not, so a slot
// that fails never moves the names after it; a slot's flag starts cleared.
bool V3CommThread::readBank (int bankIndex)
{
    const auto* bank = V3CabBanks::getBank (deviceInfo.modelByte, bankIndex);
    if (bank == nullptr)
        return true;

    for (int slot = 0; slot < bank->slots; ++slot)
    {
        if (threadShouldExit())
            return false;

        setStatusText ("Reading cabinet names (" + juce::String (bank->name) + ", slot " + juce::String (slot + 1) + ")...");

        juce::MidiMessage message;
        codec.requestCabName (message, V3CabBanks::addressOf (bankIndex, slot));
        auto request = queueRequest (message);

        CabName entry;
        juce::MidiMessage reply;
        const auto state = waitForReply (request);
        if (state == SysExRequest::State::complete && firstReply (request, reply))
            if (codec.parseCabNameReply (reply, entry.name, entry.value) != 0)
                entry = {};

        // A slot left without an answer because the job cannot go on, or
        // because the unit's port has gone (the I/O object then times every
        // request out unsent), is no read slot: its bank stays incomplete.
        if (state == SysExRequest::State::pending || (state == SysExRequest::State::timedOut && ! io->isConnected()))
            return false;
        cabNames.add (entry);
    }
    return true;
}

//==============================================================================
bool V3CommThread::uploadImage()
{
    if (image.getSize() != static_cast<size_t> (uploadImageBytes) || ! juce::isPositiveAndBelow (argument, uploadSlotLimit))
        return false;

    juce::MidiMessage message;
    codec.requestBeginUpload (message);
    if (! exchange (message))
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (image.getData());
    for (int offset = 0; offset < uploadImageBytes; offset += uploadBlockBytes)
    {
        codec.requestUploadBlock (message, bytes + offset);
        if (! exchange (message))
            return false;
    }

    codec.requestStoreIR (message, argument);
    return exchange (message);
}

//==============================================================================
// The chain stops at the first answer it cannot use: a preset whose number,
// data or cab block could not be read is a failed job, never a half-read
// preset taken for the current one.
bool V3CommThread::readPresetData()
{
    setStatusText ({});
    presetNumber = 0;
    std::memset (presetData.get(), 0, presetDataBytes);
    std::memset (blockData.get(), 0, blockDataBytes);
    cabBlockParameters = {};

    if (! readPresetNumber() || ! readPresetBlock())
        return false;

    if (! presetHoldsCabBlock())
        return true;

    return readCabBlockData() && readCabBlockParameters();
}

// The unit reports the number as a float; only a finite value that fits the
// 16-bit number is taken.
bool V3CommThread::readPresetNumber()
{
    juce::MidiMessage message;
    codec.requestPresetNumber (message);
    auto request = queueRequest (message);

    int block = 0, parameter = 0;
    juce::uint32 bits = 0;
    juce::MidiMessage reply;
    const bool answered = waitForReply (request) == SysExRequest::State::complete && firstReply (request, reply)
                          && codec.parseValueReply (reply, block, parameter, bits, nullptr) == 0;

    const auto number = std::trunc (floatFromBits (bits));
    if (! answered || ! std::isfinite (number) || number < 0.0f || number > 0xFFFF)
        return false;

    presetNumber = static_cast<juce::uint16> (number);
    return true;
}

bool V3CommThread::readPresetBlock()
{
    juce::MidiMessage message;
    codec.requestPresetData (message);
    juce::MemoryBlock payload;
    if (! exchange (message, &payload))
        return false;

    copyPayload (payload, presetData.get(), presetDataBytes);
    return true;
}

bool V3CommThread::presetHoldsCabBlock() const
{
    for (int offset = blockGridStart; offset + blockGridCellBytes <= presetDataBytes; offset += blockGridCellBytes)
        if ((presetData[offset] | (presetData[offset + 1] << 8)) == cabBlockId)
            return true;
    return false;
}

bool V3CommThread::readCabBlockData()
{
    juce::MidiMessage message;
    codec.requestBlockData (message, cabBlockId);
    juce::MemoryBlock payload;
    if (! exchange (message, &payload))
        return false;

    copyPayload (payload, blockData.get(), blockDataBytes);
    return true;
}

bool V3CommThread::readCabBlockParameters()
{
    if (threadShouldExit())
        return false;

    cabBlockParameters.blockId = cabBlockId;
    auto message = std::make_unique<SysExRequest> (requestTimeoutMs);
    buildGetAllParams (*message, cabBlockId, deviceInfo.modelByte);
    auto request = queueRequest (std::move (message));

    return waitForReply (request) == SysExRequest::State::complete && collectAllParamsReplies (*request.get(), cabBlockParameters);
}

//==============================================================================
RequestHandle V3CommThread::queueRequest (const juce::MidiMessage& message)
{
    auto request = std::make_unique<SysExRequest> (requestTimeoutMs);
    request->setMessage (message);
    return queueRequest (std::move (request));
}

RequestHandle V3CommThread::queueRequest (std::unique_ptr<SysExRequest> request)
{
    request->setOwnerFlags (0);
    RequestHandle handle;
    handle.send (io, std::move (request));
    return handle;
}

// complete or timedOut as the request ended; pending when there is no
// answer to wait for: the job is asked to stop, or the I/O thread is not
// running and the request still waits in its queue, where nothing would ever
// send it or let it time out.
SysExRequest::State V3CommThread::waitForReply (RequestHandle& request)
{
    TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::v3Comm);
    if (! request)
        return SysExRequest::State::pending;

    while (! threadShouldExit())
    {
        if (request.failIfStranded())
            return SysExRequest::State::pending;
        const auto state = request->getState();
        if (state != SysExRequest::State::pending)
            return state;
        wait (pollIntervalMs);
    }
    return SysExRequest::State::pending;
}

bool V3CommThread::exchange (const juce::MidiMessage& message, juce::MemoryBlock* payload)
{
    if (threadShouldExit())
        return false;

    auto request = queueRequest (message);
    juce::MidiMessage reply;
    if (waitForReply (request) != SysExRequest::State::complete || ! firstReply (request, reply))
        return false;
    return (payload != nullptr ? codec.parsePayloadReply (reply, *payload) : codec.decodeStatus (reply)) == 0;
}
