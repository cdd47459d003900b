// Widgets never see the skin manager: only the skin readers in widgets/skin/
// include it, and a widget header names it only in the few entry points that
// read a widget's record through it and forward to the record's constructor.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

struct ForwardingEntryPoint
{
    const char* header;
    const char* declaration;
};

const ForwardingEntryPoint forwardingEntryPoints[] = {
    { "widgets/ZEBLabelComponent.h", "static void readSkinProperties (const SkinManager* skinManager," },
    { "widgets/ZEBMultiLineLabelComponent.h", "ZEBMultiLineLabelComponent (const SkinManager* skinManager," },
    { "widgets/ZEBOverlay.h", "ZEBOverlay (const SkinManager* skinManager," },
    { "widgets/ZEBSpinControl.h", "ZEBSpinControl (SkinManager* skin, int width," },
};

bool isForwardingEntryPoint (const std::string& file, const std::string& line)
{
    for (const auto& entry : forwardingEntryPoints)
        if (file == entry.header && line.find (entry.declaration) != std::string::npos)
            return true;
    return false;
}

bool isSkinFolder (const fs::path& relative)
{
    const auto text = relative.generic_string();
    return text.rfind ("widgets/skin/", 0) == 0;
}

/** Each line of a widget source outside widgets/skin/ that reaches the skin
    manager: an include of its header anywhere, or its name in a header
    outside the forwarding entry points. */
std::vector<std::string> skinBoundaryViolations (const fs::path& root)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator (root / "widgets"))
    {
        const auto relative = fs::relative (entry.path(), root);
        const auto extension = entry.path().extension();
        if (! entry.is_regular_file() || isSkinFolder (relative) || (extension != ".h" && extension != ".cpp"))
            continue;

        const auto file = relative.generic_string();
        std::ifstream in (entry.path());
        std::string line;
        for (int number = 1; std::getline (in, line); ++number)
        {
            const bool includesManager = line.find ("#include \"widgets/skin/SkinManager.h\"") != std::string::npos;
            const bool namesManager = extension == ".h" && line.find ("SkinManager") != std::string::npos && ! isForwardingEntryPoint (file, line);
            if (includesManager || namesManager)
                found.push_back (file + ":" + std::to_string (number) + ": " + line);
        }
    }
    return found;
}

std::string joined (const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

struct BoundaryFixture : public ::testing::Test
{
    fs::path root = fs::temp_directory_path() / ("tavrin_skin_boundary_" + std::to_string (std::random_device()()));

    void TearDown() override { fs::remove_all (root); }

    void write (const std::string& relativePath, const std::string& text)
    {
        fs::create_directories ((root / relativePath).parent_path());
        std::ofstream (root / relativePath) << text;
    }
};
} // namespace

TEST (SkinBoundary, NoWidgetOutsideTheSkinFolderSeesTheSkinManager)
{
    const auto violations = skinBoundaryViolations (sourceRoot);
    EXPECT_TRUE (violations.empty()) << joined (violations);
}

TEST_F (BoundaryFixture, FindsAWidgetTakingTheSkinManagerAndOneIncludingIt)
{
    write ("widgets/skin/SkinManager.h", "class SkinManager {};\n");
    write ("widgets/skin/Reader.cpp", "#include \"widgets/skin/SkinManager.h\"\n");
    write ("widgets/ZEBOverlay.h", "class SkinManager;\nstruct ZEBOverlay { ZEBOverlay (const SkinManager* skinManager, int); };\n");
    write ("widgets/Knob.h", "class SkinManager;\nstruct Knob { explicit Knob (SkinManager& skin); };\n");
    write ("widgets/list/List.cpp", "#include \"widgets/skin/SkinManager.h\"\n");

    const auto violations = skinBoundaryViolations (root);
    ASSERT_EQ (violations.size(), 4u) << joined (violations);
    EXPECT_EQ (violations[0].rfind ("widgets/", 0), 0u);
    const auto all = joined (violations);
    EXPECT_NE (all.find ("widgets/Knob.h:1: class SkinManager;"), std::string::npos) << all;
    EXPECT_NE (all.find ("widgets/Knob.h:2:"), std::string::npos) << all;
    EXPECT_NE (all.find ("widgets/ZEBOverlay.h:1: class SkinManager;"), std::string::npos) << all;
    EXPECT_NE (all.find ("widgets/list/List.cpp:1:"), std::string::npos) << all;
    EXPECT_EQ (all.find ("ZEBOverlay.h:2"), std::string::npos) << "the overlay's forwarding constructor is allowed";
}
