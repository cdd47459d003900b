/*
 * Plays the unit's end of the SysEx conversation in memory. Bytes given to receiveBytes are cut
 * into frames, checked, answered through VortanEmulatorV3 or the handler table, and queued with a
 * due time; takeDueBytes hands them back once the clock has reached it. On the way out, a planned
 * fault may spoil, delay, replace or drop an answer. The setters script what the unit knows and
 * how it misbehaves, and the getters tell a test what arrived. All of this state sits behind one
 * lock: the entry points take it, and the handlers and helpers rely on it being held.
 */
#include "tests/support/VortanEmulator.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Frames the program's serial framing would cut at this length; the
// over-long fault frame is built so that its cut form would look like an
// error status, which only a framing that delivers cut frames accepts.
constexpr size_t programFrameLimit = 4096;
// Has to stay above programFrameLimit: buildOverlongFrame lays out the cut form first and then
// grows the frame to this length behind it.
constexpr size_t overlongFrameBytes = 5000;
// A MIDI real-time byte, which the standard allows even between the bytes of a SysEx message.
constexpr uint8_t midiClockByte = 0xF8;
// As long as the maker id it overwrites, so the model, function and checksum bytes keep their
// places.
constexpr uint8_t otherMakerId[3] = { 0x00, 0x20, 0x33 };
constexpr int versionTrailingFields = 4; // four 1-septet fields the program does not read
constexpr int splitPieces = 3;
// Not 0, the code with which the emulator acknowledges a request.
constexpr uint8_t overlongStatusCode = 5;
// The slot that asks CABNAME for every name, and the name field's size.
constexpr juce::uint32 allCabNames = 0x3FFF;
constexpr size_t cabNameBytes = 32;
// A preset name field, and the words of the unit's IR dumps.
constexpr size_t presetNameBytes = 32;
constexpr int cabDumpWords = 2048;
// Five septets carry 35 bits, the fewest that hold a 32-bit word; four would stop at 28.
constexpr int wordSeptets = 5;
// The capture-query status while the capture is still running.
constexpr uint8_t captureNotDoneCode = 1;
// Where SET_IRCAP_NAME carries its slot code and its name.
constexpr int captureSlotOffset = 6;
// The slot code takes the two septets at 6 and 7, so the name begins right behind it.
constexpr int captureNameOffset = 8;
// The third generation's user cabs: banks of 1024 slots, the floor unit's
// second bank from 0xC00.
constexpr int floorUnitModel = 16;
constexpr int slotsPerBank = 1024;
constexpr int firstBankCode = 0x800;
// The first bank's 1024 codes run from 0x800 to 0xBFF, so the two banks touch without a gap.
constexpr int secondBankCode = 0xC00;
constexpr juce::uint32 quietNaNBits = 0x7FC00000;

// Words of one dump DATA frame: 32 on older units, 256 on the third generation.
int dumpWordsPerFrame (int model)
{
    return isThirdGenerationModel (model) ? 256 : 32;
}

// Copies the bits instead of converting the number: 1.0f becomes 0x3F800000, not 1. The copy goes
// through memcpy because reading a float through an integer pointer is undefined behaviour.
juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Packs each value into its given number of septets, one field straight after the other. A field
// of 2 holds up to 16383. The block is never sized here, so the result is as long as writeSeptets
// has made it.
std::vector<uint8_t> septets (std::initializer_list<std::pair<juce::uint32, int>> fields)
{
    juce::MemoryBlock block;
    int offset = 0;
    for (const auto& [value, count] : fields)
    {
        writeSeptets (block, offset, value, count);
        offset += count;
    }
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

// Repeatable test words that all differ, so a lost, repeated or swapped stretch of a dump shows up
// in a comparison. Counting from i + 1 keeps the first word from being the bare seed: with
// 0x5A5A5A5A it is 0x9E3779B1 ^ 0x5A5A5A5A = 0xC46D23EB.
std::vector<juce::uint32> patternWords (int count, juce::uint32 seed)
{
    std::vector<juce::uint32> words (static_cast<size_t> (count));
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<juce::uint32> ((i + 1) * 2654435761u) ^ seed;
    return words;
}

// The checksum sits just before the end byte and covers all that precedes it. Call this after the
// last change to a frame, which must already have room for both closing bytes.
void writeChecksum (std::vector<uint8_t>& frame)
{
    frame[frame.size() - 2] = sysExChecksum (frame.data(), static_cast<int> (frame.size() - 2));
}
} // namespace

// The row with model -1 ends the table. findProfile knows no row count and stops only there, so
// new models go above it.
const VortanEmulator::ModelProfile VortanEmulator::modelProfiles[] = {
    { 3, 21, 2, { 1, 0, 512, 0 }, "VORTAN II MIDI" },
    { 6, 22, 1, { 1, 0, 1024, 0 }, "VORTAN II MIDI" },
    { 7, 22, 1, { 1, 0, 1024, 0 }, "VORTAN II MIDI" },
    { 8, 10, 0, { 1, 0, 512, 0 }, "Floorion MIDI" },
    { 16, 30, 3, { 1, 1024, 2048, 0 }, "Vortan III" },
    { 17, 30, 3, { 1, 512, 1024, 0 }, "Compacta" },
    { -1, 0, 0, {}, "" },
};

