#include "tools/batch/BatchToolDialogs.h"

#include "app/AlertBoxes.h"
#include "app/AppPreferences.h"
#include "device/transactions/TavrinCommunicator.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"
#include "tools/batch/Wav2SyxThread.h"

namespace
{
constexpr const char* noIrFiles = "The SOURCE directory does not contain any .ir files.";

// The settings of the tools that convert .ir files into a destination.
BatchToolSettings irTool (const char* section, const char* description, BatchToolSettings::FolderSetting source, BatchToolSettings::FolderSetting dest)
{
    BatchToolSettings s;
    s.section = section;
    s.description = description;
    s.searchPattern = s.sourceChooserPattern = s.destChooserPattern = "*.ir";
    s.noFilesMessage = noIrFiles;
    s.sourceSetting = source;
    s.destSetting = dest;
    return s;
}
} // namespace

// WAV to SysEx -----------------------------------------------------------------

const BatchToolSettings Wav2SyxDialog::settings = []
{
    BatchToolSettings s;
    s.section = "Wav2SyxSkin";
    s.description = "Convert WAV IRs to Vortan II Sysex IRs.";
    s.searchPattern = s.sourceChooserPattern = s.destChooserPattern = "*.wav";
    s.noFilesMessage = "The SOURCE directory does not contain any .wav files.";
    s.sourceSetting = &AppPreferences::wav2syxSourceDir;
    s.destSetting = &AppPreferences::wav2syxDestDir;
    s.hasFormatPopup = true;
    return s;
}();

Wav2SyxDialog::Wav2SyxDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> Wav2SyxDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<Wav2SyxThread> (std::move (job), report);
}

// IR to SysEx ------------------------------------------------------------------

const BatchToolSettings IR2SyxDialog::settings = []
{
    auto s = irTool ("IR2SyxSkin", "Convert .ir IRs to Vortan II .syx IRs.", &AppPreferences::ir2syxSourceDir, &AppPreferences::ir2syxDestDir);
    s.hasFormatPopup = true;
    return s;
}();

IR2SyxDialog::IR2SyxDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> IR2SyxDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<IR2SyxThread> (std::move (job), report);
}

void IR2SyxDialog::completeJob (BatchJob& job)
{
    auto* communicator = host.getCommunicator();
    DeviceInfo device;
    if (communicator != nullptr && communicator->getDeviceInfo (device))
        job.device = device;
    SystemInfo system;
    if (communicator != nullptr && communicator->getSystemInfo (system))
        job.system = system;
}

// Raw SysEx to IR --------------------------------------------------------------

const BatchToolSettings RawSyx2IRDialog::settings = []
{
    BatchToolSettings s;
    s.section = "RawSyx2IRSkin";
    s.description = "Convert Vortan II raw .syx IRs to .ir IRs.";
    s.searchPattern = s.sourceChooserPattern = "*.syx";
    s.destChooserPattern = "*.ir";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx files.";
    s.sourceSetting = &AppPreferences::rawsyx2irSourceDir;
    s.destSetting = &AppPreferences::rawsyx2irDestDir;
    s.height = 260;
    return s;
}();

RawSyx2IRDialog::RawSyx2IRDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> RawSyx2IRDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<RawSyx2IRThread> (std::move (job), report);
}

// IR to raw data ---------------------------------------------------------------

const BatchToolSettings IR2RawDataDialog::settings = []
{
    auto s = irTool ("IR2RawDataSkin", "Convert .ir IRs to raw floating-point data files.", &AppPreferences::ir2rawsyxSourceDir, &AppPreferences::ir2rawsyxDestDir);
    s.formatFromPreferences = true;
    s.height = 260;
    return s;
}();

IR2RawDataDialog::IR2RawDataDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> IR2RawDataDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<IR2RawDataThread> (std::move (job), report);
}

// IR phase invert --------------------------------------------------------------

