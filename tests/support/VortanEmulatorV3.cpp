/*
 * Plays a third-generation unit from state that tests set up beforehand. A received frame enters
 * through answer, which takes the lock and picks a path by function id: packets are decoded,
 * logged and served opcode by opcode, while the parameter dump and the disconnect are answered
 * with plain SysEx frames. The setters, the getters and the request handlers share the same
 * members, so a parameter the program sets shows up in the next dump and in the getters. The
 * private helpers take no lock themselves and rely on their caller holding it. An IR upload spans
 * several packets: begin, blocks, then store.
 */
#include "tests/support/VortanEmulatorV3.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/V3PacketCodec.h"

#include <cstring>

namespace
{
constexpr int cabNameFieldBytes = 32;
constexpr juce::uint8 emptyNameMarker = 0xFF;
// Status codes the unit answers a request it cannot serve with.
constexpr int statusNoSuchItem = 2;
constexpr int statusBadUpload = 3;
// A store succeeds only when the collected blocks add up to exactly this many bytes.
constexpr int uploadBytes = 8192;
// Bytes of the preset data and of the cab block's description.
constexpr int presetSecondValueOffset = 8;
constexpr int presetNameOffset = 16;
constexpr int presetNameFieldBytes = 32;
constexpr int channelOffset = 16;
constexpr int perChannelOffset = 28;
// Ordinary blocks of the emulated preset around its cab block.
constexpr int presetBlocks[] = { 37, 46, 58, 66, 70, 42 };
// Also the distance between a cab's two parameters: cab n keeps its bank in parameter n and its
// slot in parameter n + 4.
constexpr int cabBanks = 4;
constexpr int addressesPerBank = 1024;
constexpr int legacySlots = 189;
constexpr int scratchpadSlots = 16;

// Low byte first: 0x1234 is written as 34 12.
void put16 (juce::uint8* bytes, int offset, juce::uint32 value)
{
    bytes[offset] = static_cast<juce::uint8> (value & 0xFF);
    bytes[offset + 1] = static_cast<juce::uint8> ((value >> 8) & 0xFF);
}

// Low half first, so the whole value is little-endian: 0x12345678 becomes 78 56 34 12.
void put32 (juce::uint8* bytes, int offset, juce::uint32 value)
{
    put16 (bytes, offset, value & 0xFFFF);
    put16 (bytes, offset + 2, value >> 16);
}

// Packets carry floats as their raw 32-bit pattern in the integer value field. Copying the bytes
// keeps that pattern, where a cast would convert the number.
juce::uint32 floatBits (float value)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float bitsToFloat (juce::uint32 bits)
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

VortanEmulatorV3::VortanEmulatorV3 (int unitModel) : model (unitModel)
{
    // The values must be allocated before any selection, because setCabSelection ignores indices
    // outside them. The defaults give 4 channels of 10 values with channel 1 current, so cab 2
    // gets bank 2 at index 12 and slot 6 at index 16.
    setCabChannel (channel, parametersPerChannel, 4);
    for (int cab = 0; cab < cabBanks; ++cab)
        setCabSelection (cab, cab, cab * 3);
}

juce::String VortanEmulatorV3::generatedName (int address)
{
    return "Cab " + juce::String (address);
}

juce::uint32 VortanEmulatorV3::generatedFlag (int address)
{
    return static_cast<juce::uint32> (address % 3 == 0 ? 1 : 0);
}

//==============================================================================
void VortanEmulatorV3::setCabName (int address, const juce::String& name, juce::uint32 flag)
{
    const juce::ScopedLock sl (lock);
    cabTable[address] = { name, flag, false };
}

// The flag is still reported for an empty slot; only the name gives way to the marker byte.
void VortanEmulatorV3::setEmptyCab (int address, juce::uint32 flag)
{
    const juce::ScopedLock sl (lock);
    cabTable[address] = { {}, flag, true };
}

// Silence wins over a failure status or a table entry for the same address.
void VortanEmulatorV3::silenceAddress (int address, bool silent)
{
    const juce::ScopedLock sl (lock);
    if (silent)
        silentAddresses.insert (address);
    else
        silentAddresses.erase (address);
}

// The status replaces the name answer even for an address the model does not have, since it is
// looked up before the address is checked.
void VortanEmulatorV3::failAddress (int address, int status)
{
    const juce::ScopedLock sl (lock);
    failingAddresses[address] = status;
}

void VortanEmulatorV3::setPresetNumber (float number)
{
    const juce::ScopedLock sl (lock);
    presetNumber = number;
}

void VortanEmulatorV3::setPresetName (const juce::String& name)
{
    // The byte count leaves out the terminating zero; the zeros after a short name come from
    // writePresetData.
    setPresetNameBytes ({ name.toRawUTF8(), name.getNumBytesAsUTF8() });
}

void VortanEmulatorV3::setPresetNameBytes (const juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl (lock);
    presetName = bytes;
}

void VortanEmulatorV3::placeCabBlock (int cell)
{
    const juce::ScopedLock sl (lock);
    cabCell = cell;
}

void VortanEmulatorV3::setCabChannel (juce::uint32 newChannel, juce::uint32 perChannel, int numChannels)
{
    const juce::ScopedLock sl (lock);
    channel = newChannel;
    parametersPerChannel = perChannel;
    // Every value goes back to 0, so cab selections have to be set again after a layout change.
    // The channel is not compared with numChannels: one beyond the layout makes cabValueIndex
    // return -1, and parameter writes then change no value.
    cabParameters.assign (static_cast<size_t> (numChannels) * perChannel, 0);
}

void VortanEmulatorV3::setCabSelection (int cab, int bank, int slot)
{
    const juce::ScopedLock sl (lock);
    const auto bankIndex = cabValueIndex (cab), slotIndex = cabValueIndex (cab + cabBanks);
    // Both halves of the selection are stored or neither, so a bank never changes without its
    // slot.
    if (bankIndex >= 0 && slotIndex >= 0)
    {
        cabParameters[static_cast<size_t> (bankIndex)] = bank;
        cabParameters[static_cast<size_t> (slotIndex)] = slot;
    }
}

// The observer runs while the lock is held. It may call back into this object on the same thread,
// since the lock is re-entrant, but waiting there for another thread that needs the lock would
// deadlock.
void VortanEmulatorV3::onCabNameRequest (std::function<void (int)> observer)
{
    const juce::ScopedLock sl (lock);
    cabNameObserver = std::move (observer);
}

std::vector<int> VortanEmulatorV3::getOpcodes() const
{
    const juce::ScopedLock sl (lock);
    return opcodes;
}

std::vector<int> VortanEmulatorV3::getCabNameAddresses() const
{
    const juce::ScopedLock sl (lock);
    return cabNameAddresses;
}

std::vector<VortanEmulatorV3::ParameterSet> VortanEmulatorV3::getParameterSets() const
{
    const juce::ScopedLock sl (lock);
    return parameterSets;
}

int VortanEmulatorV3::getCabParameter (int parameter) const
{
    const juce::ScopedLock sl (lock);
    const auto index = cabValueIndex (parameter);
    return index >= 0 ? cabParameters[static_cast<size_t> (index)] : -1;
}

bool VortanEmulatorV3::isMuted() const
{
    const juce::ScopedLock sl (lock);
    return muted;
}

juce::MemoryBlock VortanEmulatorV3::getUploadedImage() const
{
    const juce::ScopedLock sl (lock);
    return upload;
}

int VortanEmulatorV3::getStoredSlot() const
{
    const juce::ScopedLock sl (lock);
    return storedSlot;
}

//==============================================================================
bool VortanEmulatorV3::answer (const Frame& request, std::vector<Frame>& answer)
{
    const juce::ScopedLock sl (lock);
    const SysExView view (request.data(), static_cast<int> (request.size()));

    switch (view.functionId())
    {
        case v3PacketFunction:
            return answerPacket (request, answer);
        case SYSEX_GET_ALL_PARAMS:
            return answerAllParams (request, answer);
        case SYSEX_EDITOR_DISCONNECT:
        {
            const juce::uint8 status[] = { SYSEX_EDITOR_DISCONNECT, 0 };
            answer.push_back (frame (SYSEX_STATUS_MSG, juce::MemoryBlock (status, sizeof (status))));
            return true;
        }
        default:
            // False leaves the answer untouched and tells the caller that the function is not
            // handled here.
            return false;
    }
}

// A silent request is handled with no answer at all.
bool VortanEmulatorV3::answerPacket (const Frame& request, std::vector<Frame>& answer)
{
    auto packet = std::make_unique<V3Packet>();
    // A frame that does not decode is refused before the log, so getOpcodes lists decoded packets
    // only.
    if (! decodeV3Packet (SysExView (request.data(), static_cast<int> (request.size())), *packet))
        return false;

    // Logged before it is served, so silent and refused requests count too.
    opcodes.push_back (packet->opcode);
    auto reply = std::make_unique<V3Packet>();
    // The reply starts as an echo of the request; the cases below overwrite only what differs. A
    // set parameter is therefore confirmed with the value that was sent.
    reply->opcode = packet->opcode;
    reply->selectorA = packet->selectorA;
    reply->selectorB = packet->selectorB;
    reply->value = packet->value;

    switch (packet->opcode)
    {
        case V3Opcode::readCabName:
        {
            const auto address = static_cast<int> (packet->value);
            // Recorded and observed ahead of the silence check, so a test can see and count
            // requests that get no answer.
            cabNameAddresses.push_back (address);
            if (cabNameObserver != nullptr)
                cabNameObserver (address);
            if (silentAddresses.count (address) != 0)
                return true;
            const auto failing = failingAddresses.find (address);
            if (failing != failingAddresses.end())
                reply->status = failing->second;
            else if (! fillCabName (address, *reply))
                reply->status = statusNoSuchItem;
            break;
        }

        case V3Opcode::setParameter:
            setParameter (packet->selectorA, packet->selectorB, bitsToFloat (packet->value));
            break;

        case V3Opcode::getValue:
            if (packet->selectorA == v3PresetNumberBlock && packet->selectorB == v3PresetNumberParameter)
                reply->value = floatBits (presetNumber);
            else
                reply->status = statusNoSuchItem;
            break;

        case V3Opcode::readPreset:
            // Rebuilt for each request, so the answer reflects the name and cab cell set most
            // recently.
            writePresetData();
            reply->length = presetDataBytes;
            std::memcpy (reply->payload, presetData, presetDataBytes);
            break;

        case V3Opcode::readBlock:
            // Only the cab block has a description, and only while the preset holds one; a
            // negative cell means it does not.
            if (packet->selectorA != cabBlockId || cabCell < 0)
            {
                reply->status = statusNoSuchItem;
                break;
            }
            reply->length = blockDataBytes;
            put16 (reply->payload, 0, cabBlockId);
            put32 (reply->payload, channelOffset, channel);
            put32 (reply->payload, perChannelOffset, parametersPerChannel);
            break;

        case V3Opcode::beginUpload:
            upload.reset();
            break;

        // Blocks are joined in order of arrival, with no look at their selectors.
        case V3Opcode::uploadBlock:
            upload.append (packet->payload, static_cast<size_t> (packet->length));
            break;

        case V3Opcode::storeIR:
            // A short or long upload, such as 8188 bytes, gets status 3 and leaves the previously
            // stored slot as it was. The bytes are kept after a store, so getUploadedImage can
            // still return them.
            if (upload.getSize() == uploadBytes)
                storedSlot = static_cast<int> (packet->value);
            else
                reply->status = statusBadUpload;
            break;

        // An unknown opcode still gets a reply, so the program sees an error status and not a
        // timeout.
        default:
            reply->status = statusNoSuchItem;
            break;
    }

    answer.push_back (encode (*reply));
    return true;
}

bool VortanEmulatorV3::fillCabName (int address, V3Packet& reply) const
{
    // The caller turns false into the "no such item" status. Checking first means a table entry
    // outside the model's banks is never reported.
    if (! isCabAddress (address))
        return false;

    const auto found = cabTable.find (address);
    const auto entry = found != cabTable.end() ? found->second : CabEntry { generatedName (address), generatedFlag (address), false };

    // Replaces the echoed address: in this reply the value field carries the flag.
    reply.value = entry.flag;
    reply.length = cabNameFieldBytes;
    // The name copy reserves room for a terminating zero, so at most 31 bytes of a name are sent.
    if (entry.empty)
        reply.payload[0] = emptyNameMarker;
    else
        entry.name.copyToUTF8 (reinterpret_cast<char*> (reply.payload), cabNameFieldBytes);
    return true;
}

// Banks of 1024 addresses, full but for the last two: 189 legacy cabs and
// 16 scratchpads.
bool VortanEmulatorV3::isCabAddress (int address) const
{
    // Model 16 has full banks 0 to 3, legacy cabs at 4096 to 4284 and scratchpads at 5120 to 5135.
    // With three full banks the legacy cabs lie at 3072 to 3260 and the scratchpads at 4096 to
    // 4111.
    const int fullBanks = model == 16 ? 4 : 3;
    const int bank = address / addressesPerBank, slot = address % addressesPerBank;
    // Negative addresses need their own test: division rounds toward zero, so -5 would land in
    // bank 0 and pass as a full bank.
    if (address < 0 || bank > fullBanks + 1)
        return false;
    return bank < fullBanks || slot < (bank == fullBanks ? legacySlots : scratchpadSlots);
}

void VortanEmulatorV3::setParameter (int block, int parameter, float value)
{
    // Every set is recorded, including those for blocks that have no effect here.
    parameterSets.push_back ({ block, parameter, value });

    if (block == v3MuteBlock && parameter == v3MuteParameter)
        muted = value == 0.0f;

    // The parameter counts from the start of the current channel. The float is cut to a whole
    // number, so 3.9 is stored as 3.
    const auto index = cabValueIndex (parameter);
    if (block == cabBlockId && index >= 0)
        cabParameters[static_cast<size_t> (index)] = static_cast<int> (value);
}

int VortanEmulatorV3::cabValueIndex (int parameter) const
{
    // 64-bit arithmetic keeps a huge channel number from wrapping back into range. With channel 1
    // and 10 values per channel, parameter 5 is index 15. A negative parameter is rejected
    // separately, because -3 would otherwise reach index 7 in the channel before.
    const auto index = static_cast<juce::uint64> (channel) * parametersPerChannel + static_cast<juce::uint64> (parameter);
    return parameter >= 0 && index < cabParameters.size() ? static_cast<int> (index) : -1;
}

void VortanEmulatorV3::writePresetData()
{
    // Clearing first removes the tail of a longer earlier name and the cab block's former cell.
    std::memset (presetData, 0, sizeof (presetData));
    put16 (presetData, 0, 1);
    put16 (presetData, presetSecondValueOffset, 2);
    presetName.copyTo (presetData + presetNameOffset, 0, juce::jmin (presetName.getSize(), (size_t) presetNameFieldBytes));

    int cell = 0;
    for (auto block : presetBlocks)
    {
        // The ordinary blocks fill cells from 0 on and step over the cab's cell. With the cab in
        // cell 2 they take cells 0, 1, 3, 4, 5 and 6, and the cab's id goes to byte 304 + 4 * 2 =
        // 312.
        if (cell == cabCell)
            ++cell;
        put16 (presetData, gridStart + 4 * cell++, static_cast<juce::uint32> (block));
    }
    // The range check guards the buffer: cell 84 would start at byte 640, just past its end.
    if (juce::isPositiveAndBelow (cabCell, gridCells))
        put16 (presetData, gridStart + 4 * cabCell, cabBlockId);
}

bool VortanEmulatorV3::answerAllParams (const Frame& request, std::vector<Frame>& answer)
{
    const SysExView view (request.data(), static_cast<int> (request.size()));
    // The requested block id is read from two septets at offset 6 of the frame.
    const auto block = static_cast<int> (readSeptets (view, 6, 2));

    if (block != cabBlockId || cabCell < 0)
    {
        const juce::uint8 status[] = { SYSEX_GET_ALL_PARAMS, statusNoSuchItem };
        answer.push_back (frame (SYSEX_STATUS_MSG, juce::MemoryBlock (status, sizeof (status))));
        return true;
    }

    // The dump covers the values of all channels, not just the current one, and the start frame
    // announces the total.
    const auto count = static_cast<int> (cabParameters.size());
    juce::MemoryBlock start;
    writeSeptets (start, 0, static_cast<juce::uint32> (block), 2);
    writeSeptets (start, 2, static_cast<juce::uint32> (count), 2);
    answer.push_back (frame (SYSEX_EFFECT_START, start));

    // 600 values go out as frames of 256, 256 and 88; the default 40 fit in one. With no values,
    // the end frame directly follows the start.
    for (int first = 0; first < count; first += valuesPerDataFrame)
    {
        const auto inFrame = juce::jmin (valuesPerDataFrame, count - first);
        juce::MemoryBlock data;
        writeSeptets (data, 0, static_cast<juce::uint32> (inFrame), 2);
        // Each value takes three septets after the two-septet count, so value 2 of a frame starts
        // at payload offset 8.
        for (int i = 0; i < inFrame; ++i)
            writeSeptets (data, 2 + 3 * i, static_cast<juce::uint32> (cabParameters[static_cast<size_t> (first + i)]), 3);
        answer.push_back (frame (SYSEX_EFFECT_DATA, data));
    }

    answer.push_back (frame (SYSEX_EFFECT_END, {}));
    return true;
}

VortanEmulatorV3::Frame VortanEmulatorV3::encode (const V3Packet& packet) const
{
    V3PacketCodec codec;
    codec.setModel (model);
    juce::MidiMessage message;
    codec.encode (message, packet);
    // The pointer refers to the local message's data, so the bytes are copied into the returned
    // frame before the message goes away.
    const auto* bytes = message.getRawData();
    return { bytes, bytes + message.getRawDataSize() };
}

// Wraps a payload as an ordinary SysEx message with this unit's model byte, for the answers that
// are not packets.
VortanEmulatorV3::Frame VortanEmulatorV3::frame (int function, const juce::MemoryBlock& payload) const
{
    juce::MidiMessage message;
    buildSysExMessage (message, function, payload.getData(), static_cast<int> (payload.getSize()), static_cast<juce::uint8> (model));
    const auto* bytes = message.getRawData();
    return { bytes, bytes + message.getRawDataSize() };
}
