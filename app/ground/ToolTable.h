#pragma once

#include "app/ground/ToolSettings.h"

#include <vector>

/** The tools a command opens in a modal window. */
enum class ToolKind
{
    wav2Syx,
    ir2Syx,
    phaseInvert,
    refIRBatch,
    rawSyx2IR,
    ir2RawData,
    capture,
    rename,
    copyFileName,
    searchPaths
};

/** A text a tool keeps: its key in the settings file, where it is held,
    and whether it names a folder (one naming nothing that exists reads as
    the user's home folder). */
struct ToolText
{
    const char* key;
    juce::String ToolSettings::*member;
    bool isFolder;
};

/** The output format a tool's popup chose last; no key for a tool without
    a popup. */
struct ToolFormat
{
    const char* key = nullptr;
    std::optional<OutputFormat> ToolSettings::*member = nullptr;
};

/** One tool a command opens: the kind the program's entry installs a
    factory for, the command that opens it, the title of its window (its
    menu item shows it followed by "...") and the settings it keeps: the
    texts (the folders it used last, a file it chose) and, for a tool with
    a format popup, the format chosen last. */
struct ToolRow
{
    ToolKind kind;
    int commandId;
    const char* title;
    std::vector<ToolText> texts;
    ToolFormat format;
};

namespace ToolTable
{
/** Every tool, in the order of the Tools menu and then the Settings menu. */
const std::vector<ToolRow>& rows();

/** The tool the command opens; null for a command that opens none. */
const ToolRow* findByCommand (int commandId);

const ToolRow& find (ToolKind kind);
} // namespace ToolTable
