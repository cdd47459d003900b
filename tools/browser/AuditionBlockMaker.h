#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRExportOptions.h"
#include "ir/core/LumaspanConverter.h"

#include <vector>

struct IRRecord;

/** Turns a loaded IR into the unit's block as an audition sends it: the
    chosen channel, a WAV faded out at its own length, every kind of file
    brought to unit energy, and the Default Processing Mode applied to every
    IR whose file does not say it is processed already, a unit's own dump
    included. Unlike a converted file, an audition is heard beside the
    others, so each one is levelled and shaped the same way.

    It owns its buffer, conditioner and converter, allocated once, so an
    audition takes no lock of the mix engine. One thread at a time. */
class AuditionBlockMaker
{
public:
    AuditionBlockMaker();

    /** False, block unusable, when the IR cannot be made into a block. */
    bool makeBlock (const IRRecord& record, ProcessingMode mode, OutputFormat format, IRDataBlock& block);

private:
    std::vector<double> samples;
    IRConditioner conditioner;
    LumaspanConverter converter;
};
