#pragma once

#include "device/protocol/DeviceRecords.h"
#include "tests/support/VortanEmulatorV3.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/**
    An emulated Vortan unit for the device-side tests: it takes the bytes the
    program writes, frames them, answers each frame the way a unit of its model
    does, and queues the answer bytes for whatever transport carries them back
    (an in-memory port or the master side of a pseudo-terminal).

    What it answers is a table of function handlers (see VortanEmulator.cpp):
    to answer another function, add a row and a member that fills the answer
    with one frame or several. What a model reports is a table of model
    profiles. Faults are injected per
    frame: each plan names a function (or any), the occurrence it hits and what
    goes wrong; the capture's dumps and polls have faults of their own.

    Every request is checked as a unit would take it: capture names hold
    printable ASCII only (0x20 to 0x7E, then zero padding), and a capture is
    stored only in one of the unit's user cabs, by the slot code of its model;
    on the third generation slot code 0 is scratch pad 1, never a user cab. A
    request that breaks a rule fails the running test (see
    setFailsOnViolation).

    Thread-safe: the transport thread feeds and drains it while the test thread
    configures and inspects it; one lock guards everything.
*/
class VortanEmulator
{
public:
    struct ModelProfile
    {
        int model;
        int firmwareMajor;
        int firmwareMinor;
        SystemInfo systemInfo;
        /** What a port of such a unit calls itself; the connect flow searches for it. */
        const char* portText;
    };

    /** The models the emulator can be; ended by a row with model -1. */
    static const ModelProfile modelProfiles[];
    static const ModelProfile* findProfile (int model);

    enum class Fault
    {
        silence, ///< no answer at all
        errorStatus, ///< a STATUS_MSG with `statusCode` in place of the answer
        badChecksum, ///< the answer with a wrong checksum
        foreignMaker, ///< the answer framed with another maker's header
        wrongModel, ///< the answer framed with model byte `otherModel`
        lateReply, ///< the answer, `delayMs` later
        realTimeByte, ///< a MIDI clock byte in the middle of the answer
        splitFrame, ///< the answer in three pieces a few milliseconds apart
        overlongFrame, ///< an over-long SysEx before the answer
        pacedParts, ///< each frame of the answer `delayMs` after the one before
        vanish ///< the port disappears instead of answering
    };

    /** Matches any function. */
    static constexpr int anyFunction = -1;

    struct FaultPlan
    {
        Fault fault;
        int function = anyFunction;
        /** 1-based occurrence among the frames of that function. */
        int occurrence = 1;
        int statusCode = 5;
        int delayMs = 0;
        int otherModel = 7;
    };

    /** The largest frame the emulator accepts; longer input is dropped. */
    static constexpr size_t maxFrameBytes = 8192;
    /** Spacing of the pieces of a split answer, so they arrive in separate reads. */
    static constexpr int splitPieceGapMs = 5;

    explicit VortanEmulator (int model);
    ~VortanEmulator();

    int getModel() const noexcept { return profile.model; }
    const ModelProfile& getProfile() const noexcept { return profile; }

    void addFault (const FaultPlan& plan);
    /** The firmware major version the unit reports in place of its profile's. */
    void setFirmwareMajor (int major);
    /** The port goes away at once, as when the unit's cable is pulled. */
    void unplug();
    /** The clock that delayed answers fall due by; the system's millisecond
        counter unless set. A test that moves it itself decides when each
        delayed answer reaches the line. */
    void setClock (std::function<juce::uint32()> newClock);

    /** The names of the cab slots, from slot 0 on (older models). */
    void setCabNames (const juce::StringArray& names);
    /** The scratchpad names a single-slot CABNAME request reaches, from
        firstSlot on (older models). Until a test places them, they follow
        the unit's cab slots: its factory cabs, then its user cabs. */
    void setScratchpads (int firstSlot, const juce::StringArray& names);

