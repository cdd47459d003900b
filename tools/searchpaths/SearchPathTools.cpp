#include "tools/searchpaths/SearchPathTools.h"

#include "tools/searchpaths/IRSearchPathDialog.h"

void installSearchPathTools (ToolFactories& tools)
{
    tools.searchPaths = [] (ToolHost& host)
    { return std::make_unique<IRSearchPathDialog> (host.getPreferences(), host.getSkinManager()); };
}
