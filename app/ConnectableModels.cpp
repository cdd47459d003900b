/*
 * Holds the table of models and searches it from the top. The row with model -1 ends the search
 * and is also the answer for an unknown model, so it must stay last.
 */
#include "app/ConnectableModels.h"

const ConnectableModel connectableModels[] = {
    { 3, 1024, "VORTAN II MIDI", true },
    { 6, 1025, "VORTAN II MIDI", true },
    { 7, 1066, "VORTAN II MIDI", true },
    { 8, 1100, "Floorion MIDI", false },
    { 16, 1106, "Vortan III", true },
    { 17, 1107, "Compacta", true },
    { -1, disconnectCommand, "", false },
};

const ConnectableModel& getConnectableModel (int model)
{
    auto* row = connectableModels;
    // Looking for 9 passes every other row and stops at -1, whose command is disconnectCommand.
    while (row->model != -1 && row->model != model)
        ++row;
    return *row;
}
