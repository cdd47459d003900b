#pragma once

#include "app/ground/CommandPerformer.h"
#include "device/link/MidiProcessing.h"
#include "tests/widgets/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Points HOME and XDG_CONFIG_HOME at fresh temporary folders for the life of
    the object, so a test reads and writes its own settings file. */
class ScopedTestHome
{
public:
    ScopedTestHome();
    ~ScopedTestHome();

    juce::File getHome() const { return home.getFile(); }
    juce::File getConfigHome() const { return configHome.getFile(); }

private:
    juce::TemporaryFile home { "home" };
    juce::TemporaryFile configHome { "config" };
    juce::String previousHome, previousConfigHome;
};

/** Deletes the device I/O object when it goes; declared before the window or
    content component that uses it, so it goes after them. */
struct DeviceIOCleanup
{
    DeviceIOCleanup() = default;
    ~DeviceIOCleanup() { MidiProcessing::deleteInstance(); }
    JUCE_DECLARE_NON_COPYABLE (DeviceIOCleanup)
};

/** The alert box that is showing as the modal component within 3 seconds, or null. */
juce::AlertWindow* waitForAlert();

/** The main content's Select & Mix viewport, found as it is shown; null when
    the skin made none. */
inline juce::Viewport* selectMixViewport (juce::Component& content)
{
    return findChildComponent<juce::Viewport> (content, "Select & Mix Viewport");
}

/** The command target the manager sends every command to first, as the
    content's menus and keys do. */
inline CommandPerformer& firstCommandTarget (juce::ApplicationCommandManager& commands)
{
    return dynamic_cast<CommandPerformer&> (*commands.getFirstCommandTarget (0));
}
