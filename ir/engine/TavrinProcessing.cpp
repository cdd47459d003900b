#include "ir/engine/TavrinProcessing.h"

#include "base/IRGeometry.h"
#include "base/ThreadCheck.h"
#include "ir/core/FftDouble.h"
#include "ir/core/PlotMapping.h"
#include "ir/engine/LiveMonitorSink.h"
#include "ir/engine/SampleChecks.h"
#include "ir/engine/TavrinSession.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
// Power below this reads as this in the spectrum plot, so an empty bin never
// brings an infinity into the plot's interpolation.
constexpr double spectrumFloorDb = -300.0;
// The plot spans 20 Hz to 20 kHz, logarithmically.
constexpr double plotLowHz = 20.0;
constexpr double plotRatio = 1000.0;
constexpr int spectrumBins = IRGeometry::spectrumBins;
// Live monitoring plays at this level; leaving it silences the output.
constexpr float liveVolume = 0.9f;
// A slot whose IR is shorter than this is faded at its own length once more
// before it enters the series chain, so what processing spread past its end
// does not lengthen the chain.
constexpr int seriesFadeLength = IRGeometry::keptSamples;
} // namespace

TavrinProcessing::TavrinProcessing()
    : juce::Thread ("TavrinProcessing"),
      conditionedCopy (irLength),
      mix (irLength),
      plotCopy (irLength),
      liveCopy (irLength),
      referenceRe (irLength),
      referenceIm (irLength),
      spectrumRe (irLength),
      spectrumIm (irLength),
      zeroInput (irLength)
{
    // Each buffer is made in place: a copy of a zero buffer would write every page of it.
    slotInputs.reserve (TavrinSession::numSlots);
    for (int i = 0; i < TavrinSession::numSlots; ++i)
        slotInputs.emplace_back (irLength);
    processedSlots.reserve (numMixerSlots);
    for (int i = 0; i < numMixerSlots; ++i)
        processedSlots.emplace_back (irLength);
}

TavrinProcessing::~TavrinProcessing()
{
    stopProcessing();
}

void TavrinProcessing::startProcessing (TavrinSession& sessionToMix, MixerOwner& ownerToUse, LiveMonitorSink* sinkToUse)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    stopProcessing();
    attach (sessionToMix, ownerToUse, sinkToUse);
    startThread();
}

void TavrinProcessing::attach (TavrinSession& sessionToMix, MixerOwner& ownerToUse, LiveMonitorSink* sinkToUse)
{
    jassert (! isThreadRunning());
    {
        const juce::ScopedLock ml (mixLock);
        liveSink = sinkToUse;
        session = &sessionToMix;
        owner = &ownerToUse;
        mixValid = false;
        lastLive = lastBypass = lastSeries = false;
        referenceActive = false;
        changeRecords.fill (SlotParameters());
        changeVersions.fill (0);
        changeLengths.fill (0);
        // The sample buffers keep what they held: each is written before it is
        // read. A slot enters the mix only once a cycle has processed it (an
        // empty settings record has no IR), the reference spectrum is read only
        // once computed, and the mix is written by every mixing.
        deviceBlock.clear();
        mixImage = Image();
    }

    liveMode.store (false);
    bypass.store (false);
    plotCounter.store (0);

    session->setChangeSignal ([this, pending = std::weak_ptr<std::atomic<bool>> (workPending)]
                              {
                                  if (pending.lock() != nullptr)
                                      wake(); });
    wake();
}

void TavrinProcessing::stopProcessing()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Every long loop of the cycle checks the exit request, so waiting without a
    // time-out ends promptly and the thread is never killed.
    stopThread (-1);
}

void TavrinProcessing::run()
{
    const tavrin::ScopedThreadRole role (tavrin::ThreadRole::mixEngine);
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();
    while (! threadShouldExit())
    {
        workPending->store (false);
        const bool mixed = runCycle();
        // While anything changes the cycle keeps its period, however often it is woken.
        pauseForCyclePeriod();
        // A change made since the cycle began has raised the flag and the event.
        if (! mixed && ! workPending->load() && ! threadShouldExit())
            wait (-1);
    }
}

