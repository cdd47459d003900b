/*
 * Checks how buildDeviceBlock turns an impulse response into a device block in either output
 * format. The expected samples come from the source itself for the standard form, and from the
 * conditioner and converter called by hand for the Lumaspan form. Both are compared through the
 * unpackers, so packing and unpacking are tested together. Samples that are not finite and stored
 * format numbers have tests of their own.
 */
#include "ir/core/DeviceBlockExport.h"
#include "ir/core/BlockScrambler.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/LumaspanConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A decaying sine with a period of about 17 samples (2 pi / 0.37). It runs 100 samples past the
// kept length, so there is signal on both sides of the point the fade works to; the rest stays
// zero.
std::vector<double> decayingIR()
{
    std::vector<double> ir (IRGeometry::bufferLength, 0.0);
    for (int i = 0; i < IRGeometry::keptSamples + 100; ++i)
        ir[(size_t) i] = std::exp (-i / 900.0) * std::sin (i * 0.37);
    return ir;
}

std::vector<double> blockSamples (const IRDataBlock& block)
{
    std::vector<double> out (IRGeometry::blockWords);
    unpackIRBlockSamples (&block, out.data());
    return out;
}
} // namespace

TEST (DeviceBlockExport, EachFormatCarriesItsSamplesAndName)
{
    IRConditioner conditioner;
    LumaspanConverter converter;

    auto standard = decayingIR();
    // The build takes a writable buffer, so the comparison uses a copy made beforehand.
    const auto source = standard;
    IRDataBlock block;
    ASSERT_TRUE (buildDeviceBlock (standard.data(), "Cab", OutputFormat::standard, conditioner, converter, block));
    EXPECT_EQ (block.getFlag(), IRDataBlock::floatFlag);
    juce::String name;
    unpackIRBlockName (&block, name);
    EXPECT_EQ (name, "Cab");
    const auto packed = blockSamples (block);
    // The block yields single-precision values, so the source is rounded to float first. Widening
    // back is exact, and equality needs no tolerance.
    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        ASSERT_EQ (packed[(size_t) i], (double) (float) source[(size_t) i]) << i;

    // The Lumaspan form: faded at the kept length, converted, then scrambled.
    auto expected = decayingIR();
    conditioner.fadeOut (expected.data(), IRGeometry::keptSamples);
    ASSERT_TRUE (converter.convert (expected.data()));

    auto lumaspan = decayingIR();
    ASSERT_TRUE (buildDeviceBlock (lumaspan.data(), "Cab", OutputFormat::lumaspan, conditioner, converter, block));
    EXPECT_EQ (block.getFlag(), IRDataBlock::lumaspanFlag);
    EXPECT_NE (blockSamples (block)[100], (double) (float) expected[100]) << "the samples are scrambled";
    // This works in place on the block's own bytes, so the check that they are scrambled must come
    // before it.
    ASSERT_TRUE (unscrambleIRBlock (block.bytes));
    const auto unscrambled = blockSamples (block);
    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        ASSERT_EQ (unscrambled[(size_t) i], (double) (float) expected[(size_t) i]) << i;
}

TEST (DeviceBlockExport, RefusesSamplesThatAreNotFinite)
{
    IRConditioner conditioner;
    LumaspanConverter converter;
    IRDataBlock block;

    for (const auto format : { OutputFormat::standard, OutputFormat::lumaspan })
    {
        auto ir = decayingIR();
        ir[700] = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE (buildDeviceBlock (ir.data(), "Cab", format, conditioner, converter, block)) << (int) format;
    }
}

// A stored number names a format, or none and leaves the format as it was.
TEST (DeviceBlockExport, StoredNumbersNameAFormatOrNone)
{
    const struct
    {
        int stored;
        bool known;
        OutputFormat format;
    } cases[] = {
        { 1, true, OutputFormat::standard },
        { 2, true, OutputFormat::lumaspan },
        { 0, false, OutputFormat::lumaspan },
        { 3, false, OutputFormat::lumaspan },
        { -1, false, OutputFormat::lumaspan },
    };
    for (const auto& c : cases)
    {
        // Starting from lumaspan, 1 must change the value to standard, while 0, 3 and -1 must
        // leave it alone.
        auto format = OutputFormat::lumaspan;
        EXPECT_EQ (outputFormatFromNumber (c.stored, format), c.known) << c.stored;
        EXPECT_EQ (format, c.format) << c.stored;
    }
}
