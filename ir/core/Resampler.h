#pragma once

#include "base/IRGeometry.h"

#include <cstddef>
#include <memory>
#include <vector>

// Windowed-sinc polyphase resampling of IRs to 48 kHz.
//
// The table holds 2048 fractional phases of 64 taps each, row-major: row r
// holds the taps for the fractional offset r / 2048, each row scaled to unit
// DC gain. resampleIR allocates nothing; IRResampler allocates a table only
// for a cut-off no resampler in the process holds yet.
static constexpr int resamplerPhases = 2048;
static constexpr int resamplerTaps = 64;
static constexpr int resamplerTableSize = resamplerPhases * resamplerTaps;
// Cut-off relative to the input's Nyquist frequency for rates up to 48 kHz.
static constexpr double resamplerCutoff = 0.8;
static constexpr double targetSampleRate = IRGeometry::sampleRate;

// Fills table (resamplerTableSize doubles) with a Blackman-windowed sinc of
// the given cut-off.
void buildResamplerTable (double* table, double cutoff);

// The cut-off for an input rate: 0.8 of the lower of the two Nyquist
// frequencies, expressed against the input's, so a higher input rate is
// band-limited to the output's band rather than aliased into it.
double resamplerCutoffFor (double inputRate);

// Produces outputCount samples from inputCount, reading the input at step
// 1 - a per output (a = 1 - inputRate / 48000). Each output is one 64-tap dot
// product over input samples d - 31 to d + 32; taps before the first or past
// the last input sample read silence, so outputs past the input's end are 0.
void resampleIR (const double* input, int inputCount, double* output, int outputCount, double a, const double* table);

// Brings IRs at any rate to 48 kHz. Every resampler in the process shares
// the tables: each one is built by the first resampler that needs it and
// kept while any resampler holds it, and the last few built stay for later
// resamplers, so loaders made one after another, or side by side on worker
// threads, build a table only once. A resampler holds the table for rates up
// to 48 kHz and the last few higher rates' tables it used, so a batch that
// switches between 88.2 and 96 kHz looks each up once. One instance per
// owner, used from one thread; the shared tables are guarded by their own
// lock and never change once built.
class IRResampler
{
public:
    // Resamples inputCount samples at inputRate into outputCount samples at
    // 48 kHz. A file at 96 kHz needs 2 x outputCount input samples to fill the
    // output; whatever the input lacks comes out as silence. A rate of 0 or
    // below leaves the output untouched.
    void resample (const double* input, int inputCount, double inputRate, double* output, int outputCount);

    // Input samples needed to cover outputCount samples at 48 kHz.
    static int inputSamplesNeeded (double inputRate, int outputCount);

    using Table = std::shared_ptr<const std::vector<double>>;

private:
    // Higher rates whose tables one resampler holds (1 MiB each); past that
    // the least recently used one is let go.
    static constexpr size_t highRateTablesKept = 4;

    struct RateTable
    {
        double rate = 0.0;
        Table taps;
    };

    // The shared table for a cut-off, built on first use.
    static Table sharedTable (double cutoff);
    const double* highRateTableFor (double inputRate);

    Table standardTable;
    // Most recently used first.
    std::vector<RateTable> highRateTables;
};