void TavrinProcessing::pauseForCyclePeriod()
{
    const auto due = juce::Time::getMillisecondCounter() + (juce::uint32) cyclePeriodMs;
    for (auto left = cyclePeriodMs; left > 0 && ! threadShouldExit(); left = (int) (due - juce::Time::getMillisecondCounter()))
        wait (left);
}

void TavrinProcessing::wake()
{
    workPending->store (true);
    notify();
}

void TavrinProcessing::setBypass (bool shouldBypass)
{
    bypass.store (shouldBypass);
    wake();
}

void TavrinProcessing::requestRecompute()
{
    forceRecompute.store (true);
    wake();
}

bool TavrinProcessing::runCycle()
{
    if (isThreadRunning())
        TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::mixEngine);
    const bool live = liveMode.load();
    const bool bypassed = bypass.load();
    const bool series = session != nullptr ? session->isSerialMix() : lastSeries;
    const bool force = forceRecompute.exchange (false);

    const bool anySlotChanged = processSlots (force);
    const bool changed = anySlotChanged || force || live != lastLive || bypassed != lastBypass || series != lastSeries;
    if (changed)
    {
        const bool ok = mixSlots();
        updatePlots (ok);
        if (live)
            updateLivePreview (ok && ! bypassed);
    }

    lastLive = live;
    lastBypass = bypassed;
    lastSeries = series;
    return changed;
}

// Slots ----------------------------------------------------------------------

bool TavrinProcessing::referenceChanged()
{
    auto* s = session;
    if (s == nullptr)
        return false;

    const juce::ScopedLock ml (mixLock);
    bool active = false, changed = false;
    juce::uint32 version = 0;
    int length = 0;
    {
        const juce::ScopedLock sl (s->getLock());
        active = s->isReferenceActive();
        version = s->getSlotContentVersion (TavrinSession::referenceSlot);
        length = s->getSlotLength (TavrinSession::referenceSlot);
        changed = active != referenceActive || (active && version != referenceVersion);
        if (active && changed)
        {
            const auto* conditioned = s->getSlotBuffer (TavrinSession::referenceSlot, SessionSlot::conditionedBuffer);
            std::copy (conditioned, conditioned + irLength, conditionedCopy.begin());
        }
    }

    if (active && changed)
        computeReferenceSpectrum (conditionedCopy.data(), length);
    referenceActive = active;
    referenceVersion = version;
    return changed;
}

bool TavrinProcessing::processSlots (bool force)
{
    auto* s = session;
    // A new, lost or muted reference changes what every mixer slot sounds like.
    bool anyChanged = referenceChanged();
    force = force || anyChanged;

    for (int slot = 0; slot < numMixerSlots && ! exitRequested(); ++slot)
    {
        const auto i = (size_t) slot;
        const juce::ScopedLock ml (mixLock);
        SlotParameters parameters;
        juce::uint32 version = 0;
        int length = 0;
        const auto differs = [&]
        { return force || parameters != changeRecords[i] || version != changeVersions[i]; };
        bool changed = false;
        if (s != nullptr)
        {
            // Settings and samples are copied together, so a slot is never
            // processed from a half-written load.
            const juce::ScopedLock sl (s->getLock());
            s->getSlotParameters ((unsigned) slot, parameters);
            version = s->getSlotContentVersion ((unsigned) slot);
            changed = differs();
            // An empty slot's samples are not read: its processed IR is silence.
            if (changed && parameters.path.isNotEmpty())
            {
                const auto* conditioned = s->getSlotBuffer ((unsigned) slot, SessionSlot::conditionedBuffer);
                std::copy (conditioned, conditioned + irLength, conditionedCopy.begin());
                length = s->getSlotLength ((unsigned) slot);
            }
        }
        else
        {
            changed = differs();
        }
        changeRecords[i] = parameters;
        changeVersions[i] = version;
        if (! changed)
            continue;
        changeLengths[i] = length;

        anyChanged = true;
        if (s == nullptr)
            continue;

        auto& processed = processedSlots[i];
        if (parameters.path.isEmpty())
            std::fill (processed.begin(), processed.end(), 0.0);
        else
        {
            SlotChain::Compensation compensate;
            if (referenceActive)
                compensate = [this] (double* samples)
                { compensator.compensateWithReference (samples, referenceRe.data(), referenceIm.data()); };
            chain.process (parameters, conditionedCopy.data(), compensate, processed.data());
        }

        const juce::ScopedLock sl (s->getLock());
        std::copy (processed.begin(), processed.end(), s->getSlotBuffer ((unsigned) slot, SessionSlot::processedBuffer));
    }
    return anyChanged;
}

