#include "tools/capture/CaptureTools.h"

#include "tools/capture/IRMetaDataDlg.h"

void installCaptureTools (ToolFactories& tools)
{
    tools.metadataEditor = [] (ToolHost& host)
    {
        auto editor = std::make_unique<IRMetaDataDlg> (IRMetaDataDlg::editorLayout);
        editor->loadSkin (host.getSkinManager());
        return editor;
    };
}
