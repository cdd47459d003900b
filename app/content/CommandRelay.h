#pragma once

#include "app/ground/CommandPerformer.h"

#include <memory>

/** The commands as the panels and tools of the main content component run
    them: through the application's command target while the content keeps
    it. The content lets it go first when it closes, so that a command still
    coming in then (a box's answer, a panel hiding) does nothing. Message
    thread only. */
class CommandRelay
{
public:
    explicit CommandRelay (std::unique_ptr<CommandPerformer> targetToUse) : target (std::move (targetToUse)) {}

    /** Null once let go. */
    CommandPerformer* getTarget() const { return target.get(); }
    void letGo() { target.reset(); }

    void invokeCommand (int commandId) const
    {
        if (target != nullptr)
            target->invokeCommand (commandId);
    }

private:
    std::unique_ptr<CommandPerformer> target;
};