const BatchToolSettings IRPhaseInvertDialog::settings = []
{
    auto s = irTool ("IRPhaseInvertSkin", "Invert phase of .ir IRs.", &AppPreferences::irphaseinvertSourceDir, &AppPreferences::irphaseinvertDestDir);
    s.height = 240;
    return s;
}();

IRPhaseInvertDialog::IRPhaseInvertDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> IRPhaseInvertDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<IRPhaseInvertThread> (std::move (job), report);
}

// Copy file name to IR name ----------------------------------------------------

const BatchToolSettings CopyFilenameToIRNameDialog::settings = []
{
    BatchToolSettings s;
    s.section = "CopyFileNameToIRNameSkin";
    s.description = "Copy Filename to IR Name";
    s.searchPattern = "*.syx;*.ir";
    s.sourceChooserPattern = "*";
    s.noFilesMessage = "The SOURCE directory does not contain any .syx or .ir files.";
    s.sourceSetting = &AppPreferences::copyFilenameToIrNameSourceDir;
    s.startButton = "rename";
    s.countLabel = "numRenamedLabel";
    s.countSuffix = " IRs renamed.";
    s.height = 200;
    return s;
}();

CopyFilenameToIRNameDialog::CopyFilenameToIRNameDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> CopyFilenameToIRNameDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<CopyFilenameToIRNameThread> (std::move (job), report);
}

void CopyFilenameToIRNameDialog::buttonClickedByTool (juce::Button& button)
{
    if (button.getName() == "question")
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, helpText);
}

// Reference-IR batch compensation ----------------------------------------------

const BatchToolSettings BatchCompensationDialog::settings = []
{
    BatchToolSettings s;
    s.section = "BatchCompensationSkin";
    s.description = "Apply reference IR compensation to Vortan II IRs.";
    s.searchPattern = "*.syx;*.wav;*.ir";
    s.sourceChooserPattern = s.destChooserPattern = "*.wav";
    s.noFilesMessage = "The SOURCE directory does not contain any .wav, .syx, or .ir files.";
    s.sourceSetting = &AppPreferences::batchcompSourceDir;
    s.destSetting = &AppPreferences::batchcompDestDir;
    s.referenceSetting = &AppPreferences::batchcompRefirDir;
    s.hasFormatPopup = true;
    return s;
}();

BatchCompensationDialog::BatchCompensationDialog (ToolHost& toolHost) : BatchToolDialog (toolHost, settings) {}

std::unique_ptr<BatchWorker> BatchCompensationDialog::createWorker (BatchJob job, ::BatchReport& report)
{
    return std::make_unique<BatchCompensationThread> (std::move (job), report);
}

void BatchCompensationDialog::completeJob (BatchJob& job)
{
    auto* preferences = host.getPreferences();
    job.applicationFormat = preferences != nullptr && preferences->outputFormat == (int) OutputFormat::lumaspan ? OutputFormat::lumaspan : OutputFormat::standard;
}

void BatchCompensationDialog::runEnded (BatchWorker& worker)
{
    juce::String logPath;
    if (worker.hasLoggedErrors (logPath))
        showErrorAlert ("Errors were encountered while compensating the specified IRs.\n\nPlease see the file " + logPath + " for a listing of errors.");
}

void installBatchTools (ToolFactories& tools)
{
    tools.wav2Syx = [] (ToolHost& host)
    { return std::make_unique<Wav2SyxDialog> (host); };
    tools.ir2Syx = [] (ToolHost& host)
    { return std::make_unique<IR2SyxDialog> (host); };
    tools.phaseInvert = [] (ToolHost& host)
    { return std::make_unique<IRPhaseInvertDialog> (host); };
    tools.refIRBatch = [] (ToolHost& host)
    { return std::make_unique<BatchCompensationDialog> (host); };
    tools.copyFileName = [] (ToolHost& host)
    { return std::make_unique<CopyFilenameToIRNameDialog> (host); };
}
