/*
 * Packs each grid position into one 32-bit word, value above block id, and finds a block by linear
 * search.
 */
#include "device/protocol/GridBlockSet.h"

bool GridBlockSet::assign (const juce::Array<juce::uint16>& blockIds, const juce::Array<juce::uint16>& values)
{
    if (blockIds.size() != values.size())
        return false;

    entries.clearQuick();

    // Block 5 with value 2 is stored as 0x00020005.
    for (int i = 0; i < blockIds.size(); ++i)
        entries.add ((static_cast<juce::uint32> (values[i]) << 16) | blockIds[i]);

    return true;
}

bool GridBlockSet::contains (int blockId) const
{
    for (auto entry : entries)
        if (static_cast<int> (entry & 0xFFFF) == blockId)
            return true;

    return false;
}
