#include "platform/WebBrowser.h"

bool openInWebBrowser (const juce::String& address, int waitMs)
{
    // xdg-open finds the desktop's browser and fails when there is none.
    juce::ChildProcess opener;
    if (! opener.start (juce::StringArray { "xdg-open", address }, 0))
        return false;
    if (! opener.waitForProcessToFinish (waitMs))
        return true;
    return opener.getExitCode() == 0;
}
