/*
 * Holds the rules for one slot's settings: their empty state, their limits, their gain in a mix
 * and their equality. SlotChain and SessionFile both go through limitedToMixerRanges, so what is
 * saved matches what is heard.
 */
#include "ir/engine/SlotParameters.h"

#include <algorithm>
#include <cmath>

void SlotParameters::resetMixerSettings (ProcessingMode defaultProcessingMode)
{
    level = 0.0;
    processingMode = defaultProcessingMode;
    dephase = 0.0;
    delay = 0.0;
    lowCut = lowCutOffHz;
    highCut = highCutOffHz;
    phaseInverted = false;
    muted = false;
    soloed = false;
}

SlotParameters SlotParameters::limitedToMixerRanges() const
{
    // The finite test comes first because jlimit would pass a NaN through. An infinite delay
    // therefore becomes 0, not maxDelayMs.
    const auto limit = [] (double value, double low, double high, double neutral)
    { return std::isfinite (value) ? juce::jlimit (low, high, value) : neutral; };

    auto limited = *this;
    limited.dephase = limit (dephase, 0.0, maxDephase, 0.0);
    limited.delay = limit (delay, 0.0, maxDelayMs, 0.0);
    limited.lowCut = limit (lowCut, lowCutOffHz, highCutOffHz, lowCutOffHz);
    limited.highCut = limit (highCut, lowCutOffHz, highCutOffHz, highCutOffHz);
    return limited;
}

double SlotParameters::mixGain (bool soloMode) const
{
    // The negated comparison also turns away a NaN level, which a plain level <= offLevelDb would
    // let through.
    if (path.isEmpty() || (soloMode && ! soloed) || muted || ! (level > offLevelDb))
        return -1.0;
    // Decibels to amplitude: 0 dB gives 1, and 20 dB counts as 12 and gives about 3.98.
    return std::pow (10.0, std::min (level, maxLevelDb) / 20.0);
}

bool SlotParameters::operator== (const SlotParameters& other) const
{
    return level == other.level
           && processingMode == other.processingMode
           && dephase == other.dephase
           && delay == other.delay
           && lowCut == other.lowCut
           && highCut == other.highCut
           && phaseInverted == other.phaseInverted
           && muted == other.muted
           && soloed == other.soloed
           && path == other.path;
}
