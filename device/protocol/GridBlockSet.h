#pragma once

#include <juce_core/juce_core.h>

// The effect blocks of the unit's grid, as its grid reply lists them: each
// entry keeps a block id (low 16 bits) and a value (high 16 bits). Message
// thread only.
class GridBlockSet
{
public:
    // Replaces the entries with one per position; false, changing nothing,
    // when the lists differ in length.
    bool assign (const juce::Array<juce::uint16>& blockIds, const juce::Array<juce::uint16>& values);
    bool contains (int blockId) const;
    void clear() { entries.clear(); }
    int size() const { return entries.size(); }

private:
    juce::Array<juce::uint32> entries;
};
