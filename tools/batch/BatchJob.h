#pragma once

#include "device/protocol/DeviceRecords.h"
#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Everything one batch run works from, taken when the run starts: the worker
    copies it and never looks back at the dialog, the preferences or the unit.
    A plain value. */
struct BatchJob
{
    // The run's files are those below the source that match the pattern.
    juce::String searchPattern;
    juce::File sourceFolder;
    juce::File destFolder;
    ProcessingMode processingMode = ProcessingMode::none;
    OutputFormat outputFormat = OutputFormat::standard;

    // The unit the device images are made for; model 7 when none is connected.
    DeviceInfo device = defaultDevice();
    std::optional<SystemInfo> system;

    // The compensation tool's reference IR, and the application's own output
    // format, which decides whether it writes an .ir beside each image.
    juce::File referenceIR;
    OutputFormat applicationFormat = OutputFormat::standard;

    // Where the tools that keep an error log put it: the user's desktop.
    juce::File logFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

    // The model the file converters make their images for.
    static constexpr juce::uint8 defaultModel = 7;

    static DeviceInfo defaultDevice()
    {
        DeviceInfo info;
        info.modelByte = defaultModel;
        return info;
    }
};
