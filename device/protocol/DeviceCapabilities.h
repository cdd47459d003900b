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
    /** The unit is let go on connecting when its firmware is older than the
        program needs. */
    bool refusesOldFirmware;
    /** The firmware major version from which the unit captures through a
        microphone and a DI box together; -1 when it never does. */
    int micAndDIFromFirmware;
    /** Banks the unit's user cab slots are chosen from. */
    int userCabBanks;
    /** User cab slots the program offers at most; 0 for all the unit has. */
    int offeredUserCabSlots;
    /** The unit's cab images carry the slot in a single byte. */
    bool singleByteCabSlot;
    /** The unit's cab images carry the slot as a high and a low septet. */
    bool splitsCabSlot;
    /** Bytes of one cab image as a file; 0 when the unit takes none. */
    int cabImageFileSize;
    /** Messages of one preset dump; -1 when the unit sends none. */
    int presetDumpMessages;
    /** Cab locations of a third-generation unit's cab block that a preset
        shows and easy setup fills; 0 on other units. */
    int cabBlockLocations;
    /** The value of a third-generation cab location's source parameter that
        plays a scratch pad. */
    juce::uint16 scratchPadCabSource;
    /** The third-generation unit has a Performance block. */
    bool hasPerformanceBlock;
};

/** Every model with capabilities, ended by model -1 with none. */
extern const DeviceCapabilities deviceCapabilities[];

/** The row of a model, or the closing row (no capabilities) for any other. */
const DeviceCapabilities& getDeviceCapabilities (int model);