    /** The current preset of an older unit, as its preset queries report it. */
    struct Preset
    {
        juce::String name;
        /** Reported as two septets, high then low. */
        int patchNumber = 0;
        int scene = 0;
        /** The GET_CONFIG item 766. */
        int displayOffset = 1;
        /** Block id and value of each grid position. */
        std::vector<std::pair<int, int>> grid;
        /** One state word per block, its block id in the top byte. */
        std::vector<juce::uint32> blockStates;
        /** What PARAM_DUMP reports and PARAM_SET changes. */
        std::vector<DeviceParamEntry> params;
    };
    void setPreset (const Preset& newPreset);
    Preset getPreset() const;

    /** The capture script: the capture-query command answers "not done" this
        many times, then done. With vanishAtPoll from 1 on, the unit goes away
        instead of answering that query, as when its cable is pulled while the
        program waits for the capture. */
    void setCaptureScript (int notDonePolls, int vanishAtPoll = -1);
    /** The words the cab dump (capture command 4) carries; 2048 by default. */
    void setCapturedCabWords (std::vector<juce::uint32> words);

    /** What a capture records: a fixed IR of rawDumpSamples samples (a
        decaying resonance), sent by the raw dump (capture command 5). */
    static constexpr int rawDumpSamples = 8192;
    static std::vector<float> fixedRecordedIR();
    void setRecordedSamples (std::vector<float> samples);
    std::vector<float> getRecordedSamples() const;

    /** A raw dump the line or the unit spoilt; each is a whole, well-framed
        answer, so only the dump's content tells it apart. */
    enum class DumpFault
    {
        none,
        shortByOneWord, ///< 8191 words, the start and end frames agreeing
        nanWord, ///< one word is a NaN, the check word agreeing
        wrongCheckWord ///< the end frame's check word is not the words' XOR
    };
    static constexpr int nanWordIndex = 100;
    void setRawDumpFault (DumpFault fault);

    /** The user cab slots the unit reports in its system information, in
        place of its profile's. */
    void setUserCabSlots (int count);
    int getUserCabSlots() const;

    /** The rule each request broke, in order. */
    std::vector<juce::String> getViolations() const;
    /** A test that sends bad requests on purpose turns this off and reads
        getViolations instead of failing. */
    void setFailsOnViolation (bool shouldFail);
    /** The name and slot of the last SET_IRCAP_NAME. */
    juce::String getCaptureName() const;
    int getCaptureSlot() const;

    /** What the capture commands did on the unit: the mode-and-method byte of
        the last command 7 (-1 before any), the test sweeps command 1 played,
        and the slot and name under which each command 3 stored the capture
        (those of the last SET_IRCAP_NAME). */
    struct CaptureLog
    {
        int modeAndMethod = -1;
        int testSweeps = 0;
        std::vector<std::pair<int, juce::String>> saved;
    };
    CaptureLog getCaptureLog() const;

    /** The third-generation personality (models 16 and 17); null for older models. */
    VortanEmulatorV3* v3() const noexcept { return thirdGeneration.get(); }

    /** Bytes the program wrote; complete frames are answered at once. */
    void receiveBytes (const uint8_t* data, size_t size);

    /** Answer bytes whose time has come, in order, as separate pieces. */
    std::vector<std::vector<uint8_t>> takeDueBytes();
    /** How long until the next answer bytes held back fall due (0 when they
        are due now), or -1 when nothing is held back. */
    int msUntilNextAnswer() const;

    bool hasVanished() const;

    /** Every frame received, in order. */
    std::vector<std::vector<uint8_t>> getReceivedFrames() const;
    int countReceivedFrames (int function) const;

    /** The IR image frames (start, data, end) received, back to back. */
    juce::MemoryBlock getUploadedImage() const;

private:
    using Frame = std::vector<uint8_t>;
    /** The frames that answer one request, in the order the unit sends them. */
    using Answer = std::vector<Frame>;
    /** Fills the answer to a request; false when the unit ignores it. */
    using Handler = bool (VortanEmulator::*) (const Frame& request, Answer& answer);

