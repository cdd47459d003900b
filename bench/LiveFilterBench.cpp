// Live monitoring: CabinetAudioProcessor::processBlock on 64-sample stereo
// blocks with the 2048-tap mix, beside three filters of the same taps doing the
// same work (float in, double filter with carried state, float out): the plain
// scalar direct form, the direct form with its loops ordered so the compiler
// vectorises them (the honest baseline), and a zero-latency partitioned
// filter on FFTW built with the same flags. Each run also reports how far its
// filter's double output lies from the scalar direct form's (relative to the
// largest output).

#include "ir/live/CabinetAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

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

/** The direct form over a delay line that carries from block to block. In the
    textbook order (tap loop inside) it is one multiply-add per tap per sample;
    with the tap loop outside, each tap is one multiply-add across the whole
    block, which the compiler turns into vector instructions. */
template <bool tapLoopOutside>
class DirectForm
{
public:
    explicit DirectForm (const double* firstTaps)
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

        if constexpr (tapLoopOutside)
        {
            double sums[blockSize] = {};
            for (int k = 0; k < taps; ++k)
            {
                const double c = coefficients[(size_t) k];
                const double* x = line.data() + taps - 1 - k;
                for (int n = 0; n < count; ++n)
                    sums[n] += c * x[n];
            }
            for (int n = 0; n < count; ++n)
                samples[n] = (Sample) sums[n];
        }
        else
        {
            for (int n = 0; n < count; ++n)
            {
                double sum = 0.0;
                for (int k = 0; k < taps; ++k)
                    sum += coefficients[(size_t) k] * line[(size_t) (taps - 1 + n - k)];
                samples[n] = (Sample) sum;
            }
        }

        std::copy (line.begin() + count, line.begin() + count + taps - 1, line.begin());
    }

private:
    std::vector<double> coefficients;
    std::vector<std::vector<double>> lines;
};

using ScalarDirectForm = DirectForm<false>;
using VectorisedDirectForm = DirectForm<true>;

/** Zero-latency uniformly partitioned convolution on FFTW: the taps cut into
    block-sized partitions, each block transformed once (overlap-save, twice
    the block long) and multiplied against every partition's spectrum through a
    ring of past input spectra. Blocks must be blockSize samples. */
class FftwPartitioned
{
public:
    explicit FftwPartitioned (const double* firstTaps)
        : time (fftw_alloc_real (2 * blockSize)), spectrum (fftw_alloc_complex (bins)), forwardPlan (fftw_plan_dft_r2c_1d (2 * blockSize, time, spectrum, FFTW_MEASURE)), inversePlan (fftw_plan_dft_c2r_1d (2 * blockSize, spectrum, time, FFTW_MEASURE)), filterRe (partitions * bins), filterIm (partitions * bins), states (channels)
    {
        for (int p = 0; p < partitions; ++p)
        {
            std::fill (time, time + 2 * blockSize, 0.0);
            for (int i = 0; i < blockSize; ++i)
                time[i] = firstTaps[p * blockSize + i] / (2.0 * blockSize);
            fftw_execute (forwardPlan);
            for (int k = 0; k < bins; ++k)
            {
                filterRe[(size_t) (p * bins + k)] = spectrum[k][0];
                filterIm[(size_t) (p * bins + k)] = spectrum[k][1];
            }
        }
    }

    ~FftwPartitioned()
    {
        fftw_destroy_plan (forwardPlan);
        fftw_destroy_plan (inversePlan);
        fftw_free (spectrum);
        fftw_free (time);
    }

