/*
 * Looks up units in one table and opens a unit's ports from its row. Both lookups walk the table
 * until the row with model -1, so that row must stay last; new rows go before it.
 */
#include "app/connection/ConnectableModels.h"

#include "app/ground/CommandTables.h"
#include "device/link/MidiProcessing.h"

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
    // Model 6 stops at the second row; model 5 matches none and stops at the closing row, so there
    // is a row to return for every number.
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

bool openPortsOfModel (MidiProcessing& io, int model)
{
    const juce::String portText (getConnectableModel (model).portText);
    auto& ports = io.getPortManager();
    juce::String name;
    if (portText.isNotEmpty())
    {
        if (! ports.getCurrentInputName (name))
            ports.openInputByName (portText);
        if (! ports.getCurrentOutputName (name))
            ports.openOutputByName (portText);
        // Either opening may have failed, so both sides are asked again, and the link is started
        // only when both have a port.
        if (ports.getCurrentInputName (name) && ports.getCurrentOutputName (name) && io.connect())
            return true;
    }
    // A link is both sides or none: a side that did open is closed again.
    io.disconnect();
    return false;
}
