/*
 * Describes seven batch tools as data and gives each a thin dialog over the shared
 * BatchToolDialog. Two templates fill in what tools have in common, and a lambda per tool then
 * adds or overrides the rest while the program's statics are initialised. A dialog passes its own
 * settings to the base, which keeps them by reference and reads from them how to behave. Two
 * dialogs also override completeJob to add values known only at Start. installBatchTools registers
 * a factory for each dialog, so a dialog is made only when its factory is called.
 */
#include "tools/batch/BatchToolDialogs.h"

#include "app/ground/AppPreferences.h"
#include "device/transactions/UnitRequests.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"
#include "tools/batch/Wav2SyxThread.h"

namespace
{
using FolderSetting = BatchToolSettings::FolderSetting;

// What every tool gives: its worker, section, description, the pattern of
// its files (searched and offered by both choosers) and its folders.
template <typename Worker>
BatchToolSettings commonSettings (const char* section, const char* description, const char* pattern, FolderSetting source, FolderSetting dest)
{
    BatchToolSettings s;
    // Stores the function, not a worker: the template argument is the one place that ties a tool's
    // settings to its worker type.
    s.makeWorker = makeBatchWorker<Worker>;
    s.section = section;
    s.description = description;
    // One pattern serves the search and both choosers, so a tool that needs them to differ must
    // override after this call. noFilesMessage is not set here; each tool words its own, and it
    // has to change along with the pattern.
    s.searchPattern = s.sourceChooserPattern = s.destChooserPattern = pattern;
    // Source and dest are pointers to ToolSettings members: they say which field remembers the
    // folder and hold no path themselves.
    s.sourceSetting = source;
    s.destSetting = dest;
    return s;
}

// The tools that convert .ir files into a destination.
template <typename Worker>
BatchToolSettings irToolSettings (const char* section, const char* description, FolderSetting source, FolderSetting dest)
{
    auto s = commonSettings<Worker> (section, description, "*.ir", source, dest);
    s.noFilesMessage = "The SOURCE directory does not contain any .ir files.";
    return s;
}
} // namespace

const BatchToolSettings Wav2SyxDialog::toolSettings = []
{
    auto s = commonSettings<Wav2SyxThread> ("Wav2SyxSkin", "Convert WAV IRs to Vortan II Sysex IRs.", "*.wav", &ToolSettings::wav2syxSourceDir, &ToolSettings::wav2syxDestDir);
    s.noFilesMessage = "The SOURCE directory does not contain any .wav files.";
    // The popup flag and formatSetting go together: each tool here that shows the popup also names
    // the field its choice is kept in.
    s.hasFormatPopup = true;
    s.formatSetting = &ToolSettings::wav2syxOutputFormat;
    s.hasProcessingToggles = true;
    return s;
}();

const BatchToolSettings IR2SyxDialog::toolSettings = []
{
    auto s = irToolSettings<IR2SyxThread> ("IR2SyxSkin", "Convert .ir IRs to Vortan II .syx IRs.", &ToolSettings::ir2syxSourceDir, &ToolSettings::ir2syxDestDir);
    s.hasFormatPopup = true;
    s.formatSetting = &ToolSettings::ir2syxOutputFormat;
    s.hasProcessingToggles = true;
    return s;
}();

const BatchToolSettings RawSyx2IRDialog::toolSettings = []
{
    auto s = commonSettings<RawSyx2IRThread> ("RawSyx2IRSkin", "Convert Vortan II raw .syx IRs to .ir IRs.", "*.syx", &ToolSettings::rawsyx2irSourceDir, &ToolSettings::rawsyx2irDestDir);
    // Input and output types differ, so only the destination chooser changes to .ir; the search
    // and the source chooser stay on *.syx.
    s.destChooserPattern = "*.ir";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx files.";
    s.hasProcessingToggles = true;
    s.height = 260;
    return s;
}();

const BatchToolSettings IR2RawDataDialog::toolSettings = []
{
    auto s = irToolSettings<IR2RawDataThread> ("IR2RawDataSkin", "Convert .ir IRs to raw floating-point data files.", &ToolSettings::ir2rawsyxSourceDir, &ToolSettings::ir2rawsyxDestDir);
    // The format comes from the application's preferences, so this tool has neither a popup nor a
    // formatSetting.
    s.formatFromPreferences = true;
    s.hasProcessingToggles = true;
    s.height = 260;
    return s;
}();

const BatchToolSettings IRPhaseInvertDialog::toolSettings = []
{
    auto s = irToolSettings<IRPhaseInvertThread> ("IRPhaseInvertSkin", "Invert phase of .ir IRs.", &ToolSettings::irphaseinvertSourceDir, &ToolSettings::irphaseinvertDestDir);
    s.height = 240;
    return s;
}();

