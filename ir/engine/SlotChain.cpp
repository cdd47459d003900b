#include "ir/engine/SlotChain.h"

#include "ir/engine/SampleChecks.h"

#include <algorithm>
#include <cmath>

SlotChain::SlotChain() = default;

int SlotChain::delaySamples (double delayMs)
{
    if (! (delayMs > 0.0))
        return 0;
    const auto clamped = std::min (delayMs, SlotParameters::maxDelayMs);
    return (int) (clamped * 0.001 * sampleRate + 0.5);
}

void SlotChain::applyFilter (FilterSection& section, double frequency, int activeType, double offFrequency, double* samples)
{
    // A NaN corner reads as "off"; anything else is held to the audible range.
    const auto corner = std::isfinite (frequency)
                            ? juce::jlimit (SlotParameters::lowCutOffHz, SlotParameters::highCutOffHz, frequency)
                            : offFrequency;
    if (corner == offFrequency)
        return;

    section.frequency = corner;
    section.type = activeType;
    section.design();
    section.run (samples);
}

void SlotChain::process (const SlotParameters& p, const double* conditioned, const Compensation& compensate, double* processed)
{
    std::copy (conditioned, conditioned + irLength, processed);

    if (compensate)
    {
        compensate (processed);
        normaliseEnergy (processed, irLength);
    }

    if (p.processingMode == SlotParameters::modeAutoTrim)
        trimPreDelay (processed);
    else if (p.processingMode == SlotParameters::modeMinimumPhase)
    {
        const auto dephase = std::isfinite (p.dephase) ? juce::jlimit (0.0, SlotParameters::maxDephase, p.dephase) : 0.0;
        conditioner.makeMinimumPhase (dephase, processed);
    }

    if (p.phaseInverted)
        for (int i = 0; i < irLength; ++i)
            processed[i] = -processed[i];

    applyFilter (lowCutSection, p.lowCut, FilterSection::highPass, SlotParameters::lowCutOffHz, processed);
    applyFilter (highCutSection, p.highCut, FilterSection::lowPass, SlotParameters::highCutOffHz, processed);

    if (const auto d = delaySamples (p.delay); d > 0)
    {
        std::copy_backward (processed, processed + irLength - d, processed + irLength);
        std::fill (processed, processed + d, 0.0);
    }

    if (! allFinite (processed, irLength))
        std::fill (processed, processed + irLength, 0.0);
}
