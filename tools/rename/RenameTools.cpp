/*
 * Registers a factory that makes a new rename panel on each call.
 */
#include "tools/rename/RenameTools.h"

#include "tools/rename/IRRenameDialog.h"

void installRenameTools (ToolFactories& tools)
{
    tools.windowTools[ToolKind::rename] = [] (const WindowToolParts& parts)
    { return std::make_unique<IRRenameDialog> (parts.basics); };
}
