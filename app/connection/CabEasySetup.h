#pragma once

#include "app/contracts/ToolPanels.h"
#include "device/transactions/TavrinCommunicator.h"

/** The cab easy setup of the linked unit: after a preset load its cab
    locations are read into a record, the record is shown in the easy-setup
    panel, and the choices accepted there go to the unit. Until the user says
    otherwise the setup shows after each preset load.

    Message thread only, like the transaction engine it drives. */
class CabEasySetup
{
public:
    explicit CabEasySetup (TavrinCommunicator& communicator);

    /** Reads the unit's current preset into the record. */
    void readCabBlockSetup();
    /** Shows the record in the panel, in front, with this many scratch pads to choose from. */
    void show (EasySetupPanel& panel, int scratchpadCount);
    /** Whether switching auditions on should lead to the setup. */
    bool shouldShow() const { return ! info.dontShowAgain; }
    /** The panel closed (null when there is none); accepted choices are kept
        and sent to the unit while one is identified. */
    void finished (EasySetupPanel* panel, bool accepted);
    const CabEasySetupInfo& getInfo() const { return info; }

private:
    TavrinCommunicator& communicator;
    CabEasySetupInfo info;
};
