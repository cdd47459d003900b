// Live monitoring: CabinetAudioProcessor::processBlock on 64-sample stereo
// blocks with the 2048-tap mix, beside a plain scalar direct-form FIR of the
// same taps doing the same work (float in, double filter with a carried delay
// line, float out). The processor's run also reports how far its filter's
// double output lies from the direct form's (relative to the largest output).

#include "ir/engine/CabinetAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int blockSize = 64;
constexpr int channels = 2;
constexpr int taps = IRConvolver::liveTapsAt48k;

std::vector<double> decayingMix()
{
    std::mt19937 random (17u);
    std::normal_distribution<double> noise;
    std::vector<double> mix ((size_t) IRConvolver::irLength);
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = 0.3 * noise (random) * std::exp (-(double) i / 600.0);
    return mix;
}

std::vector<float> noiseBlock (unsigned seed, int length)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> block ((size_t) length);
    for (auto& s : block)
        s = uniform (random);
    return block;
}

/** The filter as the textbook writes it: one multiply-add per tap per sample. */
class ScalarDirectForm
{
public:
    explicit ScalarDirectForm (const double* firstTaps)
        : coefficients (firstTaps, firstTaps + taps),
          lines (channels, std::vector<double> (taps - 1 + blockSize))
    {
    }

    template <typename Sample>
    void process (Sample* samples, int count, int channel)
    {
        auto& line = lines[(size_t) channel];
        for (int i = 0; i < count; ++i)
            line[(size_t) (taps - 1 + i)] = samples[i];

        for (int n = 0; n < count; ++n)
        {
            double sum = 0.0;
            for (int k = 0; k < taps; ++k)
                sum += coefficients[(size_t) k] * line[(size_t) (taps - 1 + n - k)];
            samples[n] = (Sample) sum;
        }

        std::copy (line.begin() + count, line.begin() + count + taps - 1, line.begin());
    }

private:
    std::vector<double> coefficients;
    std::vector<std::vector<double>> lines;
};

double relativeErrorAgainstDirectForm (const std::vector<double>& mix)
{
    IRConvolver convolver;
    convolver.setEnabled (true);
    convolver.loadIR (mix.data());
    ScalarDirectForm direct (mix.data());

    double largest = 0.0, worst = 0.0;
    for (int block = 0; block < 200; ++block)
    {
        const auto input = noiseBlock ((unsigned) block, blockSize);
        std::vector<double> a (input.begin(), input.end()), b = a;
        convolver.processChannel (a.data(), blockSize, 0);
        direct.process (b.data(), blockSize, 0);
        for (int i = 0; i < blockSize; ++i)
        {
            largest = std::max (largest, std::abs (b[(size_t) i]));
            worst = std::max (worst, std::abs (a[(size_t) i] - b[(size_t) i]));
        }
    }
    return worst / largest;
}

void BM_CabinetProcessBlock (benchmark::State& state)
{
    const auto mix = decayingMix();
    CabinetAudioProcessor processor;
    processor.setPlayConfigDetails (channels, channels, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    processor.loadIR (mix.data());
    processor.setParameterByName ("Volume Level", 0.9f);
    processor.setParameterByName ("Cabinet Enable", 1.0f);

    const auto input = noiseBlock (1u, blockSize);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
            std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
    state.counters["relErrorVsDirect"] = relativeErrorAgainstDirectForm (mix);
}
BENCHMARK (BM_CabinetProcessBlock);

void BM_ScalarDirectFormFir (benchmark::State& state)
{
    const auto mix = decayingMix();
    ScalarDirectForm direct (mix.data());
    const auto input = noiseBlock (1u, blockSize);
    std::vector<float> block ((size_t) blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
        {
            std::copy (input.begin(), input.end(), block.begin());
            direct.process (block.data(), blockSize, c);
            benchmark::DoNotOptimize (block.data());
        }
    }

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
}
BENCHMARK (BM_ScalarDirectFormFir);
} // namespace
