#pragma once

#include "app/contracts/CommandPerformer.h"

/** The commands as the panels, the tools and the transaction engine run
    them: through whichever command target the command manager sends its
    commands to first. A command coming in while there is none (the program
    closing, a box answered late) does nothing. Message thread only. */
class CommandRelay : public CommCommandSink
{
public:
    explicit CommandRelay (juce::ApplicationCommandManager& managerToUse) : manager (managerToUse) {}

    void invokeCommand (int commandId) override
    {
        if (auto* target = dynamic_cast<CommandPerformer*> (manager.getFirstCommandTarget (0)))
            target->invokeCommand (commandId);
    }

private:
    juce::ApplicationCommandManager& manager;
};
