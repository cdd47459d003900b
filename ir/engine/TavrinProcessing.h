#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"
#include "ir/engine/FftConvolver.h"
#include "ir/engine/MixOutput.h"
#include "ir/engine/MixerOwner.h"
#include "ir/engine/SlotChain.h"
#include "ir/engine/SlotParameters.h"

#include "device/protocol/DeviceRecords.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/LumaspanConverter.h"
#include "ir/core/ReferenceCompensator.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class LiveMonitorSink;
class TavrinCommunicator;
class TavrinSession;

/** The mix engine: a thread that, every 35 ms while anything changes,
    re-processes the mixer slots whose settings changed, mixes them in parallel
    (gain-weighted average) or in series (convolution chain), draws the plots
    and, in live mode, hands the mix to the live-monitoring sink. A cycle that
    finds nothing changed sends the thread to sleep until the session, the live
    or bypass switch or a recompute request wakes it. It also builds the device images of the
    mix and of single slots, and lends its conditioner to the tools.

    Thread contract:
    - "TavrinProcessing" runs the cycle (runCycle).
    - The message thread calls startProcessing, the polling members, the live
      and bypass switches, requestRecompute and the device exports.
    - Tool threads call the conditioning wrappers.
    Locks, always taken in this order and never the reverse: mix lock, then
    the session lock, then the DSP lock / plot lock / live-copy lock (the
    live-copy lock is held while the sink's filter is swapped).
    - mix lock: the slot chain, both mixes, the mix, the slot inputs, the
      processed slot IRs, the reference spectrum, the converter, the device block
      and both images. The user interface only tries it (isMixBusy, isMixValid);
      exports wait for it.
    - session lock: everything read from the session is copied under it.
    - plot lock: the plot copy and both plots. live-copy lock: the live copy
      and what the live sink is told (the cycle's live load, stopLiveMode).
    - DSP lock: the tools' conditioner.
    The live, bypass and force flags and the plot counter are atomics. Every long
    loop checks the thread's exit request, so stopping never has to kill it. */
