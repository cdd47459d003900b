/*
 * Holds one table that ties each tool to its command, window title and stored settings, and looks
 * rows up in it. A setting is named by its key and by a pointer to a ToolSettings member, so code
 * that walks the rows can read or write the settings of any tool without knowing it. Both lookups
 * search the same table, and what they return points into it.
 */
#include "app/ground/ToolTable.h"

#include "app/ground/CommandTables.h"

#include <algorithm>

namespace ToolTable
{
// The table is built on the first call and lives until the program ends, so references and
// pointers to its rows may be kept.
const std::vector<ToolRow>& rows()
{
    using P = ToolSettings;
    // The keys name values already stored in users' preferences: a changed key no longer finds
    // what was saved under the old one. An empty last entry leaves the format's key and member
    // null.
    static const std::vector<ToolRow> table = {
        { ToolKind::wav2Syx,
          CommandIds::wav2Syx,
          "Wav2Syx",
          { { "WAV2SYX_SOURCE_DIR", &P::wav2syxSourceDir, true }, { "WAV2SYX_DEST_DIR", &P::wav2syxDestDir, true } },
          { "WAV2SYX_OUTPUT_FORMAT", &P::wav2syxOutputFormat } },
        { ToolKind::ir2Syx,
          CommandIds::ir2Syx,
          "IR2Syx",
          { { "IR2SYX_SOURCE_DIR", &P::ir2syxSourceDir, true }, { "IR2SYX_DEST_DIR", &P::ir2syxDestDir, true } },
          { "IR2SYX_OUTPUT_FORMAT", &P::ir2syxOutputFormat } },
        { ToolKind::phaseInvert,
          CommandIds::irPhaseInvert,
          "IR Phase Invert",
          { { "IRPHASEINVERT_SOURCE_DIR", &P::irphaseinvertSourceDir, true }, { "IRPHASEINVERT_DEST_DIR", &P::irphaseinvertDestDir, true } },
          {} },
        { ToolKind::refIRBatch,
          CommandIds::refIRBatch,
          "Ref IR Batch",
          { { "BATCHCOMP_SOURCE_DIR", &P::batchcompSourceDir, true },
            { "BATCHCOMP_REFIR_DIR", &P::batchcompRefirDir, true },
            { "BATCHCOMP_DEST_DIR", &P::batchcompDestDir, true },
            { "BATCHCOMP_REFIR_FILE", &P::batchcompRefirFile, false } },
          { "BATCHCOMP_OUTPUT_FORMAT", &P::batchcompOutputFormat } },
        { ToolKind::rawSyx2IR,
          CommandIds::rawSyx2IR,
          "RawSyx2IR",
          { { "RAWSYX2IR_SOURCE_DIR", &P::rawsyx2irSourceDir, true }, { "RAWSYX2IR_DEST_DIR", &P::rawsyx2irDestDir, true } },
          {} },
        { ToolKind::ir2RawData,
          CommandIds::ir2RawData,
          "IR2RawData",
          { { "IR2RAWSYX_SOURCE_DIR", &P::ir2rawsyxSourceDir, true }, { "IR2RAWSYX_DEST_DIR", &P::ir2rawsyxDestDir, true } },
          {} },
        { ToolKind::capture, CommandIds::irCapture, "IR Capture", { { "IR_CAPTURE_SAVE_DIR", &P::irCaptureSaveDir, true } }, {} },
        { ToolKind::rename, CommandIds::irRename, "IR Rename", { { "IR_RENAME_BROWSE_DIR", &P::irRenameBrowseDir, true } }, {} },
        { ToolKind::copyFileName,
          CommandIds::copyFilenameToIRName,
          "Copy Filename to IR Name",
          { { "COPY_FILENAME_TO_IR_NAME_SOURCE_DIR", &P::copyFilenameToIrNameSourceDir, true } },
          {} },
        { ToolKind::searchPaths, CommandIds::irSearchPaths, "IR Search Paths", { { "IR_SEARCH_PATH_BROWSE_DIR", &P::irSearchPathBrowseDir, true } }, {} },
    };
    return table;
}

// A linear search, where the first row with the command wins, so command ids must not repeat.
const ToolRow* findByCommand (int commandId)
{
    const auto& table = rows();
    const auto row = std::find_if (table.begin(), table.end(), [commandId] (const ToolRow& tool)
                                   { return tool.commandId == commandId; });
    return row != table.end() ? &*row : nullptr;
}

// The result is dereferenced without a check for the end, so each ToolKind needs a row: add the
// row together with a new kind.
const ToolRow& find (ToolKind kind)
{
    const auto& table = rows();
    return *std::find_if (table.begin(), table.end(), [kind] (const ToolRow& tool)
                          { return tool.kind == kind; });
}
} // namespace ToolTable
