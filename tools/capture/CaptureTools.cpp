#include "tools/capture/CaptureTools.h"

#include "tools/capture/IRCaptureDialog.h"
#include "tools/capture/IRMetaDataDlg.h"

void installCaptureTools (ToolFactories& tools)
{
    tools.capture = [] (CaptureHost& host, const juce::Image& background)
    { return std::make_unique<IRCaptureDialog> (host, background); };
    tools.metadataEditor = [] (ToolHost& host)
    {
        auto editor = std::make_unique<IRMetaDataDlg> (IRMetaDataDlg::editorLayout);
        editor->loadSkin (host.getSkinManager());
        return editor;
    };
}