    template <typename Sample>
    void process (Sample* samples, int count, int channel)
    {
        auto& state = states[(size_t) channel];
        std::copy (state.previous.begin(), state.previous.end(), time);
        for (int i = 0; i < count; ++i)
            time[blockSize + i] = state.previous[(size_t) i] = samples[i];
        fftw_execute (forwardPlan);

        double* historyRe = state.historyRe.data() + state.head * bins;
        double* historyIm = state.historyIm.data() + state.head * bins;
        for (int k = 0; k < bins; ++k)
        {
            historyRe[k] = spectrum[k][0];
            historyIm[k] = spectrum[k][1];
        }

        double sumRe[bins] = {}, sumIm[bins] = {};
        for (int p = 0; p < partitions; ++p)
        {
            const auto slot = (state.head - p + partitions) % partitions;
            const double* xr = state.historyRe.data() + slot * bins;
            const double* xi = state.historyIm.data() + slot * bins;
            const double* hr = filterRe.data() + p * bins;
            const double* hi = filterIm.data() + p * bins;
            for (int k = 0; k < bins; ++k)
            {
                sumRe[k] += xr[k] * hr[k] - xi[k] * hi[k];
                sumIm[k] += xr[k] * hi[k] + xi[k] * hr[k];
            }
        }
        for (int k = 0; k < bins; ++k)
        {
            spectrum[k][0] = sumRe[k];
            spectrum[k][1] = sumIm[k];
        }
        fftw_execute (inversePlan);
        for (int i = 0; i < count; ++i)
            samples[i] = (Sample) time[blockSize + i];
        state.head = (state.head + 1) % partitions;
    }

private:
    static constexpr int bins = blockSize + 1;
    static constexpr int partitions = taps / blockSize;

    struct ChannelState
    {
        std::vector<double> previous = std::vector<double> (blockSize);
        std::vector<double> historyRe = std::vector<double> (partitions * bins);
        std::vector<double> historyIm = std::vector<double> (partitions * bins);
        int head = 0;
    };

    double* time;
    fftw_complex* spectrum;
    fftw_plan forwardPlan, inversePlan;
    std::vector<double> filterRe, filterIm;
    std::vector<ChannelState> states;
};

/** Runs a filter and the scalar direct form over the same 200 blocks; the
    largest difference relative to the largest output. */
template <typename Filter>
double relativeErrorAgainstDirectForm (const std::vector<double>& mix, Filter& filter)
{
    ScalarDirectForm direct (mix.data());

    double largest = 0.0, worst = 0.0;
    for (int block = 0; block < 200; ++block)
    {
        const auto input = noiseBlock ((unsigned) block, blockSize);
        std::vector<double> a (input.begin(), input.end()), b = a;
        filter.process (a.data(), blockSize, 0);
        direct.process (b.data(), blockSize, 0);
        for (int i = 0; i < blockSize; ++i)
        {
            largest = std::max (largest, std::abs (b[(size_t) i]));
            worst = std::max (worst, std::abs (a[(size_t) i] - b[(size_t) i]));
        }
    }
    return worst / largest;
}

/** The processor's own filter, outside the processor, for the accuracy check. */
struct ProcessorFilter
{
    IRConvolver convolver;

    explicit ProcessorFilter (const double* mix)
    {
        convolver.setEnabled (true);
        convolver.loadIR (mix);
    }

    void process (double* samples, int count, int channel) { convolver.processChannel (samples, count, channel); }
};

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
    ProcessorFilter filter (mix.data());
    state.counters["relErrorVsDirect"] = relativeErrorAgainstDirectForm (mix, filter);
}

template <typename Filter>
void runFilter (benchmark::State& state)
{
    const auto mix = decayingMix();
    Filter filter (mix.data());
    const auto input = noiseBlock (1u, blockSize);
    std::vector<float> block ((size_t) blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < channels; ++c)
        {
            std::copy (input.begin(), input.end(), block.begin());
            filter.process (block.data(), blockSize, c);
            benchmark::DoNotOptimize (block.data());
        }
    }

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
    Filter checked (mix.data());
    state.counters["relErrorVsDirect"] = relativeErrorAgainstDirectForm (mix, checked);
}

void BM_ScalarDirectFormFir (benchmark::State& state) { runFilter<ScalarDirectForm> (state); }
void BM_VectorisedDirectFormFir (benchmark::State& state) { runFilter<VectorisedDirectForm> (state); }
void BM_FftwZeroLatencyFir (benchmark::State& state) { runFilter<FftwPartitioned> (state); }
} // namespace

BENCHMARK (BM_CabinetProcessBlock);
BENCHMARK (BM_ScalarDirectFormFir);
BENCHMARK (BM_VectorisedDirectFormFir);
BENCHMARK (BM_FftwZeroLatencyFir);
