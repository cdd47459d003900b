/*
 * Points a test's environment at temporary folders and restores it afterwards, and polls the
 * message loop for a modal alert.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"

#include <cstdlib>

namespace
{
void setOrUnset (const char* name, const juce::String& value)
{
    // An empty string stands for "not set", so a variable that was absent before the test is
    // removed again.
    if (value.isEmpty())
        unsetenv (name);
    else
        setenv (name, value.toRawUTF8(), 1);
}
} // namespace

ScopedTestHome::ScopedTestHome()
    : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
      previousConfigHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
{
    home.getFile().createDirectory();
    configHome.getFile().createDirectory();
    setOrUnset ("HOME", home.getFile().getFullPathName());
    setOrUnset ("XDG_CONFIG_HOME", configHome.getFile().getFullPathName());
}

ScopedTestHome::~ScopedTestHome()
{
    // The old paths go back before the folders are deleted, so the variables do not name folders
    // that are gone.
    setOrUnset ("HOME", previousHome);
    setOrUnset ("XDG_CONFIG_HOME", previousConfigHome);
    home.getFile().deleteRecursively();
    configHome.getFile().deleteRecursively();
}

juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    runMessagesUntil ([&]
                      {
                          // Any other kind of modal component casts to null, so the wait goes on
                          // past it.
                          alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                          return alert != nullptr && alert->isShowing(); },
                      3000);
    return alert;
}