// The three CABIR functions share one handler, which reads from the request which of them it is
// acknowledging. The row with -1 and a null handler must stay last, since the search in
// answerFrame has no other end.
const VortanEmulator::HandlerEntry VortanEmulator::handlers[] = {
    { SYSEX_WHO_AM_I, &VortanEmulator::answerWhoAmI },
    { SYSEX_QUERY_VERSION, &VortanEmulator::answerVersion },
    { SYSEX_GET_SYSINFO, &VortanEmulator::answerSystemInfo },
    { SYSEX_CABNAME, &VortanEmulator::answerCabNames },
    { SYSEX_MUTE, &VortanEmulator::answerStatusOk },
    { SYSEX_EDITOR_DISCONNECT, &VortanEmulator::answerStatusOk },
    { SYSEX_QUERY_STATES, &VortanEmulator::answerQueryStates },
    { SYSEX_GET_GRID, &VortanEmulator::answerGrid },
    { SYSEX_PATCHNUM, &VortanEmulator::answerPatchNumber },
    { SYSEX_PARAM_DUMP, &VortanEmulator::answerParamDump },
    { SYSEX_PARAM_SET, &VortanEmulator::answerParamSet },
    { SYSEX_QUERY_NAME, &VortanEmulator::answerPresetName },
    { SYSEX_GET_CONFIG, &VortanEmulator::answerConfig },
    { SYSEX_SET_IRCAP_NAME, &VortanEmulator::answerCaptureName },
    { SYSEX_CONTROL_IRCAP, &VortanEmulator::answerCaptureControl },
    { SYSEX_CABIR_START, &VortanEmulator::acceptImageFrame },
    { SYSEX_CABIR_DATA, &VortanEmulator::acceptImageFrame },
    { SYSEX_CABIR_END, &VortanEmulator::acceptImageFrame },
    { -1, nullptr },
};

const VortanEmulator::ModelProfile* VortanEmulator::findProfile (int model)
{
    for (const auto* row = modelProfiles; row->model != -1; ++row)
        if (row->model == model)
            return row;
    return nullptr;
}

// The model must have a row in modelProfiles, because the profile found is dereferenced at once.
// User-cab count and firmware major are copied out of it so that their setters can change them
// while the table stays constant. Members initialise in the order of their declaration, so profile
// has to be declared before those that read it.
VortanEmulator::VortanEmulator (int model)
    : profile (*findProfile (model)),
      recordedSamples (fixedRecordedIR()),
      userCabSlots (profile.systemInfo.userCabSlots),
      capturedCabWords (patternWords (cabDumpWords, 0x5A5A5A5A)),
      firmwareMajor (profile.firmwareMajor)
{
    // Stays null for older models, which is how answerFrame knows to go straight to the table.
    if (isThirdGenerationModel (model))
        thirdGeneration = std::make_unique<VortanEmulatorV3> (model);
}

VortanEmulator::~VortanEmulator() = default;

// Plans are kept after they have fired. Where two match the same request, the one added first
// wins.
void VortanEmulator::addFault (const FaultPlan& plan)
{
    const juce::ScopedLock sl (lock);
    faults.push_back (plan);
}

// The clock is called with the lock held. Answers already queued keep the due times the old clock
// gave them, so set it before the first request.
void VortanEmulator::setClock (std::function<juce::uint32()> newClock)
{
    const juce::ScopedLock sl (lock);
    clock = std::move (newClock);
}

// With a clock of its own a test can move time forward without sleeping; otherwise the system's
// millisecond counter applies.
juce::uint32 VortanEmulator::readClock() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounter();
}

void VortanEmulator::setCabNames (const juce::StringArray& names)
{
    const juce::ScopedLock sl (lock);
    cabNames = names;
}

void VortanEmulator::setScratchpads (int firstSlot, const juce::StringArray& names)
{
    const juce::ScopedLock sl (lock);
    firstScratchpadSlot = firstSlot;
    scratchpadNames = names;
}

void VortanEmulator::setPreset (const Preset& newPreset)
{
    const juce::ScopedLock sl (lock);
    preset = newPreset;
}

VortanEmulator::Preset VortanEmulator::getPreset() const
{
    const juce::ScopedLock sl (lock);
    return preset;
}

// Polls are counted afresh from this call. With notDonePolls 2 and vanishAtPoll 4, queries 1 and 2
// report "not done", query 3 reports done and query 4 takes the port away. A vanishAtPoll of 0
// never comes true, as the count is already 1 at the first comparison.
void VortanEmulator::setCaptureScript (int notDonePolls, int vanishAtPoll)
{
    const juce::ScopedLock sl (lock);
    captureNotDonePolls = notDonePolls;
    vanishAtCapturePoll = vanishAtPoll;
    capturePolls = 0;
}

std::vector<float> VortanEmulator::fixedRecordedIR()
{
    // A resonance at 1.5 kHz dying away over a few milliseconds, behind a
    // short rise, as a close-miked speaker's response roughly looks.
    constexpr double sampleRate = 48000.0, resonanceHz = 1500.0, decaySamples = 600.0, riseSamples = 8.0;
    std::vector<float> samples ((size_t) rawDumpSamples);
    for (size_t n = 0; n < samples.size(); ++n)
    {
        const auto t = (double) n;
        const auto rise = std::min (1.0, (t + 1.0) / riseSamples);
        // One cycle lasts 48000 / 1500 = 32 samples. Sample 0 is 0.9 * 1/8 = 0.1125, the rise is
        // complete from sample 7 on, and after 600 samples (12.5 ms) the envelope has fallen to
        // 1/e. The factor 0.9 keeps every sample within full scale.
        samples[n] = (float) (0.9 * rise * std::exp (-t / decaySamples) * std::cos (juce::MathConstants<double>::twoPi * resonanceHz * t / sampleRate));
    }
    return samples;
}

