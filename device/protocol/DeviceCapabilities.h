#pragma once

#include <juce_core/juce_core.h>

/** What the program relies on about one model beside its name: one row per
    model in deviceCapabilities. A model without a row has none of these. */
struct DeviceCapabilities
{
    int model;
    /** The unit is muted before the program lets go of it at quit. */
    bool needsMuteBeforeQuit;
    /** The unit needs a driver and firmware 13.00 or later, which the
        version query's time-out alert names. */
    bool namesDriverAndFirmware;
    /** An older unit that reports all its cab names to one request and its
        scratch pads' names one by one. */
    bool hasScratchPadNames;
    /** The unit speaks the packet protocol. */
    bool thirdGeneration;
    /** The unit has user cab slots. */
    bool hasUserCabSlots;
    /** User cab slots of firmware that had fixed counts; 0 when the unit's
        system information always tells. */
    int fixedFirmwareUserCabSlots;
    /** User cab slots assumed while the unit's system information is unknown. */
    int userCabSlotsWithoutSystemInfo;
    /** Scratch pads the model offers while no unit is identified. */
    int scratchPads;
    /** An identified unit below this firmware major version has a single
        scratch pad; 0 when no firmware of the model does. */
    juce::uint32 singleScratchPadBelowFirmware;
};

/** Every model with capabilities, ended by model -1 with none. */
extern const DeviceCapabilities deviceCapabilities[];

/** The row of a model, or the closing row (no capabilities) for any other. */
const DeviceCapabilities& getDeviceCapabilities (int model);
