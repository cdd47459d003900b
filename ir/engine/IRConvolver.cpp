#include "ir/engine/IRConvolver.h"

#include "base/DoublePair.h"
#include "ir/engine/LiveRateResampler.h"
#include "ir/engine/SampleChecks.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isUsableRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0;
}
} // namespace

IRConvolver::Filter::Filter()
    : head ((size_t) partitionSize),
      tailRe ((size_t) (maxPartitions - 1) * binStride),
      tailIm ((size_t) (maxPartitions - 1) * binStride)
{
}

IRConvolver::ChannelState::ChannelState()
    : history (2 * (size_t) partitionSize),
      tailOut ((size_t) partitionSize),
      spectraRe ((size_t) maxPartitions * binStride),
      spectraIm ((size_t) maxPartitions * binStride)
{
    // The audio thread writes these: the small ones are written here, the
    // spectrum rings by prepare, so that no page of them is first used in a
    // callback.
    clear();
}

void IRConvolver::ChannelState::clear() noexcept
{
    history.clear();
    tailOut.clear();
    position = 0;
    ringPosition = 0;
    validSpectra = 0;
}

IRConvolver::IRConvolver()
    : source ((size_t) irLength),
      builtTaps ((size_t) maxTaps),
      partitionScratch (2 * (size_t) partitionSize),
      builderFft (2 * partitionSize),
      audioFft (2 * partitionSize),
      accumulatorRe ((size_t) binStride),
      accumulatorIm ((size_t) binStride),
      inverseOut (2 * (size_t) partitionSize)
{
    // Written once here, so that no page of the audio thread's work area is first used in a callback.
    for (auto* buffer : { &accumulatorRe, &accumulatorIm, &inverseOut })
        buffer->clear();
}

IRConvolver::~IRConvolver() = default;

int IRConvolver::tapsForRate (double sampleRate) noexcept
{
    if (! isUsableRate (sampleRate))
        return liveTapsAt48k;

    const double taps = std::round (liveTapsAt48k * sampleRate / irSampleRate) + rateConversionDelay (sampleRate);
    return (int) std::clamp (taps, 1.0, (double) maxTaps);
}

int IRConvolver::rateConversionDelay (double sampleRate) noexcept
{
    if (! isUsableRate (sampleRate) || sampleRate == irSampleRate)
        return 0;
    return resamplingDelay (irSampleRate, sampleRate);
}

bool IRConvolver::loadIR (const double* ir)
{
    if (ir == nullptr || ! allFinite (ir, irLength))
        return false;

    const juce::ScopedLock sl (buildLock);

    if (! buildFilter (filters[(size_t) backSlot], ir))
        return false;

    std::copy (ir, ir + irLength, source.data());
    sourceLoaded = true;
    publishBuiltFilter();
    return true;
}

void IRConvolver::prepare (double deviceSampleRate)
{
    const juce::ScopedLock sl (buildLock);

    deviceRate = isUsableRate (deviceSampleRate) ? deviceSampleRate : irSampleRate;
    clearHistory();
    // The rings' pages are first used here, not in the callbacks that fill them.
    for (auto& channel : channels)
    {
        channel.spectraRe.clear();
        channel.spectraIm.clear();
    }

    if (sourceLoaded && buildFilter (filters[(size_t) backSlot], source.data()))
        publishBuiltFilter();
}

bool IRConvolver::buildFilter (Filter& filter, const double* ir)
{
    const int tapCount = tapsForRate (deviceRate);
    const int partitions = (tapCount + partitionSize - 1) / partitionSize;

    builtTaps.clear();
    if (deviceRate == irSampleRate)
        std::copy (ir, ir + tapCount, builtTaps.data());
    else
        resampleImpulseResponse (ir, irLength, irSampleRate, builtTaps.data(), tapCount, deviceRate);

    if (! allFinite (builtTaps.data(), tapCount))
        return false;

    const double scale = builderFft.inverseScale();
    double* scratch = partitionScratch.data();

    for (int p = 1; p < partitions; ++p)
    {
        std::copy (builtTaps.data() + p * partitionSize, builtTaps.data() + (p + 1) * partitionSize, scratch);
        std::fill (scratch + partitionSize, scratch + 2 * partitionSize, 0.0);

        double* re = filter.tailRe.data() + (size_t) (p - 1) * binStride;
        double* im = filter.tailIm.data() + (size_t) (p - 1) * binStride;
        builderFft.forward (scratch, re, im);

        for (int k = 0; k < numBins; ++k)
        {
            re[k] *= scale;
            im[k] *= scale;
        }

        // Taps near the largest double can overflow in the transform.
        if (! allFinite (re, numBins) || ! allFinite (im, numBins))
            return false;
    }

    std::copy (builtTaps.data(), builtTaps.data() + partitionSize, filter.head.data());
    filter.tapCount = tapCount;
    filter.partitions = partitions;
    filter.sampleRate = deviceRate;
    filter.serial = ++serialCounter;
    return true;
}

