#include "LibraryStack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

std::string joined (const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

LibraryStack readStack (const fs::path& table)
{
    std::string error;
    auto stack = LibraryStack::read (table, error);
    EXPECT_EQ (error, "");
    return stack;
}

/** A small source tree of its own with a three-library stack:
    low (core tier) <- high (gui tier) <- top. */
struct StackFixture : public ::testing::Test
{
    fs::path root = fs::temp_directory_path() / ("tavrin_stack_" + std::to_string (std::random_device()()));

    void SetUp() override
    {
        write ("stack.txt",
               "tier core juce_core\n"
               "tier gui juce_gui_basics\n"
               "library low tavrin_low core\n"
               "library high tavrin_high gui low\n"
               "library top tavrin_top none high\n");
        write ("low/Low.h", "#pragma once\n");
        write ("high/High.h", "#pragma once\n#include \"low/Low.h\"\n#include <juce_gui_basics/juce_gui_basics.h>\n");
        write ("top/Top.cpp", "#include \"high/High.h\"\n#include \"low/Low.h\"\n#include <vector>\n");
    }

    void TearDown() override { fs::remove_all (root); }

    void write (const std::string& relativePath, const std::string& text)
    {
        fs::create_directories ((root / relativePath).parent_path());
        std::ofstream (root / relativePath) << text;
    }

    std::vector<std::string> violations() { return readStack (root / "stack.txt").checkIncludes (root); }
};
} // namespace

TEST (IncludeGraph, EveryLibraryIncludesOnlyWhatTheStackAllows)
{
    const auto violations = readStack (sourceRoot / "cmake/LibraryStack.txt").checkIncludes (sourceRoot);
    EXPECT_TRUE (violations.empty()) << "Includes that cmake/LibraryStack.txt does not allow:\n"
                                     << joined (violations);
}

TEST (IncludeGraph, EveryFolderWithSourcesBelongsToALibraryOfTheStack)
{
    const auto folders = readStack (sourceRoot / "cmake/LibraryStack.txt").unlistedSourceFolders (sourceRoot);
    EXPECT_TRUE (folders.empty()) << "Add these folders to cmake/LibraryStack.txt:\n"
                                  << joined (folders);
}

TEST_F (StackFixture, AllowedIncludesPass)
{
    EXPECT_TRUE (violations().empty()) << joined (violations());
}

TEST_F (StackFixture, EachForbiddenIncludeIsReportedWithItsFileAndLine)
{
    struct Case
    {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "low/Up.cpp", "\n#include \"high/High.h\"\n", "low/Up.cpp:2: includes high/High.h (low may not use high)" },
        { "low/Angle.cpp", "#include <top/Top.cpp>\n", "low/Angle.cpp:1: includes top/Top.cpp (low may not use top)" },
        { "low/Sub/Relative.cpp", "#include \"../../high/High.h\"\n", "low/Sub/Relative.cpp:1: includes ../../high/High.h (low may not use high)" },
        { "low/Gui.cpp", "  #  include <juce_gui_basics/juce_gui_basics.h>\n", "low/Gui.cpp:1: includes juce_gui_basics/juce_gui_basics.h (low has the JUCE tier core)" },
        { "top/Juce.cpp", "#include <juce_core/juce_core.h>\n", "top/Juce.cpp:1: includes juce_core/juce_core.h (top has the JUCE tier none)" },
        { "low/Test.cpp", "#include \"tests/Helper.h\"\n", "low/Test.cpp:1: includes tests/Helper.h (low may include only libraries of the stack)" },
    };
    write ("tests/Helper.h", "#pragma once\n");

    for (const auto& c : cases)
    {
        write (c.file, c.text);
        EXPECT_EQ (violations(), std::vector<std::string> { c.expected }) << c.file;
        fs::remove (root / c.file);
    }
}

TEST_F (StackFixture, ReachGoesThroughTheNamedLibrariesOnly)
{
    write ("stack.txt",
           "tier core juce_core\n"
           "library low tavrin_low core\n"
           "library high tavrin_high core low\n"
           "library side tavrin_side core\n"
           "library top tavrin_top core high\n");
    write ("side/Side.h", "#pragma once\n");
    write ("high/High.h", "#pragma once\n");
    write ("top/Top.cpp", "#include \"low/Low.h\"\n#include \"side/Side.h\"\n");

    EXPECT_EQ (violations(), std::vector<std::string> { "top/Top.cpp:2: includes side/Side.h (top may not use side)" });
}

TEST_F (StackFixture, SourceFoldersOutsideEveryLibraryAreListed)
{
    write ("extra/deep/Stray.cpp", "");
    write ("tests/low/LowTest.cpp", "");
    write ("bench/Bench.cpp", "");
    write ("build/gen/Generated.cpp", "");

    EXPECT_EQ (readStack (root / "stack.txt").unlistedSourceFolders (root), std::vector<std::string> { "extra/deep" });
}

TEST (IncludeGraph, AMalformedTableIsRefusedWithItsLine)
{
    const auto table = fs::temp_directory_path() / ("tavrin_bad_stack_" + std::to_string (std::random_device()()));
    std::ofstream (table) << "tier core juce_core\n# a comment\nlibrary low tavrin_low gui\n";

    std::string error;
    LibraryStack::read (table, error);
    fs::remove (table);

    EXPECT_EQ (error, table.string() + ":3: unknown tier gui");
}
