#pragma once

class SkinManager;

/** What the mixer panel and its channel strips reach of the program: the skin,
    the slot setters and getters of the main content component, its commands
    and the selection it announces to every strip and slot. The strips write
    each user action at once through these; the panel's refresh brings the
    session back. Slots are the mixer's 0 to 7. Message thread only. */
class MixerStripHost
{
public:
    virtual ~MixerStripHost() = default;

    virtual SkinManager* getSkinManager() = 0;

    virtual void setSlotLevel (int slot, double levelDb) = 0;
    virtual void setSlotMuted (int slot, bool muted) = 0;
    virtual void setSlotSoloed (int slot, bool soloed) = 0;
    virtual void setSlotPhaseInverted (int slot, bool inverted) = 0;
    virtual void setSlotDelay (int slot, double delayMs) = 0;
    virtual void setSlotLowCut (int slot, double hz) = 0;
    virtual void setSlotHighCut (int slot, double hz) = 0;
    virtual double getSlotDelay (int slot) = 0;
    virtual double getSlotLowCut (int slot) = 0;
    virtual double getSlotHighCut (int slot) = 0;

    /** Performs a command as the menus would. */
    virtual void invokeCommand (int commandId) = 0;

    /** Tells every strip and slot which widget holds the selection: kind 1 a
        selector slot's, kind 2 a mixer strip's. */
    virtual void setSelectedSlot (int slot, int kind) = 0;
};
