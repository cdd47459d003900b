#pragma once

class SkinManager;

/** What the mixer panel and its channel strips reach of the program beside
    the slot editor: the skin and the commands. Message thread only. */
class MixerStripHost
{
public:
    virtual ~MixerStripHost() = default;

    virtual SkinManager* getSkinManager() = 0;

    /** Performs a command as the menus would. */
    virtual void invokeCommand (int commandId) = 0;
};