void VortanEmulator::setRecordedSamples (std::vector<float> samples)
{
    const juce::ScopedLock sl (lock);
    recordedSamples = std::move (samples);
}

std::vector<float> VortanEmulator::getRecordedSamples() const
{
    const juce::ScopedLock sl (lock);
    return recordedSamples;
}

// Stays in force for each later raw dump until it is set again, and works apart from the fault
// plans, which act on whole answers.
void VortanEmulator::setRawDumpFault (DumpFault fault)
{
    const juce::ScopedLock sl (lock);
    rawDumpFault = fault;
}

// The system info answer, the start of the scratch pads and the check of capture slot codes all
// read this count, so they move together.
void VortanEmulator::setUserCabSlots (int count)
{
    const juce::ScopedLock sl (lock);
    userCabSlots = count;
}

int VortanEmulator::getUserCabSlots() const
{
    const juce::ScopedLock sl (lock);
    return userCabSlots;
}

// Returns a copy made under the lock, so a test can go through it while another thread is still
// feeding the emulator.
std::vector<juce::String> VortanEmulator::getViolations() const
{
    const juce::ScopedLock sl (lock);
    return violations;
}

// Switched off, violations are still recorded for getViolations but no longer fail the running
// test, which suits a test that provokes one on purpose.
void VortanEmulator::setFailsOnViolation (bool shouldFail)
{
    const juce::ScopedLock sl (lock);
    failsOnViolation = shouldFail;
}

void VortanEmulator::setCapturedCabWords (std::vector<juce::uint32> words)
{
    const juce::ScopedLock sl (lock);
    capturedCabWords = std::move (words);
}

juce::String VortanEmulator::getCaptureName() const
{
    const juce::ScopedLock sl (lock);
    return captureName;
}

int VortanEmulator::getCaptureSlot() const
{
    const juce::ScopedLock sl (lock);
    return captureSlot;
}

VortanEmulator::CaptureLog VortanEmulator::getCaptureLog() const
{
    const juce::ScopedLock sl (lock);
    return captureLog;
}

void VortanEmulator::setFirmwareMajor (int major)
{
    const juce::ScopedLock sl (lock);
    firmwareMajor = major;
}

// From here on receiveBytes ignores its input. Answers already queued stay in pending, whereas the
// vanish fault and the capture script clear them.
void VortanEmulator::unplug()
{
    const juce::ScopedLock sl (lock);
    vanished = true;
}

bool VortanEmulator::hasVanished() const
{
    const juce::ScopedLock sl (lock);
    return vanished;
}

std::vector<std::vector<uint8_t>> VortanEmulator::getReceivedFrames() const
{
    const juce::ScopedLock sl (lock);
    return receivedFrames;
}

int VortanEmulator::countReceivedFrames (int function) const
{
    const juce::ScopedLock sl (lock);
    return countReceivedFramesLocked (function);
}

juce::MemoryBlock VortanEmulator::getUploadedImage() const
{
    const juce::ScopedLock sl (lock);
    return uploadedImage;
}

//==============================================================================
void VortanEmulator::receiveBytes (const uint8_t* data, size_t size)
{
    const juce::ScopedLock sl (lock);
    if (vanished)
        return;

    // The frame so far is kept in members, so a frame may arrive in pieces over several calls, and
    // one call may bring several frames.
    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = data[i];
        // A start byte begins a new frame even in the middle of another, whose bytes are dropped.
        if (byte == sysExStartByte)
        {
            frameInProgress.clear();
            collecting = true;
        }
        if (! collecting)
            continue;

        // The size is checked before the byte is stored, so the buffer never grows past
        // maxFrameBytes. A frame that is too long is dropped whole, and its remaining bytes are
        // skipped until the next start byte.
        if (frameInProgress.size() == maxFrameBytes)
        {
            collecting = false;
            continue;
        }
        frameInProgress.push_back (byte);

        if (byte == sysExEndByte)
        {
            collecting = false;
            handleFrame (frameInProgress);
        }
    }
}

std::vector<std::vector<uint8_t>> VortanEmulator::takeDueBytes()
{
    const juce::ScopedLock sl (lock);
    // Read once, so every piece in this pass is judged against the same moment.
    const auto now = readClock();
    std::vector<std::vector<uint8_t>> due;

    // Pieces leave in the order they were queued: a late piece holds back the
    // ones behind it, as on a real line.
    auto next = pending.begin();
    // The signed difference keeps working when the 32-bit counter wraps: with dueMs 0xFFFFFFFB and
    // now 5 it is 10, so the piece is due, where a plain comparison would hold it back for weeks.
    while (next != pending.end() && static_cast<juce::int32> (now - next->dueMs) >= 0)
        due.push_back (std::move ((next++)->bytes));
    pending.erase (pending.begin(), next);
    return due;
}

// Gives -1 for an empty queue and 0 for an overdue piece. Only the front counts, since a later
// piece cannot leave before it even if its own time has come.
int VortanEmulator::msUntilNextAnswer() const
{
    const juce::ScopedLock sl (lock);
    if (pending.empty())
        return -1;
    return juce::jmax (0, static_cast<juce::int32> (pending.front().dueMs - readClock()));
}

