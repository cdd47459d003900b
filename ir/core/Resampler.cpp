#include "ir/core/Resampler.h"

#include <algorithm>
#include <cmath>

namespace
{
// The Blackman window's 0.42 and 0.08 as they are held in single precision.
constexpr double blackmanA0 = 0.41999998688697815;
constexpr double blackmanA2 = 0.07999999821186066;
// Keeps the sinc argument off exact zero.
constexpr double sincOffset = 1e-18;
constexpr int centreTap = resamplerTaps / 2;
// Last tap index relative to d, the input sample under the window's centre.
constexpr int tapsBeforeCentre = centreTap - 1;
} // namespace

void buildResamplerTable (double* table, double cutoff)
{
    if (table == nullptr)
        return;

    for (int r = 0; r < resamplerPhases; ++r)
    {
        const double f = r * (1.0 / resamplerPhases);
        double* row = table + r * resamplerTaps;
        double sum = 0.0;

        for (int j = 0; j < resamplerTaps; ++j)
        {
            const double x = j + f;
            const double w = blackmanA0 - 0.5 * std::cos (2.0 * M_PI * x / resamplerTaps)
                             + blackmanA2 * std::cos (4.0 * M_PI * x / resamplerTaps);
            const double t = (centreTap - x) * cutoff + sincOffset;
            row[j] = t == 0.0 ? w : std::sin (M_PI * t) / (M_PI * t) * w;
            sum += row[j];
        }

        for (int j = 0; j < resamplerTaps; ++j)
            row[j] /= sum;
    }
}

double resamplerCutoffFor (double inputRate)
{
    if (inputRate <= targetSampleRate)
        return resamplerCutoff;

    return resamplerCutoff * targetSampleRate / inputRate;
}

void resampleIR (const double* input, int inputCount, double* output, int outputCount, double a, const double* table)
{
    const double step = 1.0 - a;

    // The read position only ever moves forward through the input.
    if (input == nullptr || output == nullptr || table == nullptr || ! (step > 0.0 && std::isfinite (step)))
        return;
    double p = 0.0;

    for (int i = 0; i < outputCount; ++i, p += step)
    {
        auto n = (long long) p;
        const auto b = (int) ((p - (double) n) * resamplerPhases);
        int row = resamplerPhases - b;

        if (b == 0)
        {
            row = 0;
            --n;
        }

        // Window over input samples n - 31 .. n + 32, clipped to the input.
        const long long firstInput = n - tapsBeforeCentre;
        const int firstTap = (int) std::max (0LL, -firstInput);
        const int endTap = (int) std::clamp ((long long) inputCount - firstInput, 0LL, (long long) resamplerTaps);
        const double* taps = table + row * resamplerTaps;
        double sum = 0.0;

        for (int k = firstTap; k < endTap; ++k)
            sum += input[firstInput + k] * taps[k];

        output[i] = sum;
    }
}

IRResampler::IRResampler()
    : standardTable (resamplerTableSize)
{
    buildResamplerTable (standardTable.data(), resamplerCutoff);
}

int IRResampler::inputSamplesNeeded (double inputRate, int outputCount)
{
    // The last output's window reaches 32 samples past its position.
    return (int) std::ceil (outputCount * inputRate / targetSampleRate) + centreTap;
}

void IRResampler::resample (const double* input, int inputCount, double inputRate, double* output, int outputCount)
{
    if (! (inputRate > 0.0 && std::isfinite (inputRate)))
        return;

    const double a = 1.0 - inputRate / targetSampleRate;

    if (inputRate <= targetSampleRate)
    {
        resampleIR (input, inputCount, output, outputCount, a, standardTable.data());
        return;
    }

    resampleIR (input, inputCount, output, outputCount, a, highRateTableFor (inputRate));
}

const double* IRResampler::highRateTableFor (double inputRate)
{
    auto found = std::find_if (highRateTables.begin(), highRateTables.end(), [inputRate] (const RateTable& t)
                               { return t.rate == inputRate; });

    if (found == highRateTables.end())
    {
        if (highRateTables.size() < highRateTablesKept)
            highRateTables.push_back ({ 0.0, std::vector<double> (resamplerTableSize) });

        found = highRateTables.end() - 1;
        buildResamplerTable (found->taps.data(), resamplerCutoffFor (inputRate));
        found->rate = inputRate;
    }

    std::rotate (highRateTables.begin(), found, found + 1);
    return highRateTables.front().taps.data();
}
