#include "ir/engine/SlotParameters.h"

void SlotParameters::resetMixerSettings (int defaultProcessingMode)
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