class TavrinProcessing : public MixOutput,
                         private juce::Thread
{
public:
    static constexpr int irLength = IRGeometry::bufferLength;
    static constexpr int numMixerSlots = 8;
    static constexpr int plotPoints = 400;
    static constexpr int cyclePeriodMs = 35;
    static constexpr double sampleRate = IRGeometry::sampleRate;
    /** Image buffers hold the largest image of any model. */
    static constexpr int imageCapacity = maxSyxImageSize;

    TavrinProcessing();
    ~TavrinProcessing() override;

    /** Binds the session the cycles mix, the owner and the live-monitoring sink
        (may be null), clears all state and starts the thread. The session wakes
        the thread with every change from then on; the thread reads it on every
        cycle, so it must outlive the running thread. */
    void startProcessing (TavrinSession& session, MixerOwner& owner, LiveMonitorSink* liveSink);
    /** Binds and clears as startProcessing does, without starting the thread, for
        a caller that runs the cycles itself. Only while the thread is stopped. */
    void attach (TavrinSession& session, MixerOwner& owner, LiveMonitorSink* liveSink);
    bool isRunning() const { return isThreadRunning(); }
    /** Stops the thread, waiting for the cycle in progress to give up. Call it
        before the session goes away. */
    void stopProcessing();

    /** One cycle of the thread, on the caller's thread; only while the thread is
        not running. The cycle itself follows the reference slot: a reference
        loaded, cleared, muted or unmuted is compensated for at once. True when
        it found anything changed and mixed again. */
    bool runCycle();

    // Polling ------------------------------------------------------------------
    bool isMixBusy() const override;
    bool isMixValid() const override;
    /** 0: no valid plots (nothing mixed, or no live sink bound); any other
        value names one set of plots. */
    int getPlotCounter() const override { return plotCounter.load(); }
    void getWaveformPlot (juce::MemoryBlock& out) const override;
    void getSpectrumPlot (juce::MemoryBlock& out) const override;
    /** A copy of the last mix (16384 samples). */
    void getMix (std::vector<double>& out) const override;

    // Live monitoring ------------------------------------------------------------
    bool isLiveMode() const override { return liveMode.load(); }
    void startLiveMode();
    /** Leaves live mode: the live sink is silent when this returns (level 0,
        gain stage on), whatever a cycle running meanwhile had read. */
    void stopLiveMode();
    void setBypass (bool shouldBypass);
    bool isBypassed() const override { return bypass.load(); }
    void requestRecompute();
    /** Zeroes the first sample of a slot's processed IR. */
    void clearSlotOutput (int slot);

    // Reference compensation for the tools -----------------------------------------
    /** Divides the 16384 samples of buffer by a reference spectrum (the tools'
        compensation; the DSP lock). */
    void compensateWithReference (double* buffer, const double* referenceRe, const double* referenceIm);
    /** Loads a reference IR file and its spectrum for the tools; takes no lock. */
    static bool loadReferenceSpectrum (const juce::String& path, double* samples, double* referenceRe, double* referenceIm);

    // Device images ----------------------------------------------------------------
    /** The transaction engine that sends images to the unit; none until set. */
    void setCommunicator (TavrinCommunicator* newCommunicator) { communicator = newCommunicator; }
    /** Starts sending an image to the connected unit: as many bytes as an
        image of the connected model holds, none when no unit is identified.
        Without a transaction engine nothing happens; the engine reports the
        outcome through its events. Message thread. */
    void sendSyxImage (const juce::uint8* image) override;
    /** Mixes and builds the device image of the mix for a location (a scratch
        pad or a user cab) and number. False when there is nothing to mix or the
        image cannot be built; the image is then left as it was. */
    bool encodeMixForDevice (LocationKind locationType, int locationNumber, const DeviceInfo* device, const SystemInfo* system, const juce::String& name) override;
    /** Builds the device image of one slot's IR as loaded; false on failure. */
    bool encodeSlotForDevice (int slot, const juce::String& name, LocationKind locationType, int locationNumber) override;
    /** The last images built, in buffers of imageCapacity bytes, and the number
        of bytes each image takes. Only while no export runs. */
    const juce::uint8* getMixImage() const override { return mixImage.bytes.data(); }
    const juce::uint8* getSlotImage() const override { return slotImage.bytes.data(); }
    int getMixImageSize() const override { return mixImage.size; }
    int getSlotImageSize() const { return slotImage.size; }

    /** Writes a new IR name into the file behind a slot (".syx" re-encoded in
        place; ".ir" and ".irx" only in their name field, so the processed flag,
        the samples and the metadata stay as they were). Anything else fails
        with "The IR cannot be renamed." and, below it, the reason, which the
        user interface shows in a warning box. */
    juce::Result renameSlotIR (int slot, const juce::String& newName, const juce::String& path);

    // Conditioning for the tools, each under the DSP lock -------------------------
    void fadeOut (double* buffer, int count);
    bool makeMinimumPhase (double dephase, double* buffer);
    void trimPreDelay (double* buffer);
    void copyWithFadeOut (const double* source, double* destination, int count);
    void normaliseEnergy (double* buffer, int count);

private:
    struct Image
    {
        std::vector<juce::uint8> bytes = std::vector<juce::uint8> (imageCapacity, 0);
        int size = 0;
    };

    void run() override;
    /** Waits a whole cycle period; only a stop ends it early. */
    void pauseForCyclePeriod();
    /** Tells the thread that something a cycle reads has changed. Any thread. */
    void wake();
    /** A stop asked of the running thread. Once the thread has stopped, its
        request stays behind in the framework's thread: cycles the caller runs
        itself after that are not cut short by it. */
    bool exitRequested() const { return isThreadRunning() && threadShouldExit(); }

    bool processSlots (bool force);
    bool referenceChanged();
    /** Fades a reference IR of the given length and stores its spectrum as the
        one every mixer slot is compensated by. samples is changed by the fade. */
    void computeReferenceSpectrum (double* samples, int length);
    bool mixSlots();
    bool mixParallel (const std::array<double, numMixerSlots>& gains, int count);
    bool mixSeries (int count, const std::array<int, numMixerSlots>& lengths);
    void updatePlots (bool ok);
    void updateLivePreview (bool load);
    bool buildMixImage (LocationKind locationType, int locationNumber, const DeviceInfo& device, const SystemInfo& system, const juce::String& name);
    bool packAndEncode (double* samples, const juce::String& name, OutputFormat format, LocationKind locationType, int locationNumber, const DeviceInfo& device, const SystemInfo& system, Image& image);
    juce::Result renameSyxFile (const juce::File& file, const juce::String& newName);

    LiveMonitorSink* liveSink = nullptr;
    TavrinSession* session = nullptr;
    MixerOwner* owner = nullptr;
    TavrinCommunicator* communicator = nullptr;

    bool mixValid = false;
    std::array<SlotParameters, numMixerSlots> changeRecords;
    std::array<juce::uint32, numMixerSlots> changeVersions {};
    /** The slot's length when it was last processed. */
    std::array<int, numMixerSlots> changeLengths {};
    SlotParameters referenceRecord;
    juce::uint32 referenceVersion = 0;
    bool referenceActive = false;
    bool lastLive = false, lastBypass = false, lastSeries = false;
    std::atomic<bool> forceRecompute { false };

    std::vector<ZeroedSamples> slotInputs;
    std::vector<ZeroedSamples> processedSlots;
    ZeroedSamples conditionedCopy;
    ZeroedSamples mix, plotCopy, liveCopy;
    ZeroedSamples referenceRe, referenceIm;

    SlotChain chain;
    ReferenceCompensator compensator, toolCompensator;
    FftConvolver convolver;
    LumaspanConverter converter;
    /** Lent to the tools under the DSP lock. Its fade is a const read of a window
        built at construction, so the cycle fades with it too without the lock. */
    IRConditioner toolConditioner;
    IRDataBlock deviceBlock;
    Image mixImage, slotImage;

    std::array<float, plotPoints> spectrumPlot {}, waveformPlot {};
    ZeroedSamples spectrumRe, spectrumIm;
    /** The imaginary input of the plot's transform: zero, and never written. */
    const ZeroedSamples zeroInput;
    std::atomic<int> plotCounter { 0 };

    std::atomic<bool> liveMode { false }, bypass { false };
    /** Raised by wake, lowered as a cycle begins. Shared with the session's
        change signal, which may outlive the engine and then does nothing. */
    std::shared_ptr<std::atomic<bool>> workPending = std::make_shared<std::atomic<bool>> (true);

    juce::CriticalSection mixLock, plotLock, liveCopyLock, dspLock;

    JUCE_DECLARE_NON_COPYABLE (TavrinProcessing)
};
