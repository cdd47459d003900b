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
BatchToolSettings toolSettings (const char* section, const char* description, const char* pattern, FolderSetting source, FolderSetting dest)
{
    BatchToolSettings s;
    s.makeWorker = makeBatchWorker<Worker>;
    s.section = section;
    s.description = description;
    s.searchPattern = s.sourceChooserPattern = s.destChooserPattern = pattern;
    s.sourceSetting = source;
    s.destSetting = dest;
    return s;
}

// The tools that convert .ir files into a destination.
template <typename Worker>
BatchToolSettings irToolSettings (const char* section, const char* description, FolderSetting source, FolderSetting dest)
{
    auto s = toolSettings<Worker> (section, description, "*.ir", source, dest);
    s.noFilesMessage = "The SOURCE directory does not contain any .ir files.";
    return s;
}

const BatchToolSettings wav2SyxSettings = []
{
    auto s = toolSettings<Wav2SyxThread> ("Wav2SyxSkin", "Convert WAV IRs to Vortan II Sysex IRs.", "*.wav", &AppPreferences::wav2syxSourceDir, &AppPreferences::wav2syxDestDir);
    s.noFilesMessage = "The SOURCE directory does not contain any .wav files.";
    s.hasFormatPopup = true;
    return s;
}();

const BatchToolSettings ir2SyxSettings = []
{
    auto s = irToolSettings<IR2SyxThread> ("IR2SyxSkin", "Convert .ir IRs to Vortan II .syx IRs.", &AppPreferences::ir2syxSourceDir, &AppPreferences::ir2syxDestDir);
    s.hasFormatPopup = true;
    return s;
}();

const BatchToolSettings rawSyx2IRSettings = []
{
    auto s = toolSettings<RawSyx2IRThread> ("RawSyx2IRSkin", "Convert Vortan II raw .syx IRs to .ir IRs.", "*.syx", &AppPreferences::rawsyx2irSourceDir, &AppPreferences::rawsyx2irDestDir);
    s.destChooserPattern = "*.ir";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx files.";
    s.height = 260;
    return s;
}();

const BatchToolSettings ir2RawDataSettings = []
{
    auto s = irToolSettings<IR2RawDataThread> ("IR2RawDataSkin", "Convert .ir IRs to raw floating-point data files.", &AppPreferences::ir2rawsyxSourceDir, &AppPreferences::ir2rawsyxDestDir);
    s.formatFromPreferences = true;
    s.height = 260;
    return s;
}();

const BatchToolSettings phaseInvertSettings = []
{
    auto s = irToolSettings<IRPhaseInvertThread> ("IRPhaseInvertSkin", "Invert phase of .ir IRs.", &AppPreferences::irphaseinvertSourceDir, &AppPreferences::irphaseinvertDestDir);
    s.height = 240;
    return s;
}();

// One folder, worked on in place.
const BatchToolSettings copyFileNameSettings = []
{
    auto s = toolSettings<CopyFilenameToIRNameThread> ("CopyFileNameToIRNameSkin", "Copy Filename to IR Name", "*.syx;*.ir", &AppPreferences::copyFilenameToIrNameSourceDir, nullptr);
    s.sourceChooserPattern = "*";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx or .ir files.";
    s.startButton = "rename";
    s.countLabel = "numRenamedLabel";
    s.countSuffix = " IRs renamed.";
    s.activity = "renaming";
    s.height = 200;
    return s;
}();

const BatchToolSettings compensationSettings = []
{
    auto s = toolSettings<BatchCompensationThread> ("BatchCompensationSkin", "Apply reference IR compensation to Vortan II IRs.", "*.syx;*.wav;*.ir", &AppPreferences::batchcompSourceDir, &AppPreferences::batchcompDestDir);
    s.sourceChooserPattern = s.destChooserPattern = "*.wav";
    s.noFilesMessage = "The SOURCE directory does not contain any .wav, .syx, or .ir files.";
    s.referenceSetting = &AppPreferences::batchcompRefirDir;
    s.activity = "compensating";
    s.hasFormatPopup = true;
    return s;
}();
} // namespace

Wav2SyxDialog::Wav2SyxDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, wav2SyxSettings) {}

IR2SyxDialog::IR2SyxDialog (WindowToolHost& toolHost) : BatchToolDialog (toolHost, ir2SyxSettings), unitHost (toolHost) {}

void IR2SyxDialog::completeJob (BatchJob& job)
{
    auto* unit = unitHost.getUnit();
    DeviceInfo device;
    if (unit != nullptr && unit->getDeviceInfo (device))
        job.device = device;
    SystemInfo system;
    if (unit != nullptr && unit->getSystemInfo (system))
        job.system = system;
}

RawSyx2IRDialog::RawSyx2IRDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, rawSyx2IRSettings) {}

IR2RawDataDialog::IR2RawDataDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, ir2RawDataSettings) {}

IRPhaseInvertDialog::IRPhaseInvertDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, phaseInvertSettings) {}

CopyFilenameToIRNameDialog::CopyFilenameToIRNameDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, copyFileNameSettings) {}

void CopyFilenameToIRNameDialog::buttonClickedByTool (juce::Button& button)
{
    if (button.getName() == "question")
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, helpText);
}

BatchCompensationDialog::BatchCompensationDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, compensationSettings) {}

void BatchCompensationDialog::completeJob (BatchJob& job)
{
    auto* preferences = host.getPreferences();
    job.applicationFormat = preferences != nullptr && preferences->outputFormat == OutputFormat::lumaspan ? OutputFormat::lumaspan : OutputFormat::standard;
}

namespace
{
template <typename Dialog>
ToolFactories::Factory<ToolPanel, WindowToolHost> makes()
{
    return [] (WindowToolHost& host)
    { return std::make_unique<Dialog> (host); };
}
} // namespace

void installBatchTools (ToolFactories& tools)
{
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