void TavrinProcessing::clearSlotOutput (int slot)
{
    if (slot < 0 || slot >= numMixerSlots)
        return;
    const juce::ScopedLock ml (mixLock);
    processedSlots[(size_t) slot][0] = 0.0;
}

void TavrinProcessing::computeReferenceSpectrum (double* samples, int length)
{
    const juce::ScopedLock ml (mixLock);
    ReferenceCompensator::computeReferenceSpectrum (samples, length, referenceRe.data(), referenceIm.data());
}

// Mixing ---------------------------------------------------------------------

bool TavrinProcessing::mixSlots()
{
    const juce::ScopedLock ml (mixLock);
    std::array<double, numMixerSlots> gains {};
    std::array<int, numMixerSlots> lengths {};
    int count = 0;
    bool series = false;

    if (auto* s = session)
        series = s->isSerialMix();

    // Each slot enters with the settings its processed IR was made with, so a
    // slot changed since it was processed never mixes its old IR under its new
    // settings (or an IR not yet processed at all); the next cycle sees the
    // change and mixes again.
    const bool soloMode = std::any_of (changeRecords.begin(), changeRecords.end(), [] (const SlotParameters& p)
                                       { return p.soloed; });
    for (size_t slot = 0; slot < (size_t) numMixerSlots; ++slot)
    {
        const auto gain = changeRecords[slot].mixGain (soloMode);
        if (gain <= 0.0)
            continue;
        const auto& processed = processedSlots[slot];
        std::copy (processed.begin(), processed.end(), slotInputs[(size_t) count].begin());
        gains[(size_t) count] = gain;
        lengths[(size_t) count] = changeLengths[slot];
        ++count;
    }

    const bool ok = series ? mixSeries (count, lengths) : mixParallel (gains, count);
    if (! ok)
    {
        std::fill (mix.begin(), mix.end(), 0.0);
        mixValid = false;
        return false;
    }

    {
        const juce::ScopedLock pl (plotLock);
        std::copy (mix.begin(), mix.end(), plotCopy.begin());
    }
    {
        const juce::ScopedLock lc (liveCopyLock);
        std::copy (mix.begin(), mix.end(), liveCopy.begin());
    }
    mixValid = true;
    return true;
}

bool TavrinProcessing::mixParallel (const std::array<double, numMixerSlots>& gains, int count)
{
    double total = 0.0;
    for (int j = 0; j < count; ++j)
        total += gains[(size_t) j];
    if (! (total > 0.0))
        return false;

    std::fill (mix.begin(), mix.end(), 0.0);
    for (int j = 0; j < count; ++j)
    {
        const auto weight = gains[(size_t) j] / total;
        const auto& input = slotInputs[(size_t) j];
        for (int k = 0; k < irLength; ++k)
            mix[(size_t) k] += weight * input[(size_t) k];
    }
    return true;
}

bool TavrinProcessing::mixSeries (int count, const std::array<int, numMixerSlots>& lengths)
{
    if (count < 1)
        return false;

    for (int j = 0; j < count; ++j)
        if (lengths[(size_t) j] < seriesFadeLength)
            toolConditioner.fadeOut (slotInputs[(size_t) j].data(), lengths[(size_t) j]);

    // Only the first irLength samples of each partial product reach the result,
    // so every stage can be cut to that length without changing it.
    convolver.start (slotInputs[0].data());
    for (int j = 1; j < count; ++j)
    {
        if (exitRequested())
            return false;
        convolver.convolveWith (slotInputs[(size_t) j].data());
    }

    convolver.getProduct (mix.data());
    ::normaliseEnergy (mix.data(), irLength);
    return allFinite (mix.data(), irLength);
}

bool TavrinProcessing::isMixBusy() const
{
    const juce::ScopedTryLock tl (mixLock);
    return ! tl.isLocked();
}

