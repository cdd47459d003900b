#pragma once

#include "app/content/TavrinDialog.h"
#include "app/content/TavrinProgram.h"
#include "app/contracts/CommandPerformer.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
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

/** The program as the application assembles it: its objects, the command
    target that acts on them, then the main window that shows them. */
struct AssembledProgram
{
    explicit AssembledProgram (ToolFactories tools = {}, const juce::String& title = "Quarvel Audio Systems - Tavrin 3")
        : program (std::move (tools)), window (title, program.windowParts())
    {
    }

    TavrinDialog& content() { return *contentOf<TavrinDialog> (window); }

    TavrinProgram program;
    TavrinCommandTarget commands { program.commandTargetParts() };
    MainAppWindow window;

    JUCE_DECLARE_NON_COPYABLE (AssembledProgram)
};

/** The program with its main content alone, in no window. */
struct ProgramContent
{
    explicit ProgramContent (ToolFactories tools = {}) : program (std::move (tools)) {}

    TavrinProgram program;
    TavrinCommandTarget commands { program.commandTargetParts() };
    TavrinDialog content { program.contentParts() };

    JUCE_DECLARE_NON_COPYABLE (ProgramContent)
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