void IRConvolver::publishBuiltFilter()
{
    const Filter& built = filters[(size_t) backSlot];
    newestTapCount.store (built.tapCount);
    newestRate.store (built.sampleRate);
    newestSerial.store (built.serial);

    const int previous = middleSlot.exchange (backSlot | freshBit, std::memory_order_acq_rel);
    backSlot = previous & ~freshBit;
}

void IRConvolver::takeNewestFilter (int channel) noexcept
{
    static_assert (numChannels == 2, "each channel has exactly one other");
    int& own = channelSlots[(size_t) channel];
    int& other = channelSlots[(size_t) (1 - channel)];
    // A channel between partitions has no filter to keep, so it follows too.
    const bool otherBetweenPartitions = channels[(size_t) (1 - channel)].position == 0;

    const auto follow = [&]
    {
        own = newestHeldSlot;
        if (otherBetweenPartitions)
            other = newestHeldSlot;
    };
    follow();

    // A fresh filter is taken in exchange for the held slot neither channel
    // uses; while the other channel still finishes a partition with an older
    // filter, both held slots are in use and the fresh one waits.
    if ((middleSlot.load (std::memory_order_relaxed) & freshBit) == 0 || own != other)
        return;

    int& unused = heldSlots[0] == own ? heldSlots[1] : heldSlots[0];
    const int previous = middleSlot.exchange (unused, std::memory_order_acq_rel);
    unused = previous & ~freshBit;
    newestHeldSlot = unused;
    follow();
    activeSerial.store (filters[(size_t) newestHeldSlot].serial, std::memory_order_relaxed);
}

void IRConvolver::clearHistory() noexcept
{
    for (auto& channel : channels)
        channel.clear();
}

void IRConvolver::processChannel (float* samples, int count, int channel) noexcept
{
    process (samples, count, channel);
}

void IRConvolver::processChannel (double* samples, int count, int channel) noexcept
{
    process (samples, count, channel);
}

template <typename Sample>
void IRConvolver::process (Sample* samples, int count, int channel) noexcept
{
    if (! enabled.load() || channel < 0 || channel >= numChannels || samples == nullptr)
        return;

    ChannelState& state = channels[(size_t) channel];
    int done = 0;

    while (done < count)
    {
        // A new filter is taken only where a partition of this channel starts,
        // so that all of a partition's output comes from one filter.
        if (state.position == 0)
        {
            takeNewestFilter (channel);
            if (filters[(size_t) channelSlots[(size_t) channel]].tapCount == 0)
                return;
            startPartition (state, filters[(size_t) channelSlots[(size_t) channel]]);
        }

        const Filter& filter = filters[(size_t) channelSlots[(size_t) channel]];
        const int segment = std::min (count - done, partitionSize - state.position);
        filterSegment (state, filter, samples + done, segment);
        state.position += segment;
        done += segment;

        if (state.position == partitionSize)
        {
            finishPartition (state);
            state.position = 0;
        }
    }
}

