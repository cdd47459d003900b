#pragma once

#include "device/protocol/ReplyCollectors.h"
#include "device/transactions/CabEasySetupInfo.h"
#include "device/transactions/V3CommThread.h"

#include <functional>

/**
    What the transaction engine keeps of a third-generation unit's current
    preset once a preset job has ended: the preset's data, the description of
    its cab block, that block's parameters and the preset number the unit
    reported. Every count and index in it comes from the unit and is checked
    against the data it indexes before use.

    Message thread only.
*/
struct V3PresetData
{
    /** The cab block holds four cabs; each has a bank and a slot parameter. */
    static constexpr int cabsPerBlock = 4;
    static constexpr int numChannelLetters = 26;

    juce::uint8 presetBlock[V3CommThread::presetDataBytes] = {};
    juce::uint8 cabBlockInfo[V3CommThread::blockDataBytes] = {};
    EffectParams cabBlockParameters;
    juce::uint16 workerPresetValue = 0;

    /** Takes the results of the worker's ended preset job; false, keeping
        everything, while it runs. */
    bool collect (const V3CommThread& worker);
    void clear();

    /** The block the cab selections are sent to. */
    juce::uint16 getCabBlockId() const;

    /** The preset number as the unit shows it, and the value at byte 8. */
    void getCurrentPresetNumber (juce::uint16& number, juce::uint16& second) const;
    /** The name stored in the preset, or empty when it does not start with a
        printable character. */
    juce::String getPresetName() const;

    /** Label and name of the cab in a bank and slot (the engine's labels). */
    using SlotLabeller = std::function<bool (int bank, int slot, juce::String& name, juce::String& label)>;

    /** Fills the four cab locations of the preset's cab block for model 16 or
        17. False, leaving info alone, for another model, a preset without a
        cab block, and a channel or parameter layout the data cannot hold. */
    bool getPresetCabInfo (int model, const SlotLabeller& labeller, CabEasySetupInfo& info) const;
};
