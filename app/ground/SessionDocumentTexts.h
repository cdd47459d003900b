#pragma once

/** What the user sees around the session document: the file chooser's
    titles and pattern, and the title of the warning box that shows a failure
    the session or the engine reports (their results carry the message). */
namespace SessionDocumentTexts
{
constexpr const char* fileWildcard = "*.cls";
constexpr const char* openDialogTitle = "Load Session";
constexpr const char* saveDialogTitle = "Save Session";
constexpr const char* errorTitle = "Error";
} // namespace SessionDocumentTexts
