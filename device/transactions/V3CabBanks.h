#pragma once

#include "device/protocol/SysExParsers.h"

#include <juce_core/juce_core.h>

class V3CommThread;

/**
    The cab banks of the third-generation models. A unit of model 16 keeps
    Factory 1, Factory 2, User 1, User 2, Legacy and Scratchpad; model 17 has
    one User bank. A cab's device address is its slot plus the bank index
    times 1024, and a job reading every bank lists the names back to back in
    bank order, so a bank's names start at the sum of the banks before it.
*/
struct V3CabBank
{
    /** What the status text calls the bank. */
    const char* name;
    int slots;
    /** The slot number the engine gives the bank's first cab: a second
        factory or user bank continues the numbering of the first. */
    int firstSlotNumber;
    /** What a slot label starts with. */
    const char* labelPrefix;
};

namespace V3CabBanks
{
static constexpr int addressesPerBank = 1024;

/** 6 for model 16, 5 for model 17, 0 for any other model. */
int getNumBanks (int model);

/** The bank of that index, or null when the model has none there. */
const V3CabBank* getBank (int model, int index);

/** The index of the model's last bank, the scratchpads; -1 when it has none. */
int getScratchpadBank (int model);

/** The index of the first user bank (after the two factory banks), where the
    model's user banks sit in the engine's cab list, and how many names they
    hold there. */
static constexpr int firstUserBank = 2;
static constexpr int firstUserListPosition = firstUserBank * addressesPerBank;
int userListPositions (int model);

inline int addressOf (int bankIndex, int slot) { return slot + bankIndex * addressesPerBank; }

/** Where the bank's first name sits in a list of every bank's names. */
int firstListPosition (int model, int bankIndex);

/** The number of names in a list of every bank's names. */
int totalSlots (int model);

/** Rebuilds the engine's lists from a worker whose job read every bank:
    the cab list gets the factory, user and legacy banks in bank order, the
    scratchpad list the scratchpads, each name with its slot number and flag.
    A bank the job did not read to its end ends the cab list there, so no name
    lands at another bank's position. False when a bank was missing. */
bool collectCabNames (const V3CommThread& worker, int model, juce::Array<CabNameRecord>& cabList, juce::Array<CabNameRecord>& scratchpads);
} // namespace V3CabBanks
