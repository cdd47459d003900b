#include "tests/fuzz/SkinFuzzInputs.h"
#include "tests/widgets/SkinArchiveFixture.h"

#include <gtest/gtest.h>

// Hostile inputs for the skin archive, replayed through the fuzz target's
// checks: shapes that reach the archive reader's edges and any input that ever
// broke the target. The crafted images themselves are the skin manager's tests.
namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes archiveOf (const juce::String& name, const juce::MemoryBlock& data)
{
    SkinArchiveFixture fixture;
    fixture.add (name, data);
    const auto archive = fixture.build();
    const auto* begin = static_cast<const std::uint8_t*> (archive.getData());
    return Bytes (begin, begin + archive.getSize());
}

const std::vector<std::pair<const char*, Bytes>>& fixtures()
{
    static const std::vector<std::pair<const char*, Bytes>> all {
        { "nothing", {} },
        { "a bare end record", { 'P', 'K', 5, 6, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a PNG as text", archiveOf ("picture.txt", SkinArchiveFixture::png (juce::Colours::red, 2, 2)) },
    };
    return all;
}
} // namespace

TEST (SkinFuzzFixtures, ReplayedInputsHoldOnlyAcceptedImages)
{
    for (const auto& [name, bytes] : fixtures())
        EXPECT_TRUE (skinfuzz::exerciseSkinArchive (bytes.data(), bytes.size())) << name;
}
