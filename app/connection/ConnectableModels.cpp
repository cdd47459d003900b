#include "app/connection/ConnectableModels.h"

#include "app/shell/CommandTables.h"

using namespace CommandIds;

const ConnectableModel connectableModels[] = {
    { 3, connectVortanII, "VORTAN II MIDI", true },
    { 6, connectVortanIIMax, "VORTAN II MIDI", true },
    { 7, connectVortanIIMaxPlus, "VORTAN II MIDI", true },
    { 8, connectFloorion, "Floorion MIDI", false },
    { 16, connectVortanIII, "Vortan III", true },
    { 17, connectCompacta, "Compacta", true },
    { -1, disconnect, "", false },
};

const ConnectableModel& getConnectableModel (int model)
{
    auto* row = connectableModels;
    while (row->model != -1 && row->model != model)
        ++row;
    return *row;
}

const ConnectableModel* findConnectCommand (int commandId)
{
    for (auto* row = connectableModels; row->model != -1; ++row)
        if (row->connectCommand == commandId)
            return row;
    return nullptr;
}
