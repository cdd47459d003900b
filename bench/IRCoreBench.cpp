// The IR signal-processing core: the FFT beside FFTW, minimum phase, the
// Lumaspan conversion beside the full direct convolution it replaces, and
// resampling of one 44.1 kHz IR.
#include "ir/core/FftDouble.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/LumaspanConverter.h"
#include "ir/core/Resampler.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The generator is made and seeded anew in each call, so runs are repeatable and two delays give
// the same noise shifted: sample 7 + k with delay 7 equals sample 40 + k with delay 40.
std::vector<double> roomLikeIR (int delay = 40)
{
    std::mt19937 rng (42);
    std::normal_distribution<double> dist;
    std::vector<double> x (fftLength, 0.0);

    // The decay counts from the onset: with delay 40 the gain is 1 at sample 40, about 0.37 at
    // 1540 and about 0.004 at 8191. Samples before the onset and from 8192 on stay zero.
    for (int i = delay; i < 8192; ++i)
        x[(size_t) i] = dist (rng) * std::exp (-(i - delay) / 1500.0);

    return x;
}

// Out of place with constant inputs, so each iteration transforms the same data and nothing has to
// be restored between them.
void fftDouble (benchmark::State& state, bool inverse)
{
    const auto re = roomLikeIR(), im = roomLikeIR (7);
    std::vector<double> outRe (fftLength), outIm (fftLength);

    for (auto _ : state)
    {
        fft_double (inverse, re.data(), im.data(), outRe.data(), outIm.data());
        benchmark::DoNotOptimize (outRe.data());
        benchmark::ClobberMemory();
    }
}

void fftw (benchmark::State& state, int sign)
{
    auto* in = fftw_alloc_complex (fftLength);
    auto* out = fftw_alloc_complex (fftLength);
    // Planning with FFTW_MEASURE overwrites both arrays, so the input has to be filled after this
    // call.
    auto plan = fftw_plan_dft_1d (fftLength, in, out, sign, FFTW_MEASURE);
    const auto re = roomLikeIR(), im = roomLikeIR (7);

    for (int i = 0; i < fftLength; ++i)
    {
        in[i][0] = re[(size_t) i];
        in[i][1] = im[(size_t) i];
    }

    for (auto _ : state)
    {
        fftw_execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }

    fftw_destroy_plan (plan);
    fftw_free (in);
    fftw_free (out);
}

void BM_FftDouble_Forward (benchmark::State& state) { fftDouble (state, false); }
void BM_FftDouble_Inverse (benchmark::State& state) { fftDouble (state, true); }
// FFTW's backward transform has the kernel sign of fft_double's forward one,
// and its forward one the inverse's. FFTW applies no 1/N; fft_double's inverse
// does.
void BM_Fftw_Forward (benchmark::State& state) { fftw (state, FFTW_BACKWARD); }
void BM_Fftw_Inverse (benchmark::State& state) { fftw (state, FFTW_FORWARD); }

// The benchmark's argument goes to makeMinimumPhase as its first parameter.
void BM_MinimumPhase (benchmark::State& state)
{
    IRConditioner conditioner;
    const auto ir = roomLikeIR (300);
    auto x = ir;

    for (auto _ : state)
    {
        state.PauseTiming();
        // The call below works in place, so without this copy the second iteration would process
        // the first one's result. Both vectors have the same size, so the copy reuses x's storage.
        x = ir;
        state.ResumeTiming();
        conditioner.makeMinimumPhase ((double) state.range (0), x.data());
        benchmark::DoNotOptimize (x.data());
    }
}

void BM_LumaspanConvert (benchmark::State& state)
{
    LumaspanConverter converter;
    const auto ir = roomLikeIR();
    auto x = ir;

    for (auto _ : state)
    {
        state.PauseTiming();
        x = ir;
        state.ResumeTiming();
        // Also in place, hence the untimed restore before each call.
        converter.convert (x.data());
        benchmark::DoNotOptimize (x.data());
    }
}

// The reference the converter is measured against: the full direct sum of
// 17408 outputs over a 17408-sample kernel buffer.
void BM_LumaspanFullDirectSum (benchmark::State& state)
{
    const auto residual = roomLikeIR();
    std::vector<double> kernel (17408, 0.0), convolution (17408);
    const auto& h = LumaspanConverter::getKernel();
    // The kernel may hold at most 17408 values; a shorter one leaves zeros behind it.
    std::copy (h.begin(), h.end(), kernel.begin());

    for (auto _ : state)
    {
        for (int n = 0; n < 17408; ++n)
        {
            double sum = 0.0;

            // The first bound keeps n - i from going negative, the second stays inside residual:
            // output 2 is r[0]k[2] + r[1]k[1] + r[2]k[0]. Zero samples are multiplied too.
            for (int i = 0; i <= n && i < fftLength; ++i)
                sum += residual[(size_t) i] * kernel[(size_t) (n - i)];

            convolution[(size_t) n] = sum;
        }

        benchmark::DoNotOptimize (convolution.data());
    }
}

void BM_Resample44100 (benchmark::State& state)
{
    IRResampler resampler;
    const auto ir = roomLikeIR();
    std::vector<double> out (8192);

    for (auto _ : state)
    {
        // Only the 8192 samples that can carry noise go in. The input is constant and out is
        // simply written again, so no restore is needed.
        resampler.resample (ir.data(), 8192, 44100.0, out.data(), 8192);
        benchmark::DoNotOptimize (out.data());
    }
}
} // namespace

BENCHMARK (BM_FftDouble_Forward)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Fftw_Forward)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FftDouble_Inverse)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Fftw_Inverse)->Unit (benchmark::kMicrosecond);
// Two separate runs, with 0 and 5 as the argument.
BENCHMARK (BM_MinimumPhase)->Arg (0)->Arg (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LumaspanConvert)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LumaspanFullDirectSum)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Resample44100)->Unit (benchmark::kMillisecond);
