/*
 * Holds the latest value reported for each parameter, sorted by block and, inside a block, into
 * one of two lists. updateParam filters a record, then replaces the entry with the same parameter
 * or adds a new one; findBlock and findParam look values up, and findBlockParam chains the two.
 * Both levels are searched linearly, in the order things first arrived.
 */
#include "device/transactions/DeviceStateModel.h"

#include <algorithm>

namespace
{
// The unit's controller blocks, which the cab set-up never looks at.
constexpr int firstIgnoredBlock = 200;
constexpr int lastIgnoredBlock = 235;

bool isValidSelector (int selector)
{
    return selector == 0 || selector == 1;
}
} // namespace

void DeviceStateModel::updateParam (int selector, const DeviceParamEntry& record)
{
    const int id = record.blockId;
    if (id == 0 || (id >= firstIgnoredBlock && id <= lastIgnoredBlock) || ! isValidSelector (selector))
        return;

    auto block = std::find_if (blocks.begin(), blocks.end(), [id] (const auto& b)
                               { return b.blockId == id; });
    if (block == blocks.end())
    {
        // The vector may reallocate here, so block is taken again from the end, and a pointer from
        // an earlier findBlock must not be kept across this call.
        blocks.push_back ({ record.blockId, {} });
        block = blocks.end() - 1;
    }

    auto& list = block->lists[selector];
    auto entry = std::find_if (list.begin(), list.end(), [&record] (const auto& e)
                               { return e.parameterId == record.parameterId; });
    if (entry != list.end())
        *entry = record;
    else
        list.push_back (record);
}

const DeviceBlockState* DeviceStateModel::findBlock (int blockId) const
{
    const auto block = std::find_if (blocks.begin(), blocks.end(), [blockId] (const auto& b)
                                     { return b.blockId == blockId; });
    return block != blocks.end() ? &*block : nullptr;
}

bool DeviceStateModel::findParam (const DeviceBlockState& block, int parameterId, int selector, DeviceParamEntry& out)
{
    if (! isValidSelector (selector))
        return false;

    const auto& list = block.lists[selector];
    const auto entry = std::find_if (list.begin(), list.end(), [parameterId] (const auto& e)
                                     { return e.parameterId == parameterId; });
    // On false, out keeps its old contents; findBlockParam behaves the same for an unknown block.
    if (entry == list.end())
        return false;

    out = *entry;
    return true;
}

bool DeviceStateModel::findBlockParam (int blockId, int parameterId, int selector, DeviceParamEntry& out) const
{
    const auto* block = findBlock (blockId);
    return block != nullptr && findParam (*block, parameterId, selector, out);
}
