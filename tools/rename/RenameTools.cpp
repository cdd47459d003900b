#include "tools/rename/RenameTools.h"

#include "tools/rename/IRRenameDialog.h"

void installRenameTools (ToolFactories& tools)
{
    tools.windowTools[ToolKind::rename] = [] (WindowToolHost& host)
    { return std::make_unique<IRRenameDialog> (host.getPreferences(), host.getSkinManager()); };
}
