#pragma once

#include "device/protocol/DeviceRecords.h"
#include "ir/core/IRSyxImage.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The mix engine as the panels and tools see it: whether live monitoring or
    its bypass is on, the mix and its plots as they stand, and the device
    images of the mix and of one slot, built and sent to the linked unit.
    Starting and stopping the engine, the live switches and the session it
    reads are the main content component's. Message thread only, except
    where the engine says otherwise. */
class MixOutput
{
public:
    virtual ~MixOutput() = default;

    virtual bool isLiveMode() const = 0;
    virtual bool isBypassed() const = 0;

    /** Only tried, never waited for. */
    virtual bool isMixBusy() const = 0;
    virtual bool isMixValid() const = 0;
    /** 0: no valid plots; any other value names one set of plots. */
    virtual int getPlotCounter() const = 0;
    virtual void getWaveformPlot (juce::MemoryBlock& out) const = 0;
    virtual void getSpectrumPlot (juce::MemoryBlock& out) const = 0;
    virtual void getMix (std::vector<double>& out) const = 0;

    /** Mixes and builds the device image of the mix for a location; false when
        there is nothing to mix or the image cannot be built. */
    virtual bool encodeMixForDevice (LocationKind locationType, int locationNumber, const DeviceInfo* device, const SystemInfo* system, const juce::String& name) = 0;
    virtual bool encodeSlotForDevice (int slot, const juce::String& name, LocationKind locationType, int locationNumber) = 0;
    virtual const juce::uint8* getMixImage() const = 0;
    virtual int getMixImageSize() const = 0;
    virtual const juce::uint8* getSlotImage() const = 0;
    /** Starts sending an image of the connected model's size to the unit. */
    virtual void sendSyxImage (const juce::uint8* image) = 0;
};
