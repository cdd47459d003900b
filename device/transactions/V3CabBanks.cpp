/*
 * Picks one of two fixed bank tables from the model's capabilities and derives list positions by
 * adding up the slot counts of the rows before a bank. The worker reads its names by the same
 * tables, so once its job has ended those positions cut its flat list back into banks. A model
 * that is not third generation gets an empty table and so has no banks.
 */
#include "device/transactions/V3CabBanks.h"

#include "device/protocol/DeviceCapabilities.h"
#include "device/transactions/V3CommThread.h"

namespace
{
// Row order sets each bank's device address and list position. Legacy must stay second to last and
// Scratchpad last, because both are found by counting back from the end.
const V3CabBank twoUserBanks[] = {
    { "Factory 1", 1024, 0, "F1." },
    { "Factory 2", 1024, 1024, "F2." },
    { "User 1", 1024, 0, "U1." },
    { "User 2", 1024, 1024, "U2." },
    { "Legacy", 189, 0, "L." },
    { "Scratchpad", 16, 0, "S." },
};

const V3CabBank oneUserBank[] = {
    { "Factory 1", 1024, 0, "F1." },
    { "Factory 2", 1024, 1024, "F2." },
    { "User", 1024, 0, "U1." },
    { "Legacy", 189, 0, "L." },
    { "Scratchpad", 16, 0, "S." },
};

struct BankTable
{
    const V3CabBank* banks;
    int size;
};

BankTable tableOf (int model)
{
    const auto& capabilities = getDeviceCapabilities (model);
    if (! capabilities.thirdGeneration)
        return { nullptr, 0 };

    if (capabilities.userCabBanks == 2)
        return { twoUserBanks, static_cast<int> (std::size (twoUserBanks)) };

    return { oneUserBank, static_cast<int> (std::size (oneUserBank)) };
}
} // namespace

namespace V3CabBanks
{
int getNumBanks (int model)
{
    return tableOf (model).size;
}

const V3CabBank* getBank (int model, int index)
{
    const auto table = tableOf (model);
    return juce::isPositiveAndBelow (index, table.size) ? table.banks + index : nullptr;
}

int getScratchpadBank (int model)
{
    return getNumBanks (model) - 1;
}

// The user banks lie between the two factory banks and the legacy bank,
// which comes before the scratchpads.
int userListPositions (int model)
{
    // Legacy at index 4 starts at 4096, which leaves 2048 user positions; at index 3 it starts at
    // 3072, which leaves 1024. An empty table gives -2 here and 0 as the result.
    const auto legacyBank = getNumBanks (model) - 2;
    return legacyBank > 0 ? firstListPosition (model, legacyBank) - firstUserListPosition : 0;
}

int firstListPosition (int model, int bankIndex)
{
    int position = 0;
    for (int i = 0; i < bankIndex; ++i)
        if (const auto* bank = getBank (model, i))
            position += bank->slots;
    return position;
}

int totalSlots (int model)
{
    return firstListPosition (model, getNumBanks (model));
}
} // namespace V3CabBanks

bool V3CabBanks::collectCabNames (const V3CommThread& worker, int model, juce::Array<CabNameRecord>& cabList, juce::Array<CabNameRecord>& scratchpads)
{
    cabList.clear();
    scratchpads.clear();

    for (int index = 0; index < getNumBanks (model); ++index)
    {
        const auto* bank = getBank (model, index);
        juce::Array<V3CommThread::CabName> names;
        // Fails while a job runs or when the bank's range goes past the names read. The
        // scratchpads come last, so their list is then still empty.
        if (! worker.getCabNames (names, firstListPosition (model, index), bank->slots))
            return false;

        auto& list = index == getScratchpadBank (model) ? scratchpads : cabList;
        for (int i = 0; i < names.size(); ++i)
            list.add ({ bank->firstSlotNumber + i, names.getReference (i).name, static_cast<juce::uint8> (names.getReference (i).value) });
    }
    return true;
}
