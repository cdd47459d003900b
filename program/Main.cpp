#include "app/shell/TavrinApplication.h"
#include "tools/batch/BatchToolDialogs.h"
#include "tools/browser/BrowserTools.h"
#include "tools/cabs/CabTools.h"
#include "tools/capture/CaptureTools.h"
#include "tools/rename/RenameTools.h"
#include "tools/searchpaths/SearchPathTools.h"

namespace
{
// Each tool of tools/ is installed here once it is built; until then the
// commands that open it stay disabled.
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

class TavrinProgram : public TavrinApplication
{
public:
    TavrinProgram() : TavrinApplication (installedTools()) {}
};
} // namespace

START_JUCE_APPLICATION (TavrinProgram)
