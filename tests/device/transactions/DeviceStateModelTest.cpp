// The cache of parameter values the unit reported for its preset's blocks.

#include "device/transactions/DeviceStateModel.h"

#include <gtest/gtest.h>

namespace
{
// Narrows plain ints to the 16-bit fields of a report. The values used in these tests all fit, so
// nothing is cut off.
DeviceParamEntry entry (int block, int parameter, int value)
{
    DeviceParamEntry e;
    e.blockId = static_cast<juce::uint16> (block);
    e.parameterId = static_cast<juce::uint16> (parameter);
    e.value = static_cast<juce::uint16> (value);
    return e;
}

TEST (DeviceStateModel, KeepsOnlyEffectBlocks)
{
    // 200 and 235 are refused while 199 and 236 below are kept, so both ends belong to the refused
    // range. A fresh model for each block keeps one result from hiding another.
    for (const int block : { 0, 200, 235 })
    {
        DeviceStateModel model;
        model.updateParam (0, entry (block, 1, 2));
        EXPECT_TRUE (model.isEmpty()) << block;
    }
    for (const int block : { 199, 236, 108 })
    {
        DeviceStateModel model;
        model.updateParam (0, entry (block, 1, 2));
        DeviceParamEntry out;
        EXPECT_TRUE (model.findBlockParam (block, 1, 0, out)) << block;
        EXPECT_EQ (out.value, 2);
    }
}

TEST (DeviceStateModel, ListsPerSelectorAndReplacementInPlace)
{
    DeviceStateModel model;
    model.updateParam (0, entry (108, 2, 10));
    model.updateParam (1, entry (108, 2, 20));
    // Same block, parameter and selector as the first report, so 30 takes the place of 10 in list
    // 0, while list 1 keeps its 20.
    model.updateParam (0, entry (108, 2, 30));

    DeviceParamEntry out;
    ASSERT_TRUE (model.findBlockParam (108, 2, 0, out));
    EXPECT_EQ (out.value, 30);
    ASSERT_TRUE (model.findBlockParam (108, 2, 1, out));
    EXPECT_EQ (out.value, 20);

    const auto* block = model.findBlock (108);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->lists[0].size(), 1u) << "a second report replaces the first";
    EXPECT_FALSE (model.findBlockParam (109, 2, 0, out));
    EXPECT_FALSE (model.findBlockParam (108, 3, 0, out));
    EXPECT_FALSE (model.findBlockParam (108, 2, 2, out)) << "no third list";
}
} // namespace
