/*
 * Turns a conditioned IR into the one that is mixed, working in place in the caller's output
 * buffer after one initial copy. Each step sees the result of the step before.
 */
#include "ir/engine/SlotChain.h"

#include "ir/engine/SampleChecks.h"

#include <algorithm>

SlotChain::SlotChain() = default;

void SlotChain::applyFilter (FilterSection& section, double frequency, int activeType, double offFrequency, double* samples)
{
    // Exact comparison works because limitedToMixerRanges yields the corner value itself for
    // anything at or beyond it.
    if (frequency == offFrequency)
        return;

    section.frequency = frequency;
    section.type = activeType;
    section.design();
    section.run (samples);
}

void SlotChain::process (const SlotParameters& parameters, const double* conditioned, const Compensation& compensate, double* processed)
{
    // The settings are held to the mixer's ranges here, whatever the caller stored.
    const auto p = parameters.limitedToMixerRanges();
    std::copy (conditioned, conditioned + irLength, processed);

    // An empty std::function tests false, which skips the energy normalisation as well.
    if (compensate)
    {
        compensate (processed);
        normaliseEnergy (processed, irLength);
    }

    if (p.processingMode == ProcessingMode::autoTrim)
        trimPreDelay (processed);
    else if (p.processingMode == ProcessingMode::minimumPhase)
        conditioner.makeMinimumPhase (p.dephase, processed);

    if (p.phaseInverted)
        for (int i = 0; i < irLength; ++i)
            processed[i] = -processed[i];

    applyFilter (lowCutSection, p.lowCut, FilterSection::highPass, SlotParameters::lowCutOffHz, processed);
    applyFilter (highCutSection, p.highCut, FilterSection::lowPass, SlotParameters::highCutOffHz, processed);

    // Whole samples at 48 kHz, rounded: 1 ms gives 48.
    if (const auto d = (int) (p.delay * 0.001 * sampleRate + 0.5); d > 0)
    {
        // The ranges overlap with the target further on, so copying runs from the end. The last d
        // samples drop out; at the 1 ms limit d is 48.
        std::copy_backward (processed, processed + irLength - d, processed + irLength);
        std::fill (processed, processed + d, 0.0);
    }

    if (! allFinite (processed, irLength))
        std::fill (processed, processed + irLength, 0.0);
}
