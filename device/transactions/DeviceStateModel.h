#pragma once

#include "device/protocol/DeviceRecords.h"

#include <vector>

/** One effect block of the unit's current preset with the parameters the unit
    has reported for it, in two lists; which list an entry goes to is the
    block's list selector (from the unit's block states). */
struct DeviceBlockState
{
    juce::uint16 blockId = 0;
    std::vector<DeviceParamEntry> lists[2];
};

/**
    The engine's cache of parameter values the unit has reported for the blocks
    of its current preset, as far as the cab set-up needs them. Filled from the
    parameter records the unit sends back after a parameter change; emptied
    when another preset is loaded or the unit goes away.

    Message thread only.
*/
class DeviceStateModel
{
public:
    /** Stores one reported parameter in list selector (0 or 1) of its block.
        Records of block 0 and of the blocks 200 to 235 are not kept. */
    void updateParam (int selector, const DeviceParamEntry& record);

    const DeviceBlockState* findBlock (int blockId) const;
    static bool findParam (const DeviceBlockState& block, int parameterId, int selector, DeviceParamEntry& out);
    bool findBlockParam (int blockId, int parameterId, int selector, DeviceParamEntry& out) const;

    void clear() { blocks.clear(); }
    bool isEmpty() const { return blocks.empty(); }

private:
    std::vector<DeviceBlockState> blocks;
};
