#pragma once

#include "base/IRGeometry.h"
#include "ir/core/FilterSection.h"
#include "ir/core/IRConditioner.h"
#include "ir/engine/SlotParameters.h"

#include <functional>
#include <vector>

/** The processing chain of one mixer slot: from the slot's conditioned IR to the
    IR that enters the mix. Reference compensation, the processing mode, phase
    inversion, low cut, high cut and delay, in that order.

    The chain clamps every setting to the range the mixer allows instead of
    trusting its caller, and never hands out a sample that is not finite: an IR
    the chain cannot compute (a reference spectrum with empty bins, say) comes
    out silent. One instance per thread; nothing is allocated per call. */
class SlotChain
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;
    static constexpr double sampleRate = IRGeometry::sampleRate;

    /** Receives the compensation step; null when no reference is active. */
    using Compensation = std::function<void (double* samples)>;

    SlotChain();

    /** processed receives irLength samples; conditioned is left untouched. */
    void process (const SlotParameters& parameters, const double* conditioned, const Compensation& compensate, double* processed);

private:
    void applyFilter (FilterSection& section, double frequency, int activeType, double offFrequency, double* samples);

    IRConditioner conditioner;
    FilterSection lowCutSection, highCutSection;
};
