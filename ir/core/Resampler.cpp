#include "ir/core/Resampler.h"

#include <algorithm>
#include <cmath>
#include <mutex>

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

namespace
{
// Where one output's 64-tap window falls: its first input sample, the taps
// that land inside the input, and its table row.
struct Window
{
    long long firstInput = 0;
    int firstTap = 0;
    int endTap = 0;
    const double* taps = nullptr;

    bool isWhole() const noexcept { return firstTap == 0 && endTap == resamplerTaps; }
};

Window windowAt (double p, int inputCount, const double* table) noexcept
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
    Window window;
    window.firstInput = n - tapsBeforeCentre;
    window.firstTap = (int) std::max (0LL, -window.firstInput);
    window.endTap = (int) std::clamp ((long long) inputCount - window.firstInput, 0LL, (long long) resamplerTaps);
    window.taps = table + row * resamplerTaps;
    return window;
}

double dotProduct (const double* input, const Window& window) noexcept
{
    double sum = 0.0;

    for (int k = window.firstTap; k < window.endTap; ++k)
        sum += input[window.firstInput + k] * window.taps[k];

    return sum;
}

// Outputs whose windows lie wholly inside the input are summed this many
// side by side: each keeps its own sum, taken in tap order exactly as one
// output alone, so the results do not change; the separate sums only let
// the processor work on several at once.
constexpr int outputsAtOnce = 8;

void dotProducts (const double* input, const Window (&windows)[outputsAtOnce], double* output) noexcept
{
    const double* inputs[outputsAtOnce];
    double sums[outputsAtOnce];

    for (int j = 0; j < outputsAtOnce; ++j)
    {
        inputs[j] = input + windows[j].firstInput;
        sums[j] = 0.0;
    }

    for (int k = 0; k < resamplerTaps; ++k)
        for (int j = 0; j < outputsAtOnce; ++j)
            sums[j] += inputs[j][k] * windows[j].taps[k];

    std::copy (sums, sums + outputsAtOnce, output);
}
} // namespace

void resampleIR (const double* input, int inputCount, double* output, int outputCount, double a, const double* table)
{
    const double step = 1.0 - a;

    // The read position only ever moves forward through the input.
    if (input == nullptr || output == nullptr || table == nullptr || ! (step > 0.0 && std::isfinite (step)))
        return;
    double p = 0.0;
    int i = 0;

    while (i < outputCount)
    {
        if (i + outputsAtOnce <= outputCount)
        {
            // The positions are stepped one by one, as for single outputs.
            Window windows[outputsAtOnce];
            auto next = p;
            bool whole = true;

            for (auto& window : windows)
            {
                window = windowAt (next, inputCount, table);
                whole = whole && window.isWhole();
                next += step;
            }

            if (whole)
            {
                dotProducts (input, windows, output + i);
                i += outputsAtOnce;
                p = next;
                continue;
            }
        }

        const auto window = windowAt (p, inputCount, table);

        // The read position only moves forward: once a window starts past
        // the input, this output and every later one are 0.0.
        if (window.firstInput >= inputCount)
        {
            std::fill (output + i, output + outputCount, 0.0);
            return;
        }

        output[i++] = dotProduct (input, window);
        p += step;
    }
}

namespace
{
// The tables built so far, shared by every resampler in the process. A table
// is built outside the lock, so threads that need different tables build
// them side by side; two threads that need the same new one may both build
// it, and the first one stored is the one both use.
class SharedResamplerTables
{
public:
    IRResampler::Table get (double cutoff)
    {
        if (auto table = find (cutoff))
            return table;

        auto built = std::make_shared<std::vector<double>> (resamplerTableSize);
        buildResamplerTable (built->data(), cutoff);

        const std::lock_guard<std::mutex> guard (lock);

        if (auto table = findLocked (cutoff))
            return table;

        recent.insert (recent.begin(), { cutoff, built });

        if (recent.size() > tablesKept)
            recent.pop_back();

        return built;
    }

private:
    // Enough for every rate a collection commonly holds; 1 MiB each.
    static constexpr size_t tablesKept = 8;

    IRResampler::Table find (double cutoff)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return findLocked (cutoff);
    }

    IRResampler::Table findLocked (double cutoff)
    {
        const auto found = std::find_if (recent.begin(), recent.end(), [cutoff] (const auto& entry)
                                         { return entry.first == cutoff; });

        if (found == recent.end())
            return {};

        std::rotate (recent.begin(), found, found + 1);
        return recent.front().second;
    }

    std::mutex lock;
    // Most recently used first.
    std::vector<std::pair<double, IRResampler::Table>> recent;
};
} // namespace

IRResampler::Table IRResampler::sharedTable (double cutoff)
{
    static SharedResamplerTables tables;
    return tables.get (cutoff);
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
        if (standardTable == nullptr)
            standardTable = sharedTable (resamplerCutoff);

        resampleIR (input, inputCount, output, outputCount, a, standardTable->data());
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
            highRateTables.emplace_back();

        found = highRateTables.end() - 1;
        *found = { inputRate, sharedTable (resamplerCutoffFor (inputRate)) };
    }

    std::rotate (highRateTables.begin(), found, found + 1);
    return highRateTables.front().taps->data();
}
