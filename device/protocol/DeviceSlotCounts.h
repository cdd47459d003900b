#pragma once

#include "device/protocol/DeviceRecords.h"

// How many cab slots and messages a model has. A null SystemInfo means that
// the unit's system information is not known.

// User cab slots of the unit described by info.
int getUserCabSlotCount (const DeviceInfo& info, const SystemInfo* system);
// All cab slots (user and factory); scratch pads follow them.
int getTotalCabSlotCount (const DeviceInfo& info, const SystemInfo* system);
// Models 3, 6, 7 and 8.
bool isSecondGenModel (int model);
// Messages of one preset dump, or -1 for a model without one.
int getPresetDumpMessageCount (int model);
// Messages of one cab image: start, data messages, end.
int getCabImageMessageCount (int model);