void VortanEmulator::handleFrame (const Frame& frame)
{
    // Recorded before any check, so tests also see frames that are refused below for a bad
    // checksum or another model's byte.
    receivedFrames.push_back (frame);

    const SysExView view (frame.data(), static_cast<int> (frame.size()));
    juce::uint8 model = 0;
    if (! getDeviceSysExModel (view, model) || ! hasValidSysExChecksum (view))
        return;

    const int function = view.functionId();
    // A program that does not yet know the model can ask only WHO_AM_I, under the general model
    // byte; everything else must name this unit's model.
    const bool addressed = model == profile.model || (model == whoAmIModelByte && function == SYSEX_WHO_AM_I);
    if (! addressed)
        return;
    // Comes before the handlers so that a request is judged against the state earlier requests
    // left, not against what it changes itself.
    checkRequest (frame, function);

    // A request without an answer ends here, before the fault plans are consulted. So a fault can
    // only replace or spoil an answer the unit would have given, and queueWithFault can count on a
    // first frame.
    Answer answer;
    if (! answerFrame (frame, function, answer) || answer.empty())
        return;

    // The current frame is already in receivedFrames, so the first request for a function is
    // occurrence 1.
    const int occurrence = countReceivedFramesLocked (function);
    if (const auto* plan = findFault (function, occurrence))
        queueWithFault (std::move (answer), function, *plan);
    else
        for (auto& reply : answer)
            queue (std::move (reply), 0);
}

// The third generation's own personality answers first; the table answers
// what it leaves.
bool VortanEmulator::answerFrame (const Frame& frame, int function, Answer& answer)
{
    if (thirdGeneration != nullptr && thirdGeneration->answer (frame, answer))
        return true;

    // An unlisted function runs on to the end row, whose null handler makes the result false, and
    // the request is met with silence.
    const auto* entry = handlers;
    while (entry->function != -1 && entry->function != function)
        ++entry;
    return entry->handler != nullptr && (this->*entry->handler) (frame, answer);
}

// For callers that already hold the lock. It goes by the function id alone, so refused frames
// count too and move the occurrence at which a fault strikes.
int VortanEmulator::countReceivedFramesLocked (int function) const
{
    return static_cast<int> (std::count_if (receivedFrames.begin(), receivedFrames.end(), [function] (const auto& frame)
                                            { return SysExView (frame.data(), static_cast<int> (frame.size())).functionId() == function; }));
}

// The occurrence is counted per function even for anyFunction: such a plan with occurrence 2
// strikes the second request of each function, not the second request overall. The pointer leads
// into faults, so use it before the lock is released.
const VortanEmulator::FaultPlan* VortanEmulator::findFault (int function, int occurrence) const
{
    for (const auto& plan : faults)
        if ((plan.function == anyFunction || plan.function == function) && plan.occurrence == occurrence)
            return &plan;
    return nullptr;
}

// The delay runs from now, not from the piece queued before. The sum may wrap round, which the
// signed comparison in takeDueBytes allows for.
void VortanEmulator::queue (Frame bytes, int delayMs)
{
    pending.push_back ({ std::move (bytes), readClock() + static_cast<juce::uint32> (delayMs) });
}

// Needs at least one frame in the answer. A case that ends in break lets the loop at the bottom
// queue what is left of the answer, spoiled or not; a case that returns has already settled
// everything.
void VortanEmulator::queueWithFault (Answer answer, int function, const FaultPlan& plan)
{
    auto& first = answer.front();
    int delayMs = 0;

    switch (plan.fault)
    {
        case Fault::silence:
            return;
        case Fault::vanish:
            // Besides this answer, those still waiting from earlier requests are lost, as when a
            // cable is pulled.
            vanished = true;
            pending.clear();
            return;
        case Fault::errorStatus:
            queue (buildStatus (function, plan.statusCode), 0);
            return;
        case Fault::badChecksum:
            // Flipping the lowest bit always gives a wrong checksum yet keeps the byte below 0x80,
            // so the framing still takes it for data. Only the first frame of an answer is
            // spoiled.
            first[first.size() - 2] ^= 0x01;
            break;
        case Fault::foreignMaker:
            std::copy (std::begin (otherMakerId), std::end (otherMakerId), first.begin() + 1);
            // The checksum is made right again so that the maker id is the only ground for
            // refusing the frame; wrongModel does the same for the model byte.
            writeChecksum (first);
            break;
        case Fault::wrongModel:
            first[4] = static_cast<uint8_t> (plan.otherModel);
            writeChecksum (first);
            break;
        case Fault::lateReply:
            delayMs = plan.delayMs;
            break;
        case Fault::realTimeByte:
            // The checksum is left alone: a receiver that filters the clock byte out gets back
            // exactly the original frame.
            first.insert (first.begin() + static_cast<std::ptrdiff_t> (first.size() / 2), midiClockByte);
            break;
        case Fault::splitFrame:
        {
            // The pieces stand in for the first frame; later frames queue behind them.
            const size_t pieceSize = (first.size() + splitPieces - 1) / splitPieces;
            // The piece size is rounded up so that there are never more than splitPieces of them:
            // 10 bytes give pieces of 4, 4 and 2, due after 0, 1 and 2 gaps.
            for (size_t start = 0, piece = 0; start < first.size(); start += pieceSize, ++piece)
            {
                const auto end = std::min (first.size(), start + pieceSize);
                queue ({ first.begin() + static_cast<std::ptrdiff_t> (start), first.begin() + static_cast<std::ptrdiff_t> (end) },
                       static_cast<int> (piece) * splitPieceGapMs);
            }
            // The first frame has already gone out as pieces and would otherwise be sent a second
            // time.
            answer.erase (answer.begin());
            break;
        }
        case Fault::overlongFrame:
            // Goes out ahead of the real answer, which follows untouched.
            queue (buildOverlongFrame (function), 0);
            break;
        case Fault::pacedParts:
            // The first part waits too: with a delay of 50 ms, three parts fall due after 50, 100
            // and 150 ms.
            for (size_t part = 0; part < answer.size(); ++part)
                queue (std::move (answer[part]), static_cast<int> (part + 1) * plan.delayMs);
            return;
    }

    for (auto& reply : answer)
        queue (std::move (reply), delayMs);
}

