#pragma once

#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

/** One slot's mixer settings: the head of every session slot, copied and
    compared as a unit by the mix engine to tell whether a slot needs
    re-processing. A plain value; it carries no lock of its own. */
struct SlotParameters
{
    /** At or below this level the slot is off. */
    static constexpr double offLevelDb = -68.0;
    /** The top of the mixer's level fader. */
    static constexpr double maxLevelDb = 12.0;
    /** The corner frequencies that mean "filter off". */
    static constexpr double lowCutOffHz = 20.0;
    static constexpr double highCutOffHz = 20000.0;
    /** The mixer keeps a slot's delay within this range, in milliseconds. */
    static constexpr double maxDelayMs = 1.0;
    /** The smoothing argument of minimum-phase processing runs from 0 to this. */
    static constexpr double maxDephase = 10.0;

    int index = -1;
    juce::String path;
    bool isWavSource = false;
    juce::String name;
    double level = 0.0;
    ProcessingMode processingMode = ProcessingMode::none;
    double dephase = 0.0;
    double delay = 0.0;
    double lowCut = 0.0;
    double highCut = 0.0;
    bool phaseInverted = false;
    bool muted = false;
    bool soloed = false;

    /** Puts the mixer settings back to an empty slot's values; index, path,
        name and source flag are left alone. */
    void resetMixerSettings (ProcessingMode defaultProcessingMode);

    /** A copy with dephase, delay and both cut-offs held to the ranges the mixer
        offers; a value that is not finite reads as the setting's neutral one
        (no smoothing, no delay, filter off). This is what the engine applies
        and what a session file keeps. */
    SlotParameters limitedToMixerRanges() const;

    /** The linear gain with which a slot of these settings enters a mix, or -1
        when it does not: it needs an IR, no mute, the solo flag while any slot
        is soloed (soloMode) and a level above offLevelDb; the level counts up
        to maxLevelDb at most. */
    double mixGain (bool soloMode) const;

    /** Equal when every setting that changes the processed IR is equal. The
        index, the name and the source flag take no part, so renaming a slot
        never causes re-processing; a NaN is never equal. */
    bool operator== (const SlotParameters& other) const;
    bool operator!= (const SlotParameters& other) const { return ! operator== (other); }
};
