#pragma once

#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

class AppPreferences;
struct ToolSettings;
class BatchReport;
class BatchWorker;
struct BatchJob;

/** What makes one batch tool's dialog its own: section, texts, patterns, the
    settings that keep its folders, which inputs it has and its size. A plain
    record of constants, one per tool. */
struct BatchToolSettings
{
    using FolderSetting = juce::String ToolSettings::*;
    using FormatSetting = std::optional<OutputFormat> ToolSettings::*;
    using WorkerMaker = std::unique_ptr<BatchWorker> (*) (BatchJob job, BatchReport& report);

    WorkerMaker makeWorker = nullptr; // one worker for each run
    const char* section = "";
    const char* description = "";
    const char* searchPattern = "";
    const char* sourceChooserPattern = "";
    const char* destChooserPattern = "";
    const char* noFilesMessage = "";
    FolderSetting sourceSetting = nullptr;
    FolderSetting destSetting = nullptr; // none: the tool works in place
    FolderSetting referenceSetting = nullptr; // the folder of a reference IR
    FolderSetting referenceFileSetting = nullptr; // the reference IR itself
    bool hasFormatPopup = false;
    FormatSetting formatSetting = nullptr; // the popup's format chosen last
    bool formatFromPreferences = false; // the application's output format
    bool hasProcessingToggles = false; // Min Phase and Auto Trim
    const char* helpText = nullptr; // none: the tool has no help button
    const char* startButton = "convert";
    const char* countLabel = "numConvertedLabel";
    const char* countSuffix = " IRs converted.";
    const char* activity = "converting"; // the tool's work, as its error texts name it
    int height = 300;

    static constexpr int width = 700;
};