//==============================================================================
bool VortanEmulator::answerWhoAmI (const Frame&, Answer& answer)
{
    // What the asker learns is in the header, where buildFrame puts this unit's model byte.
    answer.push_back (buildStatus (SYSEX_WHO_AM_I, 0));
    return true;
}

bool VortanEmulator::answerVersion (const Frame&, Answer& answer)
{
    std::vector<uint8_t> payload { static_cast<uint8_t> (firmwareMajor), static_cast<uint8_t> (profile.firmwareMinor) };
    payload.resize (payload.size() + versionTrailingFields, 0);
    answer.push_back (buildFrame (SYSEX_QUERY_VERSION, payload));
    return true;
}

bool VortanEmulator::answerSystemInfo (const Frame&, Answer& answer)
{
    const auto& info = profile.systemInfo;
    juce::MemoryBlock payload;
    int offset = 0;
    // The user-cab count comes from the member and not from the profile, so setUserCabSlots shows
    // here. Two septets hold at most 16383 per value.
    for (const auto value : { (int) info.first, (int) info.factoryCabSlots, userCabSlots, (int) info.fourth })
    {
        writeSeptets (payload, offset, (juce::uint32) value, 2);
        offset += 2;
    }
    const auto* bytes = static_cast<const uint8_t*> (payload.getData());
    answer.push_back (buildFrame (SYSEX_GET_SYSINFO, { bytes, bytes + payload.getSize() }));
    return true;
}

bool VortanEmulator::acceptImageFrame (const Frame& request, Answer& answer)
{
    // Keeps the whole frames, headers and all, one after another in order of arrival. A second
    // upload is added behind the first.
    uploadedImage.append (request.data(), request.size());
    answer.push_back (buildStatus (request[5], 0));
    return true;
}

// Older models answer a request for every name with MULTIMSG_START (carrying
// the count), one CABNAME frame per slot and MULTIMSG_END; a single slot gets
// its CABNAME frame alone.
bool VortanEmulator::answerCabNames (const Frame& request, Answer& answer)
{
    // VortanEmulatorV3 has had its turn before the table, so false means silence here. The same
    // test opens the other handlers for requests that only older units answer this way.
    if (isThirdGenerationModel (profile.model))
        return false;

    const auto slotOf = [] (juce::uint32 slot)
    {
        juce::MemoryBlock field;
        writeSeptets (field, 0, slot, 2);
        const auto* bytes = static_cast<const uint8_t*> (field.getData());
        return std::vector<uint8_t> (bytes, bytes + field.getSize());
    };
    // The resize both pads and cuts: a short name is filled up with zeros, and one of 32 bytes or
    // more fills the field with no zero behind it.
    const auto nameFrame = [&] (int slot)
    {
        auto payload = slotOf (static_cast<juce::uint32> (slot));
        const auto name = cabNames[slot].toStdString();
        payload.insert (payload.end(), name.begin(), name.end());
        payload.resize (2 + cabNameBytes, 0);
        return buildFrame (SYSEX_CABNAME, payload);
    };

    // Offsets count from the start byte. Start, three maker bytes, model and function take 0 to 5,
    // so the first argument is at 6.
    const auto slot = readSeptets (SysExView (request.data(), static_cast<int> (request.size())), 6, 2);
    if (slot != allCabNames)
    {
        // Scratch pads are looked up before the cab names, so they win where the two ranges
        // overlap. For a slot below the first pad the difference is negative and the range test
        // turns it down.
        const auto pad = static_cast<int> (slot) - firstScratchpadSlotLocked();
        if (juce::isPositiveAndBelow (pad, scratchpadNames.size()))
        {
            auto payload = slotOf (slot);
            const auto name = scratchpadNames[pad].toStdString();
            payload.insert (payload.end(), name.begin(), name.end());
            payload.resize (2 + cabNameBytes, 0);
            answer.push_back (buildFrame (SYSEX_CABNAME, payload));
            return true;
        }
        // A slot outside both lists gets no answer at all, not an error status.
        if (! juce::isPositiveAndBelow (static_cast<int> (slot), cabNames.size()))
            return false;
        answer.push_back (nameFrame (static_cast<int> (slot)));
        return true;
    }

    auto start = slotOf (static_cast<juce::uint32> (cabNames.size()));
    start.insert (start.begin(), 0);
    answer.push_back (buildFrame (SYSEX_MULTIMSG_START, start));
    for (int i = 0; i < cabNames.size(); ++i)
        answer.push_back (nameFrame (i));
    answer.push_back (buildFrame (SYSEX_MULTIMSG_END, {}));
    return true;
}

// In the cab-name numbering an older unit keeps its factory cabs, then its
// user cabs, then its scratch pads. A name list at least as long as the user
// cabs holds both kinds of cab; a shorter one holds the factory cabs alone.
int VortanEmulator::firstScratchpadSlotLocked() const
{
    // With 1024 user cabs, a list of 1100 names means 76 factory cabs and a list of 76 names means
    // the same 76, so the pads start at 1100 either way. A slot set through setScratchpads
    // overrides this.
    if (firstScratchpadSlot != scratchpadsAfterCabSlots)
        return firstScratchpadSlot;
    const auto listed = cabNames.size();
    const auto factoryCabs = listed >= userCabSlots ? listed - userCabSlots : listed;
    return factoryCabs + userCabSlots;
}

