/*
 * Builds one ToolFactories by passing it through each tool group's install function in turn, then
 * returns it filled; a new group needs a call of its own here.
 */
#include "program/InstalledTools.h"

#include "tools/batch/BatchToolDialogs.h"
#include "tools/browser/BrowserTools.h"
#include "tools/cabs/CabTools.h"
#include "tools/capture/CaptureTools.h"
#include "tools/rename/RenameTools.h"
#include "tools/searchpaths/SearchPathTools.h"

ToolFactories installedTools()
{
    ToolFactories tools;
    installSearchPathTools (tools);
    installBatchTools (tools);
    installRenameTools (tools);
    installCaptureTools (tools);
    installBrowserTools (tools);
    installCabTools (tools);
    return tools;
}