template <typename Sample>
void IRConvolver::filterSegment (ChannelState& state, const Filter& filter, Sample* samples, int count) noexcept
{
    double* const history = state.history.data();
    const int start = partitionSize + state.position;

    for (int i = 0; i < count; ++i)
        history[start + i] = samples[i];

    // The first partition in direct form. Eight outputs at a time stay in
    // registers while the taps run past them; the sum of each output is taken
    // in tap order, as in the plain direct form.
    const double* head = filter.head.data();
    const double* tail = state.tailOut.data() + state.position;
    int i0 = 0;

    for (; i0 + outputsPerStep <= count; i0 += outputsPerStep)
    {
        DoublePair y[pairsPerStep];
        for (int m = 0; m < pairsPerStep; ++m)
            y[m] = DoublePair::load (tail + i0 + 2 * m);

        for (int k = 0; k < partitionSize; ++k)
        {
            const auto tap = DoublePair::broadcast (head[k]);
            const double* x = history + start + i0 - k;
            for (int m = 0; m < pairsPerStep; ++m)
                y[m] = y[m] + tap * DoublePair::load (x + 2 * m);
        }

        double out[outputsPerStep];
        for (int m = 0; m < pairsPerStep; ++m)
            y[m].store (out + 2 * m);
        for (int j = 0; j < outputsPerStep; ++j)
            samples[i0 + j] = (Sample) out[j];
    }

    for (; i0 < count; ++i0)
    {
        double y = tail[i0];
        for (int k = 0; k < partitionSize; ++k)
            y += head[k] * history[start + i0 - k];
        samples[i0] = (Sample) y;
    }
}

void IRConvolver::finishPartition (ChannelState& state) noexcept
{
    double* const history = state.history.data();

    // The spectrum of the last two partitions of input joins the ring.
    const size_t newest = (size_t) state.ringPosition * binStride;
    audioFft.forward (history, state.spectraRe.data() + newest, state.spectraIm.data() + newest);
    state.ringPosition = (state.ringPosition + 1) % maxPartitions;
    state.validSpectra = std::min (state.validSpectra + 1, maxPartitions);

    std::copy (history + partitionSize, history + 2 * partitionSize, history);
}

void IRConvolver::startPartition (ChannelState& state, const Filter& filter) noexcept
{
    // Partitions 1 and up give this partition's output in full at its start:
    // they only need input that is already complete. Spectra from before the
    // last clear are not used.
    const int usable = std::min (filter.partitions - 1, state.validSpectra);
    if (usable <= 0)
    {
        state.tailOut.clear();
        return;
    }

    int slots[maxPartitions];
    for (int p = 1; p <= usable; ++p)
        slots[p] = ((state.ringPosition - p + maxPartitions) % maxPartitions) * binStride;

    // Eight bins at a time stay in registers while the partitions run past
    // them. The padding bins are zero in every spectrum, so whole groups of
    // eight cover them without a remainder loop.
    double* accRe = accumulatorRe.data();
    double* accIm = accumulatorIm.data();
    const double* spectraRe = state.spectraRe.data();
    const double* spectraIm = state.spectraIm.data();

    for (int b = 0; b < binStride; b += binsPerStep)
    {
        DoublePair sumRe[pairsPerStep], sumIm[pairsPerStep];
        for (int m = 0; m < pairsPerStep; ++m)
            sumRe[m] = sumIm[m] = DoublePair::zero();

        for (int p = 1; p <= usable; ++p)
        {
            const double* xr = spectraRe + slots[p] + b;
            const double* xi = spectraIm + slots[p] + b;
            const double* hr = filter.tailRe.data() + (size_t) (p - 1) * binStride + b;
            const double* hi = filter.tailIm.data() + (size_t) (p - 1) * binStride + b;

            for (int m = 0; m < pairsPerStep; ++m)
            {
                const auto ar = DoublePair::load (xr + 2 * m), ai = DoublePair::load (xi + 2 * m);
                const auto br = DoublePair::load (hr + 2 * m), bi = DoublePair::load (hi + 2 * m);
                sumRe[m] = sumRe[m] + (ar * br - ai * bi);
                sumIm[m] = sumIm[m] + (ar * bi + ai * br);
            }
        }

        for (int m = 0; m < pairsPerStep; ++m)
        {
            sumRe[m].store (accRe + b + 2 * m);
            sumIm[m].store (accIm + b + 2 * m);
        }
    }

    // Overlap-save: the second half of the circular result is the linear one.
    audioFft.inverse (accRe, accIm, inverseOut.data());
    std::copy (inverseOut.data() + partitionSize, inverseOut.data() + 2 * partitionSize, state.tailOut.data());
}