bool VortanEmulator::answerStatusOk (const Frame& request, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;
    answer.push_back (buildStatus (request[5], 0));
    return true;
}

// The block states come without a checksum, followed by the scene.
bool VortanEmulator::answerQueryStates (const Frame&, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    auto frame = buildFrame (SYSEX_QUERY_STATES, {});
    // Cutting back to the header drops the checksum and end byte that buildFrame added; the words
    // and a bare end byte then follow.
    frame.resize (sysExHeaderSize);
    for (const auto word : preset.blockStates)
    {
        const auto bytes = septets ({ { word, wordSeptets } });
        frame.insert (frame.end(), bytes.begin(), bytes.end());
    }
    frame.push_back (sysExEndByte);
    answer.push_back (std::move (frame));
    answer.push_back (buildFrame (SYSEX_SET_SCENE, { static_cast<uint8_t> (preset.scene) }));
    return true;
}

bool VortanEmulator::answerGrid (const Frame&, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    std::vector<uint8_t> payload;
    // Each cell takes four septets, two for the block and two for its value, in the order of
    // preset.grid.
    for (const auto& [block, value] : preset.grid)
    {
        const auto bytes = septets ({ { static_cast<juce::uint32> (block), 2 }, { static_cast<juce::uint32> (value), 2 } });
        payload.insert (payload.end(), bytes.begin(), bytes.end());
    }
    answer.push_back (buildFrame (SYSEX_GET_GRID, payload));
    return true;
}

bool VortanEmulator::answerPatchNumber (const Frame&, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;
    // High septet first: patch 300 goes out as 2 and 44, since 2 * 128 + 44 = 300.
    answer.push_back (buildFrame (SYSEX_PATCHNUM, { static_cast<uint8_t> ((preset.patchNumber >> 7) & 0x7F), static_cast<uint8_t> (preset.patchNumber & 0x7F) }));
    return true;
}

// A parameter dump is a multi-message answer: MULTIMSG_START with the count,
// one PARAM_DUMP frame per parameter of the block, MULTIMSG_END.
bool VortanEmulator::answerParamDump (const Frame& request, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    const auto block = static_cast<int> (readSeptets (SysExView (request.data(), static_cast<int> (request.size())), 6, 2));
    // Collected first because the START frame must already carry the count. A block without
    // parameters gets START with 0, then END.
    Answer entries;
    for (const auto& entry : preset.params)
        if (entry.blockId == block)
            entries.push_back (buildParamFrame (SYSEX_PARAM_DUMP, entry));

    answer.push_back (buildFrame (SYSEX_MULTIMSG_START, septets ({ { 0, 1 }, { static_cast<juce::uint32> (entries.size()), 2 } })));
    answer.insert (answer.end(), entries.begin(), entries.end());
    answer.push_back (buildFrame (SYSEX_MULTIMSG_END, {}));
    return true;
}

// The unit takes the value and reports the parameter back as it now stands.
bool VortanEmulator::answerParamSet (const Frame& request, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    const SysExView view (request.data(), static_cast<int> (request.size()));
    DeviceParamEntry changed;
    changed.blockId = static_cast<juce::uint16> (readSeptets (view, 6, 2));
    changed.parameterId = static_cast<juce::uint16> (readSeptets (view, 8, 2));
    // A 16-bit value needs three septets, as two end at 16383.
    changed.value = static_cast<juce::uint16> (readSeptets (view, 10, 3));

    auto found = std::find_if (preset.params.begin(), preset.params.end(), [&] (const auto& p)
                               { return p.blockId == changed.blockId && p.parameterId == changed.parameterId; });
    if (found == preset.params.end())
    {
        preset.params.push_back (changed);
        // Fetched again because push_back may move the vector's storage and leave the old iterator
        // dangling.
        found = preset.params.end() - 1;
    }
    // Only the value changes; the text and the other fields of a known parameter stay as the
    // preset had them, and the answer shows them.
    found->value = changed.value;
    answer.push_back (buildParamFrame (SYSEX_PARAM_SET, *found));
    return true;
}

bool VortanEmulator::answerPresetName (const Frame&, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    const auto name = preset.name.toStdString();
    std::vector<uint8_t> payload (name.begin(), name.end());
    payload.resize (presetNameBytes, 0);
    answer.push_back (buildFrame (SYSEX_QUERY_NAME, payload));
    return true;
}

bool VortanEmulator::answerConfig (const Frame& request, Answer& answer)
{
    if (isThirdGenerationModel (profile.model))
        return false;

    const auto item = readSeptets (SysExView (request.data(), static_cast<int> (request.size())), 6, 2);
    // Any item other than the display offset is answered with 0 instead of being refused.
    const juce::uint32 value = item == displayOffsetConfigItem ? static_cast<juce::uint32> (preset.displayOffset) : 0;
    answer.push_back (buildFrame (SYSEX_GET_CONFIG, septets ({ { item, 2 }, { value, 3 } })));
    return true;
}

// Stores the slot and name that a later save command works with, so it has to come before that
// command. The name is cut to irCaptureNameLength.
bool VortanEmulator::answerCaptureName (const Frame& request, Answer& answer)
{
    const SysExView view (request.data(), static_cast<int> (request.size()));
    captureSlot = static_cast<int> (readSeptets (view, captureSlotOffset, 2));
    captureName = getStringFromSysEx (view, captureNameOffset).substring (0, irCaptureNameLength);
    answer.push_back (buildStatus (SYSEX_SET_IRCAP_NAME, 0));
    return true;
}

