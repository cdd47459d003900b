/*
 * Checks the include rules on the program's own tree with its table cmake/LibraryStack.txt, and on
 * small trees written for one test, where the exact messages are known. The fixtures write a table
 * and a few sources under root, a test adds or replaces files, and each query then reads the table
 * and the disk afresh, so a change shows in the next call. Expected lists are compared whole, so a
 * stray extra report fails a test as surely as a missing one.
 */
#include "LibraryStack.h"
#include "SourceScan.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

// An error in the table fails the test but does not stop it: what was read before the bad line is
// still returned and queried.
LibraryStack readStack (const fs::path& table)
{
    std::string error;
    auto stack = LibraryStack::read (table, error);
    EXPECT_EQ (error, "");
    return stack;
}

/** A small source tree of its own with a three-library stack:
    low (core tier) <- high (gui tier) <- top. */
struct StackFixture : public TemporaryTree
{
    void SetUp() override
    {
        // Top names only high but may include low as well, because high uses low. Tiers add up, so
        // high in tier gui may use juce_core too.
        write ("stack.txt",
               "tier core juce_core\n"
               "tier gui juce_gui_basics\n"
               "library low tavrin_low core\n"
               "library high tavrin_high gui low\n"
               "library top tavrin_top none high\n");
        write ("low/Low.h", "#pragma once\n");
        write ("high/High.h", "#pragma once\n#include \"low/Low.h\"\n#include <juce_gui_basics/juce_gui_basics.h>\n");
        // No file named vector lies in this tree, so that include counts as a system header and is
        // passed over.
        write ("top/Top.cpp", "#include \"high/High.h\"\n#include \"low/Low.h\"\n#include <vector>\n");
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

TEST (IncludeGraph, NoFilesOfALibraryInFloorsIncludeEachOtherInALoop)
{
    const auto cycles = readStack (sourceRoot / "cmake/LibraryStack.txt").includeCycles (sourceRoot);
    EXPECT_TRUE (cycles.empty()) << "Files that include each other in a loop (a source and its header count as one):\n"
                                 << joined (cycles);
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
    // In the third case ../../high/High.h is looked up from low/Sub and becomes high/High.h, yet
    // the report shows the path as written.
    const Case cases[] = {
        { "low/Up.cpp", "\n#include \"high/High.h\"\n", "low/Up.cpp:2: includes high/High.h (low may not use high)" },
        { "low/Angle.cpp", "#include <top/Top.cpp>\n", "low/Angle.cpp:1: includes top/Top.cpp (low may not use top)" },
        { "low/Sub/Relative.cpp", "#include \"../../high/High.h\"\n", "low/Sub/Relative.cpp:1: includes ../../high/High.h (low may not use high)" },
        { "low/Gui.cpp", "  #  include <juce_gui_basics/juce_gui_basics.h>\n", "low/Gui.cpp:1: includes juce_gui_basics/juce_gui_basics.h (low has the JUCE tier core)" },
        { "top/Juce.cpp", "#include <juce_core/juce_core.h>\n", "top/Juce.cpp:1: includes juce_core/juce_core.h (top has the JUCE tier none)" },
        { "low/Test.cpp", "#include \"tests/Helper.h\"\n", "low/Test.cpp:1: includes tests/Helper.h (low may include only libraries of the stack)" },
    };
    // The file has to exist: an include that leads to no file is taken for a system header and
    // would go unreported.
    write ("tests/Helper.h", "#pragma once\n");

    for (const auto& c : cases)
    {
        write (c.file, c.text);
        EXPECT_EQ (violations(), std::vector<std::string> { c.expected }) << c.file;
        // Left in place, this file would add its report to the next case's list.
        fs::remove (root / c.file);
    }
}

TEST_F (StackFixture, ReachGoesThroughTheNamedLibrariesOnly)
{
    // Top reaches high and, through it, low. Nothing on that path names side, and sharing the tier
    // core with it does not help.
    write ("stack.txt",
           "tier core juce_core\n"
           "library low tavrin_low core\n"
           "library high tavrin_high core low\n"
           "library side tavrin_side core\n"
           "library top tavrin_top core high\n");
    write ("side/Side.h", "#pragma once\n");
    // The fixture's own High.h includes juce_gui_basics, which no tier of this table holds, and
    // would add a second report.
    write ("high/High.h", "#pragma once\n");
    write ("top/Top.cpp", "#include \"low/Low.h\"\n#include \"side/Side.h\"\n");

    EXPECT_EQ (violations(), std::vector<std::string> { "top/Top.cpp:2: includes side/Side.h (top may not use side)" });
}

TEST_F (StackFixture, SourceFoldersOutsideEveryLibraryAreListed)
{
    // Only extra/deep is listed: extra holds no source directly, and the folders tests, bench and
    // build are not walked.
    write ("extra/deep/Stray.cpp", "");
    write ("tests/low/LowTest.cpp", "");
    write ("bench/Bench.cpp", "");
    write ("build/gen/Generated.cpp", "");

    EXPECT_EQ (readStack (root / "stack.txt").unlistedSourceFolders (root), std::vector<std::string> { "extra/deep" });
}

/** The fixture's top library in three floors: base <- panels <- window. */
struct FloorsFixture : public StackFixture
{
    void SetUp() override
    {
        StackFixture::SetUp();
        // Both would spoil the new table: Top.cpp stands on no floor, and high is no longer a
        // library.
        fs::remove (root / "top/Top.cpp");
        fs::remove_all (root / "high");
        write ("stack.txt",
               "tier core juce_core\n"
               "library low tavrin_low core\n"
               "library top tavrin_top core low\n"
               "floors top base panels window\n");
        write ("top/base/Base.h", "#pragma once\n#include \"low/Low.h\"\n");
        write ("top/panels/Panel.h", "#pragma once\n#include \"top/base/Base.h\"\n");
        write ("top/panels/Panel.cpp", "#include \"top/panels/Panel.h\"\n#include \"Other.h\"\n");
        write ("top/panels/Other.h", "#pragma once\n");
        write ("top/window/Window.cpp", "#include \"top/panels/Panel.h\"\n#include \"top/base/Base.h\"\n");
    }

    LibraryStack stack() { return readStack (root / "stack.txt"); }
};

TEST_F (FloorsFixture, AFloorIncludesItsOwnAndTheFloorsBelow)
{
    EXPECT_TRUE (violations().empty()) << joined (violations());
    EXPECT_TRUE (stack().includeCycles (root).empty()) << joined (stack().includeCycles (root));
    EXPECT_TRUE (stack().unlistedSourceFolders (root).empty()) << joined (stack().unlistedSourceFolders (root));
}

TEST_F (FloorsFixture, AnIncludeOfAFloorAboveIsReportedWithItsFileAndLine)
{
    write ("top/base/Base.cpp", "#include \"top/base/Base.h\"\n\n#include \"top/window/Window.h\"\n");
    write ("top/window/Window.h", "#pragma once\n");
    write ("top/panels/Up.cpp", "#include \"../window/Window.h\"\n");

    // Base stands on floor 0, panels on 1 and window on 2, so both includes of Window.h point
    // upwards.
    EXPECT_EQ (violations(), (std::vector<std::string> { "top/base/Base.cpp:3: includes top/window/Window.h (top/base may not use top/window, a floor above)", "top/panels/Up.cpp:1: includes ../window/Window.h (top/panels may not use top/window, a floor above)" }));
}

TEST_F (FloorsFixture, ASourceFolderOnNoFloorIsListed)
{
    write ("top/extra/Stray.cpp", "");
    // A source directly in the library's folder is on no floor either, so top itself is listed.
    write ("top/Loose.cpp", "");

    EXPECT_EQ (stack().unlistedSourceFolders (root), (std::vector<std::string> { "top", "top/extra" }));
}

TEST_F (FloorsFixture, ALoopOfIncludesIsReportedWithEachFileAndLine)
{
    // No header reaches itself: the base's source includes the panel's header,
    // which includes the base's header, so the two pairs of files loop. A.h and
    // B.h loop on their own.
    write ("top/base/Base.cpp", "#include \"top/base/Base.h\"\n#include \"top/panels/Panel.h\"\n");
    write ("top/panels/A.h", "#pragma once\n#include \"top/panels/B.h\"\n");
    write ("top/panels/B.h", "#pragma once\n\n#include \"A.h\"\n");

    // Each loop is told from its unit that comes first in name order, and the loops are sorted as
    // text. The include of low/Low.h plays no part, as low has no floors.
    EXPECT_EQ (stack().includeCycles (root),
               (std::vector<std::string> { "top/base/Base.cpp:2: includes top/panels/Panel.h -> top/panels/Panel.h:2: includes top/base/Base.h",
                                           "top/panels/A.h:2: includes top/panels/B.h -> top/panels/B.h:3: includes A.h" }));
}

TEST (IncludeGraph, AMalformedTableIsRefusedWithItsLine)
{
    const std::pair<const char*, const char*> cases[] = {
        { "tier core juce_core\n# a comment\nlibrary low tavrin_low gui\n", ":3: unknown tier gui" },
        { "tier core juce_core\nfloors low base\nlibrary low tavrin_low core\n", ":2: floors of low, which is no library above" },
    };
    for (const auto& [text, expected] : cases)
    {
        const auto table = fs::temp_directory_path() / ("tavrin_bad_stack_" + std::to_string (std::random_device()()));
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the table is read.
        std::ofstream (table) << text;

        std::string error;
        LibraryStack::read (table, error);
        fs::remove (table);

        EXPECT_EQ (error, table.string() + expected);
    }
}
