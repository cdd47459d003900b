/*
 * Fills two factory slots with lambdas that build the capture panel and the metadata editor, and
 * each call gives the caller a new object to own.
 */
#include "tools/capture/CaptureTools.h"

#include "tools/capture/IRCaptureDialog.h"
#include "tools/capture/IRMetaDataDlg.h"

void installCaptureTools (ToolFactories& tools)
{
    tools.capture = [] (const CaptureParts& parts, CaptureHost& host, const juce::Image& background)
    { return std::make_unique<IRCaptureDialog> (parts, host, background); };
    tools.metadataEditor = [] (const ToolBasics& basics)
    {
        auto editor = std::make_unique<IRMetaDataDlg> (IRMetaDataDlg::editorLayout);
        // The caller receives the editor with its skin already loaded.
        editor->loadSkin (&basics.skin);
        return editor;
    };
}