// Every command is acknowledged with a status; the query reports "not done"
// as the capture script says, and the dump commands follow the status with
// their image: START, 32 words per DATA frame (256 on the third generation),
// END with the XOR of the words.
bool VortanEmulator::answerCaptureControl (const Frame& request, Answer& answer)
{
    const int command = request[6];
    uint8_t code = 0;
    if (command == captureCommandQuery)
    {
        // Counting before comparing makes the first query poll 1. When the port vanishes, false
        // keeps handleFrame from queueing anything after the queue was cleared.
        if (++capturePolls == vanishAtCapturePoll)
        {
            vanished = true;
            pending.clear();
            return false;
        }
        if (capturePolls <= captureNotDonePolls)
            code = captureNotDoneCode;
    }
    logCaptureCommand (command, request[7]);

    answer.push_back (buildStatus (SYSEX_CONTROL_IRCAP, code));
    if (command == captureCommandCabDump)
        appendCabDump (answer);
    else if (command == captureCommandRawDump)
        appendRawDump (answer);
    return true;
}

// Mode and method keep only their latest value, sweeps are counted, and each save is logged with
// the slot and name in force at that moment, so later renaming does not alter it.
void VortanEmulator::logCaptureCommand (int command, int argument)
{
    if (command == captureCommandModeAndMethod)
        captureLog.modeAndMethod = argument;
    else if (command == captureCommandTest)
        ++captureLog.testSweeps;
    else if (command == captureCommandSaveToSlot)
        captureLog.saved.emplace_back (captureSlot, captureName);
}

void VortanEmulator::appendCabDump (Answer& answer) const
{
    const auto model = static_cast<juce::uint8> (profile.model);
    const auto count = static_cast<int> (capturedCabWords.size());
    juce::uint32 check = 0;
    for (const auto word : capturedCabWords)
        check ^= word;

    const auto toFrame = [] (const juce::MidiMessage& message)
    {
        const auto* bytes = message.getRawData();
        return Frame (bytes, bytes + message.getRawDataSize());
    };

    const auto perFrame = dumpWordsPerFrame (model);
    juce::MidiMessage message;
    buildCabIRStart (message, 0, count, model);
    answer.push_back (toFrame (message));
    // The last frame carries what is left: 2048 words make 64 full frames of 32 or 8 of 256, while
    // 100 words on an older unit go as 32, 32, 32 and 4.
    for (int first = 0; first < count; first += perFrame)
    {
        buildCabIRData (message, capturedCabWords.data() + first, juce::jmin (perFrame, count - first), model);
        answer.push_back (toFrame (message));
    }
    buildCabIREnd (message, check, model);
    answer.push_back (toFrame (message));
}

std::vector<juce::uint32> VortanEmulator::rawDumpWords() const
{
    std::vector<juce::uint32> words;
    for (const auto sample : recordedSamples)
        words.push_back (bitsOf (sample));
    // The word goes before the count and check are worked out from this list, so the dump agrees
    // with itself and is wrong only in being one word short.
    if (rawDumpFault == DumpFault::shortByOneWord && ! words.empty())
        words.pop_back();
    // Here too the check word covers the replaced word, so only a look at the sample itself
    // reveals the NaN. A recording too short to reach nanWordIndex is left as it is.
    if (rawDumpFault == DumpFault::nanWord && words.size() > (size_t) nanWordIndex)
        words[(size_t) nanWordIndex] = quietNaNBits;
    return words;
}

void VortanEmulator::appendRawDump (Answer& answer) const
{
    const auto words = rawDumpWords();
    const auto count = static_cast<int> (words.size());
    juce::uint32 check = 0;
    for (const auto word : words)
        check ^= word;
    // Flipped after the words were summed, so the samples arrive intact and only the check
    // disagrees.
    if (rawDumpFault == DumpFault::wrongCheckWord)
        check ^= 1u;

    using namespace SysExLayouts;
    const auto* start = rawIRStart (profile.model);
    // The widths of the slot and count fields come from the layout for this model, so START fits
    // either generation.
    answer.push_back (buildFrame (SYSEX_RAWIR_START, septets ({ { 0, fieldSize (start, slotField) }, { (juce::uint32) count, fieldSize (start, wordCountField) } })));
    const auto perFrame = dumpWordsPerFrame (profile.model);
    for (int first = 0; first < count; first += perFrame)
    {
        const auto inFrame = juce::jmin (perFrame, count - first);
        // Each DATA frame opens with its own word count. It needs two septets, since 256 does not
        // fit in one, and is smaller in the last frame when the words do not divide evenly.
        auto payload = septets ({ { (juce::uint32) inFrame, 2 } });
        for (int i = 0; i < inFrame; ++i)
        {
            const auto bytes = septets ({ { words[static_cast<size_t> (first + i)], wordSeptets } });
            payload.insert (payload.end(), bytes.begin(), bytes.end());
        }
        answer.push_back (buildFrame (SYSEX_RAWIR_DATA, payload));
    }
    answer.push_back (buildFrame (SYSEX_RAWIR_END, septets ({ { check, wordSeptets } })));
}

