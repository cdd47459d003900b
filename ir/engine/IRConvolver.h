#pragma once

#include "base/IRGeometry.h"
#include "ir/engine/AlignedBuffer.h"
#include "ir/engine/RealFft.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The live-monitoring FIR filter of two channels: the first 42.7 ms of the mix
    (2048 taps at 48 kHz) applied to the audio interface's input, sample for
    sample the same as y[n] = sum over k of taps[k] * x[n - k] in double
    precision, with each channel's input history carried from block to block.

    The taps follow the device's sample rate: at any rate other than 48 kHz the
    mix is resampled so that the filter keeps its response and its length in
    time, behind a fixed lag of about half a millisecond (rateConversionDelay).

    Inside, the first partitionSize taps run in direct form and the rest as a
    uniformly partitioned overlap-save convolution, so the output has no added
    latency and matches the direct form to rounding.

    Threads and locks:
    - loadIR runs on the mix engine's thread (under its live-copy lock); prepare
      runs on the thread that starts the audio device, while no audio callback
      runs. Both build a new filter under the build lock, which the audio thread
      never takes.
    - A built filter is handed over through four filter slots and one atomic
      index: the builder fills its own slot and swaps it in; each channel takes
      the newest filter where a partition of its own input starts, so a change
      of filter falls between partitions and leaves the input history alone.
      When blocks are not whole partitions the channels reach their partition
      starts at different times: the audio side holds two slots, so one channel
      can finish a partition with the old filter while the other has begun
      with the new one. The audio thread never waits for a filter being built;
      processChannel and clearHistory never allocate and never block.
    - The enabled flag is an atomic written by the parameter thread.
*/
class IRConvolver
{
public:
    /** The mix: 16384 samples at 48 kHz. */
    static constexpr int irLength = IRGeometry::bufferLength;
    static constexpr double irSampleRate = IRGeometry::sampleRate;
    /** The part of the mix that reaches the live filter at 48 kHz (42.7 ms). */
    static constexpr int liveTapsAt48k = 2048;
    /** The same 42.7 ms at up to 384 kHz. */
    static constexpr int maxTaps = 16384;
    /** Taps run in direct form, and the length of each frequency-domain partition. */
    static constexpr int partitionSize = 64;
    static constexpr int numChannels = 2;

    IRConvolver();
    ~IRConvolver();

    /** Builds a filter from the first samples of ir (irLength samples at 48 kHz)
        for the current device rate and hands it to the audio thread. Refuses a
        null ir, an ir with a sample that is not finite, and a filter whose taps
        or spectra come out non-finite; then the previous filter stays.
        Not for the audio thread. */
    bool loadIR (const double* ir);

    /** Sets the device's rate, clears both channels' history and rebuilds the
        loaded filter for that rate. Only while no audio callback runs; the
        callbacks need it first, as it writes the pages the audio thread fills. */
    void prepare (double deviceSampleRate);

    /** Audio thread: filters count samples of channel 0 or 1 in place. Does
        nothing while disabled, for another channel, for null samples or before
        the first filter was built. */
    void processChannel (float* samples, int count, int channel) noexcept;

    /** The same filter over double samples: output exactly as computed, without
        the rounding to float. */
    void processChannel (double* samples, int count, int channel) noexcept;

    /** Audio thread (or while no callback runs): forgets both channels' input
        history, as at the start of a stream. */
    void clearHistory() noexcept;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled); }
    bool isEnabled() const noexcept { return enabled.load(); }

    /** The newest filter built: whether there is one, its length and its rate. */
    bool hasFilter() const noexcept { return newestSerial.load() != 0; }
    int getTapCount() const noexcept { return newestTapCount.load(); }
    double getFilterSampleRate() const noexcept { return newestRate.load(); }

    /** Each built filter gets the next serial number (from 1). The active serial
        is that of the filter the audio thread last filtered with (0: none yet). */
    std::uint32_t getFilterSerial() const noexcept { return newestSerial.load(); }
    std::uint32_t getActiveFilterSerial() const noexcept { return activeSerial.load(); }

    /** The number of taps that keeps the live filter's 42.7 ms at a rate. */
    static int tapsForRate (double sampleRate) noexcept;

    /** Samples by which the live filter lags the mix at a rate other than
        48 kHz (about half a millisecond), so that resampling loses nothing
        ahead of the mix's first sample; 0 at 48 kHz. */
    static int rateConversionDelay (double sampleRate) noexcept;

private:
    static constexpr int maxPartitions = maxTaps / partitionSize;
    static constexpr int numBins = partitionSize + 1;
    // Bins of one spectrum rounded up to whole cache lines (8 doubles).
    static constexpr int binStride = (numBins + 7) / 8 * 8;
    // Outputs and bins kept in registers at once by the inner loops.
    static constexpr int outputsPerStep = 8;
    static constexpr int binsPerStep = 8;
    static constexpr int pairsPerStep = 4;

    struct Filter
    {
        Filter();
        AlignedBuffer head; // the first partitionSize taps
        AlignedBuffer tailRe, tailIm; // spectra of partitions 1.., already scaled for the inverse
        int tapCount = 0;
        int partitions = 0;
        double sampleRate = irSampleRate;
        std::uint32_t serial = 0;
    };

    struct ChannelState
    {
        ChannelState();
        void clear() noexcept;
        AlignedBuffer history; // the previous and the current partition of input
        AlignedBuffer tailOut; // the later partitions' share of the current partition
        AlignedBuffer spectraRe, spectraIm; // input spectra, a ring of maxPartitions
        int position = 0; // samples of the current partition taken so far
        int ringPosition = 0; // where the next input spectrum goes
        int validSpectra = 0; // spectra taken since the last clear
    };

    bool buildFilter (Filter& filter, const double* ir);
    void publishBuiltFilter();
    void takeNewestFilter (int channel) noexcept;
    template <typename Sample>
    void process (Sample* samples, int count, int channel) noexcept;
    template <typename Sample>
    void filterSegment (ChannelState& state, const Filter& filter, Sample* samples, int count) noexcept;
    void startPartition (ChannelState& state, const Filter& filter) noexcept;
    void finishPartition (ChannelState& state) noexcept;

    std::atomic<bool> enabled { false };

    // Builder side, guarded by buildLock.
    juce::CriticalSection buildLock;
    AlignedBuffer source; // the loaded mix at 48 kHz
    bool sourceLoaded = false;
    double deviceRate = irSampleRate;
    std::uint32_t serialCounter = 0;
    AlignedBuffer builtTaps, partitionScratch;
    RealFft builderFft;
    int backSlot = 0;

    // Hand-over: the slot index in the low bits, freshBit when not yet taken.
    static constexpr int freshBit = 4;
    std::array<Filter, 4> filters;
    std::atomic<int> middleSlot { 1 };

    // Audio side: the two slots it holds, the one of them with the newest
    // filter it has taken, and the slot each channel filters with.
    std::array<int, 2> heldSlots { 2, 3 };
    int newestHeldSlot = 2;
    std::array<int, numChannels> channelSlots { 2, 2 };
    RealFft audioFft;
    std::array<ChannelState, numChannels> channels;
    AlignedBuffer accumulatorRe, accumulatorIm, inverseOut;

    std::atomic<int> newestTapCount { 0 };
    std::atomic<double> newestRate { irSampleRate };
    std::atomic<std::uint32_t> newestSerial { 0 }, activeSerial { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRConvolver)
};
