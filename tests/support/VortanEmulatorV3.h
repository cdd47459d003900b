#pragma once

#include "device/protocol/V3Packet.h"

#include <functional>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

/**
    The third-generation personality of the emulated unit (models 16 and 17):
    answers the packets of function 0x01, the cab block's parameter dump and
    the editor's disconnect (a status).

    - cab names per address (bank * 1024 + slot): a generated name and flag
      for every address of the model's banks unless the table says otherwise;
      an empty slot answers with a first payload byte of 0x80 or more;
    - opcode 9 (set a parameter): block 1 parameter 114 switches the output
      (0 mutes it, any other value unmutes it), the cab block's parameters
      change the cab selection of its current channel;
    - opcode 26 (preset number, a float), opcode 46 (640 bytes of preset data
      whose block cells from byte 304 on may hold the cab block), opcode 1
      (the cab block's 80-byte description) and the cab block's parameters as
      EFFECT_START, EFFECT_DATA and EFFECT_END;
    - opcodes 71, 72 and 73 (an IR upload into a slot).

    Faults: a silent address, an address answered with an error status, any
    preset number (NaN included) and any channel layout (out of range included).

    Thread-safe: one lock of its own, taken inside the emulator's lock when a
    frame is answered and alone when a test configures or inspects it.
*/
class VortanEmulatorV3
{
public:
    using Frame = std::vector<uint8_t>;

    static constexpr int cabBlockId = 62;
    static constexpr int presetDataBytes = 640;
    static constexpr int blockDataBytes = 80;
    static constexpr int gridStart = 304;
    static constexpr int gridCells = (presetDataBytes - gridStart) / 4;
    /** Values of the cab block's parameter dump per EFFECT_DATA frame. */
    static constexpr int valuesPerDataFrame = 256;

    struct ParameterSet
    {
        int block;
        int parameter;
        float value;
    };

    explicit VortanEmulatorV3 (int model);

    /** Fills the answer to a frame this personality knows; false for any other. */
    bool answer (const Frame& request, std::vector<Frame>& answer);

    // Configuration -------------------------------------------------------------
    void setCabName (int address, const juce::String& name, juce::uint32 flag);
    /** The slot answers with a first payload byte of 0x80 or more and a flag. */
    void setEmptyCab (int address, juce::uint32 flag);
    /** The name the unit reports for an address it was not given one for. */
    static juce::String generatedName (int address);
    static juce::uint32 generatedFlag (int address);

    /** The slot never answers, until silenced with false. */
    void silenceAddress (int address, bool silent = true);
    void failAddress (int address, int status);

    void setPresetNumber (float number);
    void setPresetName (const juce::String& name);
    /** The preset's name field as these bytes, whatever they hold; at most
        its 32 bytes are sent, and a shorter name is followed by zeros. */
    void setPresetNameBytes (const juce::MemoryBlock& bytes);
    /** The grid cell that holds the cab block, or -1 for a preset without one. */
    void placeCabBlock (int cell);
    void setCabChannel (juce::uint32 channel, juce::uint32 parametersPerChannel, int numChannels);
    void setCabSelection (int cab, int bank, int slot);

    /** Called with the address of each cab-name request as it arrives, on the
        transport's thread, before it is answered. */
    void onCabNameRequest (std::function<void (int address)> observer);

    // Inspection ----------------------------------------------------------------
    /** The opcodes of every packet received, in order. */
    std::vector<int> getOpcodes() const;
    std::vector<int> getCabNameAddresses() const;
    std::vector<ParameterSet> getParameterSets() const;
    int getCabParameter (int parameter) const;
    bool isMuted() const;
    juce::MemoryBlock getUploadedImage() const;
    int getStoredSlot() const;

private:
    struct CabEntry
    {
        juce::String name;
        juce::uint32 flag = 0;
        bool empty = false;
    };

    bool answerPacket (const Frame& request, std::vector<Frame>& answer);
    bool answerAllParams (const Frame& request, std::vector<Frame>& answer);
    bool fillCabName (int address, V3Packet& reply) const;
    void setParameter (int block, int parameter, float value);
    void writePresetData();
    Frame encode (const V3Packet& packet) const;
    Frame frame (int function, const juce::MemoryBlock& payload) const;
    int cabValueIndex (int parameter) const;
    bool isCabAddress (int address) const;

    const int model;
    mutable juce::CriticalSection lock;
    std::map<int, CabEntry> cabTable;
    std::set<int> silentAddresses;
    std::map<int, int> failingAddresses;
    std::vector<int> opcodes;
    std::vector<int> cabNameAddresses;
    std::vector<ParameterSet> parameterSets;
    std::function<void (int)> cabNameObserver;

    float presetNumber = 7.0f;
    juce::MemoryBlock presetName { "Emulated Preset", 15 };
    int cabCell = 50;
    juce::uint8 presetData[presetDataBytes] = {};
    juce::uint32 channel = 1, parametersPerChannel = 10;
    std::vector<int> cabParameters;
    bool muted = false;

    juce::MemoryBlock upload;
    int storedSlot = -1;
};