//==============================================================================
// The unit's view of a request: what it would refuse, or worse, obey.
void VortanEmulator::checkRequest (const Frame& request, int function)
{
    if (function == SYSEX_SET_IRCAP_NAME)
    {
        // Stops short of the checksum and end byte when the request carries less than a full name
        // field.
        const auto end = std::min (request.size() - 2, (size_t) (captureNameOffset + irCaptureNameLength));
        bool padding = false;
        // Printable characters may be followed by zeros, but after the first zero only zeros may
        // come: "AB" with two zeros passes, while A, B, zero, C is a violation at position 3. One
        // violation is reported per request.
        for (size_t i = captureNameOffset; i < end; ++i)
        {
            const auto byte = request[i];
            const bool printable = byte >= 0x20 && byte <= 0x7E;
            if ((padding && byte != 0) || (! padding && byte != 0 && ! printable))
            {
                violation ("capture name byte " + juce::String::toHexString ((int) byte) + " at " + juce::String ((int) (i - captureNameOffset)));
                return;
            }
            padding = padding || byte == 0;
        }
        return;
    }

    // The length is tested before byte 6 is read. Only a save is judged, because naming a slot
    // writes nothing yet.
    if (function != SYSEX_CONTROL_IRCAP || request.size() < 8 || request[6] != captureCommandSaveToSlot)
        return;
    // Older units number their user cabs from 0, so there this code is valid. For the third
    // generation the next test would refuse 0 as well; this branch gives the clearer message.
    if (captureSlot == 0 && isThirdGenerationModel (profile.model))
        violation ("a user-cab write with slot code 0, which is scratch pad 1");
    else if (userCabOfSlotCode (captureSlot) < 0)
        violation ("a user-cab write with slot code " + juce::String::toHexString (captureSlot) + ", no user cab of model " + juce::String (profile.model)
                   + " with " + juce::String (userCabSlots) + " user cabs");
}

int VortanEmulator::userCabOfSlotCode (int code) const
{
    if (! isThirdGenerationModel (profile.model))
        return juce::isPositiveAndBelow (code, userCabSlots) ? code : -1;

    // The floor unit halves its slots between two banks; the compact unit
    // has one bank of at most 1024.
    const bool twoBanks = profile.model == floorUnitModel;
    // With 2048 slots the floor unit has 1024 per bank, so 0x800 is cab 0, 0xBFF is 1023, 0xC00 is
    // 1024 and 0xFFF is 2047. The minimum keeps a larger count on the compact unit from reaching
    // past its single bank.
    const auto perBank = twoBanks ? userCabSlots / 2 : std::min (userCabSlots, slotsPerBank);
    if (code >= firstBankCode && code - firstBankCode < perBank && code < secondBankCode)
        return code - firstBankCode;
    // Cabs of the second bank are numbered from 1024 even when the first bank holds fewer, so with
    // 512 per bank the numbers jump from 511 to 1024.
    if (twoBanks && code >= secondBankCode && code - secondBankCode < perBank)
        return slotsPerBank + code - secondBankCode;
    return -1;
}

// ADD_FAILURE marks the test as failed without ending it, so the conversation goes on and later
// violations are recorded too.
void VortanEmulator::violation (const juce::String& rule)
{
    violations.push_back (rule);
    if (failsOnViolation)
        ADD_FAILURE() << "The emulated unit received " << rule;
}

VortanEmulator::Frame VortanEmulator::buildParamFrame (int function, const DeviceParamEntry& entry) const
{
    // Twelve septets of fixed fields come first, then the text with a closing zero, which is sent
    // even when the text is empty.
    auto payload = septets ({ { entry.blockId, 2 }, { entry.parameterId, 2 }, { entry.value, 3 }, { entry.action, 1 }, { entry.extra1, 2 }, { entry.extra2, 2 } });
    const auto text = entry.text.toStdString();
    payload.insert (payload.end(), text.begin(), text.end());
    payload.push_back (0);
    return buildFrame (function, payload);
}

//==============================================================================
VortanEmulator::Frame VortanEmulator::buildFrame (int function, const std::vector<uint8_t>& payload) const
{
    juce::MidiMessage message;
    // The program's own builder adds the header, checksum and end byte, so handlers supply the
    // payload alone. The bytes are copied out because getRawData points into the message, which
    // ends with this call.
    buildSysExMessage (message, function, payload.data(), static_cast<int> (payload.size()), static_cast<juce::uint8> (profile.model));
    const auto* bytes = message.getRawData();
    return { bytes, bytes + message.getRawDataSize() };
}

VortanEmulator::Frame VortanEmulator::buildStatus (int function, int code) const
{
    return buildFrame (SYSEX_STATUS_MSG, { static_cast<uint8_t> (function), static_cast<uint8_t> (code) });
}

VortanEmulator::Frame VortanEmulator::buildOverlongFrame (int function) const
{
    // Its first programFrameLimit bytes read as a complete error status for
    // the function: checksum at the byte before the last of that cut.
    Frame frame { sysExStartByte, makerIdBytes[0], makerIdBytes[1], makerIdBytes[2], static_cast<uint8_t> (profile.model), SYSEX_STATUS_MSG, static_cast<uint8_t> (function), overlongStatusCode };
    // The eight bytes above are filled up with zeros to 4096, and the checksum goes to index 4094.
    // Index 4095, where an end byte would stand, stays 0.
    frame.resize (programFrameLimit, 0);
    frame[programFrameLimit - 2] = sysExChecksum (frame.data(), static_cast<int> (programFrameLimit - 2));
    // Growing to 4999 leaves the first 4096 bytes untouched, and the end byte makes 5000.
    frame.resize (overlongFrameBytes - 1, 0);
    frame.push_back (sysExEndByte);
    return frame;
}
