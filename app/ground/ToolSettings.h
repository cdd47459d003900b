#pragma once

#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What the tools keep between runs, held in the preferences: the folders
    each used last, the reference IR the compensation tool chose and the
    formats chosen last in the popups of the tools that have one (empty until
    one is chosen). The tool table names the key each is kept under. */
struct ToolSettings
{
    juce::String irSearchPathBrowseDir;
    juce::String irCaptureSaveDir;
    juce::String irRenameBrowseDir;
    juce::String copyFilenameToIrNameSourceDir;
    juce::String wav2syxSourceDir;
    juce::String wav2syxDestDir;
    juce::String ir2syxSourceDir;
    juce::String ir2syxDestDir;
    juce::String irphaseinvertSourceDir;
    juce::String irphaseinvertDestDir;
    juce::String rawsyx2irSourceDir;
    juce::String rawsyx2irDestDir;
    juce::String ir2rawsyxSourceDir;
    juce::String ir2rawsyxDestDir;
    juce::String batchcompSourceDir;
    juce::String batchcompRefirDir;
    juce::String batchcompDestDir;
    juce::String batchcompRefirFile;
    std::optional<OutputFormat> wav2syxOutputFormat, ir2syxOutputFormat, batchcompOutputFormat;
};