    struct HandlerEntry
    {
        int function;
        Handler handler;
    };
    static const HandlerEntry handlers[];

    void handleFrame (const Frame& frame);
    bool answerFrame (const Frame& frame, int function, Answer& answer);
    const FaultPlan* findFault (int function, int occurrence) const;
    void queue (Frame bytes, int delayMs);
    /** Queues the answer spoilt by the fault; a fault that alters a frame
        alters the first one. */
    void queueWithFault (Answer answer, int function, const FaultPlan& plan);
    int countReceivedFramesLocked (int function) const;
    int firstScratchpadSlotLocked() const;

    bool answerWhoAmI (const Frame& request, Answer& answer);
    bool answerVersion (const Frame& request, Answer& answer);
    bool answerSystemInfo (const Frame& request, Answer& answer);
    bool acceptImageFrame (const Frame& request, Answer& answer);
    bool answerCabNames (const Frame& request, Answer& answer);
    bool answerStatusOk (const Frame& request, Answer& answer);
    bool answerQueryStates (const Frame& request, Answer& answer);
    bool answerGrid (const Frame& request, Answer& answer);
    bool answerPatchNumber (const Frame& request, Answer& answer);
    bool answerParamDump (const Frame& request, Answer& answer);
    bool answerParamSet (const Frame& request, Answer& answer);
    bool answerPresetName (const Frame& request, Answer& answer);
    bool answerConfig (const Frame& request, Answer& answer);
    bool answerCaptureName (const Frame& request, Answer& answer);
    bool answerCaptureControl (const Frame& request, Answer& answer);
    void logCaptureCommand (int command, int argument);
    void checkRequest (const Frame& request, int function);
    void violation (const juce::String& rule);
    /** The user cab slot (from 0) a capture slot code names, or -1. */
    int userCabOfSlotCode (int code) const;
    std::vector<juce::uint32> rawDumpWords() const;

    Frame buildParamFrame (int function, const DeviceParamEntry& entry) const;
    void appendCabDump (Answer& answer) const;
    void appendRawDump (Answer& answer) const;

    Frame buildFrame (int function, const std::vector<uint8_t>& payload) const;
    Frame buildStatus (int function, int code) const;
    Frame buildOverlongFrame (int function) const;

    struct Pending
    {
        std::vector<uint8_t> bytes;
        juce::uint32 dueMs;
    };

    juce::uint32 readClock() const;

    const ModelProfile& profile;
    mutable juce::CriticalSection lock;
    std::function<juce::uint32()> clock;
    std::vector<FaultPlan> faults;
    std::vector<uint8_t> frameInProgress;
    bool collecting = false;
    std::vector<std::vector<uint8_t>> receivedFrames;
    std::vector<Pending> pending;
    juce::MemoryBlock uploadedImage;
    juce::StringArray cabNames { "Emulated Cab 1", "Emulated Cab 2", "Emulated Cab 3" };
    static constexpr int scratchpadsAfterCabSlots = -1;
    int firstScratchpadSlot = scratchpadsAfterCabSlots;
    juce::StringArray scratchpadNames { "Pad One", "Pad Two", "Pad Three", "Pad Four" };
    Preset preset;
    int captureNotDonePolls = 0;
    int capturePolls = 0;
    int vanishAtCapturePoll = -1;
    std::vector<float> recordedSamples;
    DumpFault rawDumpFault = DumpFault::none;
    int userCabSlots = 0;
    std::vector<juce::String> violations;
    bool failsOnViolation = true;
    std::vector<juce::uint32> capturedCabWords;
    juce::String captureName;
    int captureSlot = -1;
    CaptureLog captureLog;
    bool vanished = false;
    int firmwareMajor = 0;
    std::unique_ptr<VortanEmulatorV3> thirdGeneration;
};
