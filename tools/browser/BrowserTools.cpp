/*
 * Fills the program's browser slot with a factory for the browse dialog.
 */
#include "tools/browser/BrowserTools.h"

#include "tools/browser/BrowseDialog.h"

void installBrowserTools (ToolFactories& tools)
{
    // Nothing is built here: each call of the factory makes a new dialog, which the caller owns.
    tools.browser = [] (const SendingToolParts& parts, BrowserHost& host)
    { return std::make_unique<BrowseDialog> (parts, host); };
}
