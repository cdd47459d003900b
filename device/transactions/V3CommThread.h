#pragma once

#include "base/IRGeometry.h"
#include "device/link/RequestHandle.h"
#include "device/protocol/DeviceRecords.h"
#include "device/protocol/ReplyCollectors.h"
#include "device/protocol/V3PacketCodec.h"

#include <functional>
#include <memory>

class MidiProcessing;

/**
    "V3CommThread": runs one job against a third-generation unit on a thread of
    its own, so that the message thread stays free while thousands of cab-name
    requests or a preset's chain of dependent requests go out one at a time
    through the device I/O object. Each request waits up to 3000 ms for its
    answer; every wait is the thread's own 1 ms wait, so a stop ends a job
    within a few milliseconds.

    Threads and locks:
    - The owner (the message thread) calls startJob, getStatusText, the result
      getters and the destructor. The job's body runs on "V3CommThread".
    - `statusLock` guards the status text. The results (names, preset data,
      block data, cab block parameters, preset number, outcome) have no lock:
      the job writes them, and the getters hand them over only while no job
      runs, so they are read only once the job that made them has ended.
    - Each request is held by a RequestHandle, so a stop that leaves one on
      the wire hands it to the I/O object, which deletes it once retired.
*/
class V3CommThread : public juce::Thread
{
public:
    enum class Mode
    {
        cabNames = 0,
        uploadIR = 1,
        presetData = 2
    };

    /** How the last job ended; read only while no job runs. */
    enum class Outcome
    {
        none,
        succeeded,
        failed,
        cancelled
    };

    /** Argument of a cab-name job that reads every bank. */
    static constexpr int allBanks = -1;
    static constexpr int requestTimeoutMs = 3000;
    static constexpr int pollIntervalMs = 1;
    /** The current preset's data as the unit sends it. */
    static constexpr int presetDataBytes = 640;
    /** The description of one effect block. */
    static constexpr int blockDataBytes = 80;
    /** An IR image in the unit's own form: its IR block, in eight blocks of
        1024 bytes. */
    static constexpr int uploadImageBytes = IRGeometry::blockBytes;
    static constexpr int uploadBlockBytes = 1024;
    static_assert (uploadImageBytes == 8 * uploadBlockBytes);
    /** Addresses from here on are no cab slot. */
    static constexpr int uploadSlotLimit = 6144;
    /** "Cab 1", the preset's first cab block. */
    static constexpr int cabBlockId = 62;

    struct CabName
    {
        juce::String name;
        /** The answer's value field: the name's flag. */
        juce::uint32 value = 0;
    };

    /** Where each job takes the device I/O object from. */
    using IOSource = std::function<MidiProcessing*()>;

    V3CommThread (const DeviceInfo& info, IOSource source);
    ~V3CommThread() override;

    /** False while a job runs; otherwise starts the job. argument: a bank
        index or allBanks for cab names, the target slot for an upload. */
    bool startJob (Mode mode, int argument);

    /** What the running job is doing; empty while none runs. */
    juce::String getStatusText() const;

    /** Appends names first to first + count - 1, and returns true, when no
        job runs and all of them were read. */
    bool getCabNames (juce::Array<CabName>& out, int first, int count) const;

    /** Copies presetDataBytes and blockDataBytes bytes, the cab block's
        parameters and the preset number when no job runs. */
    bool getPresetData (juce::uint8* presetData, juce::uint8* blockData, EffectParams& params, juce::uint16& number) const;

    Outcome getOutcome() const;

    /** The image an upload job sends; refused while a job runs. */
    bool setUploadImage (const juce::MemoryBlock& image);

private:
    void run() override;

    bool readCabNames();
    bool readBank (int bankIndex);
    bool uploadImage();
    bool readPresetData();
    bool readPresetNumber();
    bool readPresetBlock();
    bool presetHoldsCabBlock() const;
    bool readCabBlockData();
    bool readCabBlockParameters();

    RequestHandle queueRequest (const juce::MidiMessage& message);
    RequestHandle queueRequest (std::unique_ptr<SysExRequest> request);
    SysExRequest::State waitForReply (RequestHandle& request);
    /** Sends the packet and waits: true when it was answered with status 0. */
    bool exchange (const juce::MidiMessage& message, juce::MemoryBlock* payload = nullptr);
    void setStatusText (const juce::String& text);

    IOSource ioSource;
    MidiProcessing* io = nullptr;
    V3PacketCodec codec;
    Mode mode = Mode::cabNames;
    int argument = 0;
    const DeviceInfo deviceInfo;

    juce::HeapBlock<juce::uint8> presetData { presetDataBytes, true };
    juce::MemoryBlock image;
    juce::Array<CabName> cabNames;
    juce::HeapBlock<juce::uint8> blockData { blockDataBytes, true };
    EffectParams cabBlockParameters;
    juce::uint16 presetNumber = 0;
    Outcome outcome = Outcome::none;

    mutable juce::CriticalSection statusLock;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE (V3CommThread)
};
