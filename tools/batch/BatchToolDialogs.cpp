#include "tools/batch/BatchToolDialogs.h"

#include "app/AppPreferences.h"
#include "tools/batch/Wav2SyxThread.h"

const BatchToolSettings Wav2SyxDialog::settings = []
{
    BatchToolSettings s;
    s.section = "Wav2SyxSkin";
    s.description = "Convert WAV IRs to Vortan II Sysex IRs.";
    s.searchPattern = "*.wav";
    s.sourceChooserPattern = "*.wav";
    s.destChooserPattern = "*.wav";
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

void installBatchTools (ToolFactories& tools)
{
    tools.wav2Syx = [] (ToolHost& host)
    { return std::make_unique<Wav2SyxDialog> (host); };
}