// One folder, worked on in place.
const BatchToolSettings CopyFilenameToIRNameDialog::toolSettings = []
{
    // The null destination setting marks a tool without a second folder; code that follows
    // destSetting must allow for that.
    auto s = commonSettings<CopyFilenameToIRNameThread> ("CopyFileNameToIRNameSkin", "Copy Filename to IR Name", "*.syx;*.ir", &ToolSettings::copyFilenameToIrNameSourceDir, nullptr);
    // Widens only what the chooser offers. The search keeps "*.syx;*.ir", so a .txt file in the
    // folder can be offered but is not matched for renaming.
    s.sourceChooserPattern = "*";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx or .ir files.";
    s.startButton = "rename";
    s.countLabel = "numRenamedLabel";
    s.countSuffix = " IRs renamed.";
    s.activity = "renaming";
    s.helpText = "Copy Filename To IR Name is a batch renaming utility. Click the BROWSE... button to select a source folder containing .syx and/or .ir IRs. Then click the RENAME button to rename all the IRs in the folder and in every folder below it, using each IR's filename as its new IR name.";
    s.height = 200;
    return s;
}();

const BatchToolSettings BatchCompensationDialog::toolSettings = []
{
    auto s = commonSettings<BatchCompensationThread> ("BatchCompensationSkin", "Apply reference IR compensation to Vortan II IRs.", "*.syx;*.wav;*.ir", &ToolSettings::batchcompSourceDir, &ToolSettings::batchcompDestDir);
    // The choosers are narrowed to *.wav while searchPattern keeps all three types, so a .syx or
    // .ir file is still found by the search.
    s.sourceChooserPattern = s.destChooserPattern = "*.wav";
    s.noFilesMessage = "The SOURCE directory does not contain any .wav, .syx, or .ir files.";
    s.referenceSetting = &ToolSettings::batchcompRefirDir;
    s.referenceFileSetting = &ToolSettings::batchcompRefirFile;
    s.activity = "compensating";
    s.hasFormatPopup = true;
    s.formatSetting = &ToolSettings::batchcompOutputFormat;
    return s;
}();

Wav2SyxDialog::Wav2SyxDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

// The base is built before unit is bound, so nothing run from the base constructor may rely on
// unit.
IR2SyxDialog::IR2SyxDialog (const WindowToolParts& parts) : BatchToolDialog (parts.basics, toolSettings), unit (parts.unit) {}

void IR2SyxDialog::completeJob (BatchJob& job)
{
    // The two reads are independent: each record enters the job only if its own read succeeds.
    // With a failed device read and a good system read, job.device stays as it was and job.system
    // is set.
    DeviceInfo device;
    if (unit.getDeviceInfo (device))
        job.device = device;
    SystemInfo system;
    if (unit.getSystemInfo (system))
        job.system = system;
}

RawSyx2IRDialog::RawSyx2IRDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

IR2RawDataDialog::IR2RawDataDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

IRPhaseInvertDialog::IRPhaseInvertDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

CopyFilenameToIRNameDialog::CopyFilenameToIRNameDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

BatchCompensationDialog::BatchCompensationDialog (const ToolBasics& basics) : BatchToolDialog (basics, toolSettings) {}

void BatchCompensationDialog::completeJob (BatchJob& job)
{
    // Reads the preference at each Start, so a change made while the dialog is open counts for the
    // next run. Lumaspan passes through; any other value becomes standard.
    job.applicationFormat = preferences.outputFormat == OutputFormat::lumaspan ? OutputFormat::lumaspan : OutputFormat::standard;
}

namespace
{
template <typename Dialog>
ToolFactories::Factory<ToolPanel, const WindowToolParts&> makes()
{
    // Only the tool that writes the unit's records into its images reads the unit.
    return [] (const WindowToolParts& parts) -> std::unique_ptr<ToolPanel>
    {
        // The choice is made at compile time from the constructor, and the branch not taken is
        // never instantiated. IR2SyxDialog takes the whole parts; a dialog with only a ToolBasics
        // constructor gets parts.basics. A new tool that needs the unit just declares a
        // constructor from WindowToolParts.
        if constexpr (std::is_constructible_v<Dialog, const WindowToolParts&>)
            return std::make_unique<Dialog> (parts);
        else
            return std::make_unique<Dialog> (parts.basics);
    };
}
} // namespace

void installBatchTools (ToolFactories& tools)
{
    // Adds factories only; no dialog is built and no unit is read here. A new dialog needs its own
    // ToolKind entry in this list to be reachable through the factories.
    tools.windowTools.insert ({
        { ToolKind::wav2Syx, makes<Wav2SyxDialog>() },
        { ToolKind::ir2Syx, makes<IR2SyxDialog>() },
        { ToolKind::phaseInvert, makes<IRPhaseInvertDialog>() },
        { ToolKind::refIRBatch, makes<BatchCompensationDialog>() },
        { ToolKind::rawSyx2IR, makes<RawSyx2IRDialog>() },
        { ToolKind::ir2RawData, makes<IR2RawDataDialog>() },
        { ToolKind::copyFileName, makes<CopyFilenameToIRNameDialog>() },
    });
}
