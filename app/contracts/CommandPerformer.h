#pragma once

#include "device/transactions/CommSinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's commands as the main content component and its panels reach
    them: the target the command manager sends menus and keys to, and a
    command performed directly. The application's command target implements
    it from above. Message thread only. */
class CommandPerformer : public juce::ApplicationCommandTarget
{
public:
    /** Performs the command directly, as if chosen from a menu. */
    virtual bool invokeCommand (int commandId) = 0;
};
