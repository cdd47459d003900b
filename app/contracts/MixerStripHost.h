#pragma once

/** What the mixer panel and its channel strips ask of the program beside
    the slot editor: the commands. Message thread only. */
class MixerStripHost
{
public:
    virtual ~MixerStripHost() = default;

    /** Performs a command as the menus would. */
    virtual void invokeCommand (int commandId) = 0;
};
