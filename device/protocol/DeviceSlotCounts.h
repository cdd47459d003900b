#pragma once

#include "device/protocol/DeviceRecords.h"

// How many cab slots and messages a model has. A null SystemInfo means that
// the unit's system information is not known.

// User cab slots of the unit described by info.
int getUserCabSlotCount (const DeviceInfo& info, const SystemInfo* system);
// Scratch pads of a model: those of the identified unit (identified: its
// version record, whose firmware decides) or, while none is identified
// (identified null), those the model offers.
int getScratchPadCount (int model, const DeviceInfo* identified);
// All cab slots (user and factory); scratch pads follow them.
int getTotalCabSlotCount (const DeviceInfo& info, const SystemInfo* system);
// Messages of one preset dump, or -1 for a model without one.
int getPresetDumpMessageCount (int model);
// Messages of one cab image: start, data messages, end.
int getCabImageMessageCount (int model);
