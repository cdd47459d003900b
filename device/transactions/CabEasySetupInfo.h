#pragma once

#include <juce_core/juce_core.h>

// The older units' two cab blocks: CAB 1's locations are parameters of the
// first, CAB 2's of the second.
static constexpr juce::uint16 legacyCab1Block = 108;
static constexpr juce::uint16 legacyCab2Block = 109;

/** What the cab easy-setup dialog and the transaction engine exchange: the
    current preset and its four cab locations (CAB 1 L, CAB 1 R, CAB 2 L,
    CAB 2 R, in this order). The engine reads and writes the used flags,
    current-cab texts, choices and labels; the preset fields and the
    don't-show-again flag belong to the dialog, and the engine never touches
    that flag. */
struct CabEasySetupInfo
{
    static constexpr int numLocations = 4;
    /** A choice that leaves the location's cab as it is. */
    static constexpr int noChange = -1;

    juce::int32 presetNumber = 0;
    juce::String presetName;
    bool used[numLocations] = {};
    juce::String currentCab[numLocations];
    /** The scratchpad each location is to use, counted from 0, or noChange. */
    juce::int32 choice[numLocations] = { noChange, noChange, noChange, noChange };
    bool dontShowAgain = true;
    juce::String label[numLocations];
};