bool TavrinProcessing::isMixValid() const
{
    const juce::ScopedTryLock tl (mixLock);
    return tl.isLocked() && mixValid;
}

void TavrinProcessing::getMix (std::vector<double>& out) const
{
    const juce::ScopedLock pl (plotLock);
    out.assign (plotCopy.begin(), plotCopy.end());
}

// Plots ----------------------------------------------------------------------

void TavrinProcessing::updatePlots (bool ok)
{
    // An engine without a processor bound (one used only for exports) draws
    // no plots; its counter stays at "no plots".
    if (! ok || liveSink == nullptr)
    {
        plotCounter.store (0);
        return;
    }

    bool mapped = false;
    {
        const juce::ScopedLock pl (plotLock);
        fft_double (false, plotCopy.data(), zeroInput.data(), spectrumRe.data(), spectrumIm.data());

        // The power of bin k goes into spectrumRe[k], which the loop has read already.
        for (int k = 0; k <= spectrumBins; ++k)
        {
            const auto power = spectrumRe[(size_t) k] * spectrumRe[(size_t) k] + spectrumIm[(size_t) k] * spectrumIm[(size_t) k];
            spectrumRe[(size_t) k] = power > 0.0 ? std::max (spectrumFloorDb, 10.0 * std::log10 (power)) : spectrumFloorDb;
        }

        std::array<double, plotPoints> spectrumValues {}, waveformValues {};
        const auto binWidth = sampleRate / irLength;
        for (int i = 0; i < plotPoints; ++i)
        {
            const auto frequency = plotLowHz * std::pow (plotRatio, (double) i / (plotPoints - 1));
            const auto x = frequency / binWidth;
            const auto k = (int) x;
            const auto k2 = (int) std::ceil (x);
            const auto t = x - k;
            spectrumValues[(size_t) i] = (1.0 - t) * spectrumRe[(size_t) k] + t * spectrumRe[(size_t) k2];
            waveformValues[(size_t) i] = plotCopy[(size_t) i];
        }

        mapped = plotSpectrum (spectrumValues.data(), spectrumPlot.data(), -1.0f, 1.0f)
                 && plotWaveform (plotPoints, waveformValues.data(), -1.0f, waveformPlot.data(), 1.0f);
    }

    if (! mapped)
    {
        plotCounter.store (0);
        return;
    }
    // Counts on through the negative values when it wraps, skipping 0 ("no plots").
    const auto next = (int) ((unsigned) plotCounter.load() + 1u);
    plotCounter.store (next != 0 ? next : 1);
}

void TavrinProcessing::getWaveformPlot (juce::MemoryBlock& out) const
{
    const juce::ScopedLock pl (plotLock);
    out.replaceAll (waveformPlot.data(), sizeof (float) * plotPoints);
}

void TavrinProcessing::getSpectrumPlot (juce::MemoryBlock& out) const
{
    const juce::ScopedLock pl (plotLock);
    out.replaceAll (spectrumPlot.data(), sizeof (float) * plotPoints);
}

// Live monitoring ------------------------------------------------------------------

void TavrinProcessing::startLiveMode()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    liveMode.store (true);
    wake();
}

void TavrinProcessing::stopLiveMode()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // A cycle that read the flag before it fell loads the sink only under
    // this lock, after looking at the flag again, so it cannot undo what
    // follows.
    const juce::ScopedLock lc (liveCopyLock);
    liveMode.store (false);
    wake();
    if (liveSink == nullptr)
        return;

    // Silence is the level at 0 with the gain stage on: the cabinet switched
    // off (as bypass leaves it) would pass the input through at full level.
    liveSink->setLevel (0.0f);
    liveSink->setFilterEnabled (true);
}

void TavrinProcessing::updateLivePreview (bool load)
{
    if (liveSink == nullptr)
        return;

    const juce::ScopedLock lc (liveCopyLock);
    if (! liveMode.load())
        return;
    if (load)
    {
        liveSink->loadIR (liveCopy.data());
        liveSink->setLevel (liveVolume);
        liveSink->setFilterEnabled (true);
    }
    else
    {
        liveSink->setFilterEnabled (false);
    }
}
