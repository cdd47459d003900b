/*
 * Registers two entries in the program's tools: a factory that makes the search path panel and
 * fills it from the setting, and a function that runs the missing-IR search in a modal window.
 * That function returns while the search is still going, so its caller learns of the end only
 * through done, which runs whatever the window's result.
 */
#include "tools/searchpaths/SearchPathTools.h"

#include "app/ground/DialogLaunch.h"
#include "tools/searchpaths/IRSearchDialog.h"
#include "tools/searchpaths/IRSearchPathDialog.h"

namespace
{
// The search panel in a modal window that deletes itself, with the panel and
// its thread, once the search ended or was cancelled.
void showMissingIRSearch (const ToolBasics& basics, juce::StringArray& paths, std::function<void()> done)
{
    auto* panel = new IRSearchDialog (basics, paths);
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Searching for missing IRs";
    options.content.setOwned (panel);
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = false;
    options.useNativeTitleBar = true;
    options.resizable = false;
    // The unique_ptr gives up the window here because the last argument of enterModalState makes
    // it delete itself on dismissal.
    auto* window = createDialogWindow (options).release();
    window->setVisible (true);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([done] (int)
                                                                        { done(); }),
                             true);
    panel->startSearch();
}
} // namespace

void installSearchPathTools (ToolFactories& tools)
{
    tools.windowTools[ToolKind::searchPaths] = [] (const WindowToolParts& parts)
    {
        auto panel = std::make_unique<IRSearchPathDialog> (parts.basics);
        panel->loadPaths();
        return panel;
    };
    tools.missingIRSearch = showMissingIRSearch;
}
