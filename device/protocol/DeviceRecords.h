#pragma once

#include <juce_core/juce_core.h>

// Plain value records of what a unit reports and what is asked of it.
// Whoever keeps a DeviceInfo or SystemInfo keeps a valid flag beside it.

// The connected unit's firmware version and model, from its version reply.
struct DeviceInfo
{
    juce::uint32 majorVersion = 0;
    juce::uint32 minorVersion = 0;
    juce::uint8 reserved[16] = {};
    float version = 0.0f; // major + minor / 100
    juce::uint8 modelByte = 0;
};

// The unit's slot counts, from its system-information reply.
struct SystemInfo
{
    juce::uint16 first = 0; // only its low 8 bits are kept
    juce::uint16 factoryCabSlots = 0;
    juce::uint16 userCabSlots = 0;
    juce::uint16 fourth = 0;
};

// One device parameter as a parameter reply or a parameter dump reports it.
struct DeviceParamEntry
{
    juce::uint16 blockId = 0;
    juce::uint16 parameterId = 0; // the lookup key within a block
    juce::uint16 value = 0;
    juce::uint8 action = 0;
    juce::uint16 extra1 = 0;
    juce::uint16 extra2 = 0;
    juce::String text;
};

// One queued parameter change.
struct ParamChange
{
    // The older units' parameter message, and the packet opcode that sets a
    // parameter on the third generation.
    static constexpr juce::uint8 legacyMode = 1;
    static constexpr juce::uint8 thirdGenerationMode = 9;

    juce::uint16 blockId = 0;
    juce::uint16 parameterId = 0;
    juce::uint16 value = 0;
    juce::uint8 mode = legacyMode;
};
