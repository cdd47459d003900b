// Widgets never see the skin manager: only the skin readers in widgets/skin/
// include it, and a widget header names it only in the few entry points that
// read a widget's record through it and forward to the record's constructor.
// Windows and tools in app/ and tools/ see it, but take their art and fonts
// from its readers and records: none looks an image, typeface, font or
// drawable up in the skin's store by name, nor walks the layout from its root.
// Nor do they, nor the widgets, read a layout value (a number, colour,
// rectangle or place) by its attribute's name: they ask a reader for the
// widget's typed record. The look-and-feel alone reads its own sections'.

#include "SourceScan.h"

#include <algorithm>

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

bool isInSkinFolder (const std::string& file)
{
    return file.rfind ("widgets/skin/", 0) == 0;
}

/** Each line of a widget source outside widgets/skin/ that reaches the skin
    manager: an include of its header anywhere, or its name in a header
    outside the forwarding entry points. */
std::vector<std::string> skinBoundaryViolations (const fs::path& root)
{
    return pickedLines (sourcesIn (root, { "widgets" }), [] (const SourceFile& file, const std::string& line)
                        {
                            if (isInSkinFolder (file.relative))
                                return false;
                            const bool includesManager = line.find ("#include \"widgets/skin/SkinManager.h\"") != std::string::npos;
                            const bool namesManager = file.path.extension() == ".h" && line.find ("SkinManager") != std::string::npos
                                                      && ! isForwardingEntryPoint (file.relative, line);
                            return includesManager || namesManager; });
}

/** The skin's store, looked up by an entry or typeface name. */
const char* const storeLookups[] = { "getImage", "getTypeface", "findTypeface", "getDrawable", "makeFont", "getImageKey" };

/** Whether the name at `at` is called with an argument, as a member. A call
    without one, such as a device image maker's getImage(), is not the skin's. */
bool isMemberCallWithArgument (const std::string& line, size_t at, size_t length)
{
    auto before = line.find_last_not_of (" \t", at == 0 ? std::string::npos : at - 1);
    const bool member = at > 0 && before != std::string::npos
                        && (line[before] == '.' || (line[before] == '>' && before > 0 && line[before - 1] == '-'));
    auto after = skipBlanks (line, at + length);
    if (! member || after >= line.size() || line[after] != '(')
        return false;
    after = skipBlanks (line, after + 1);
    return after < line.size() && line[after] != ')';
}

/** A call into the skin's store: a lookup by name, the raw layout root, or an
    image key made by hand. */
bool looksUpTheStore (const std::string& line)
{
    for (const std::string name : storeLookups)
        for (auto at = line.find (name); at != std::string::npos; at = line.find (name, at + 1))
            if (isMemberCallWithArgument (line, at, name.size()))
                return true;
    return line.find ("getSkinRoot") != std::string::npos || line.find ("SkinManager::getImageKey") != std::string::npos;
}

/** Each line of a source in app/ or tools/ that looks a value up in the
    skin's store instead of asking a reader in widgets/skin/. */
std::vector<std::string> skinLookups (const fs::path& root)
{
    return pickedLines (sourcesIn (root, { "app", "tools" }), [] (const SourceFile&, const std::string& line)
                        { return looksUpTheStore (line); });
}

/** The layout's value readers, which take an element and an attribute name. */
const char* const valueLookups[] = { "getSkinInt", "getSkinReal", "getSkinBool", "getSkinColour", "getSkinJustification", "getSkinRectangle", "getSkinPosition", "getSkinPoint", "getSkinColourIfGiven", "parseSkinColour", "parseSkinJustification", "parseSkinInt", "parseSkinBool", "parseSkinRectangle" };

/** A call of a value reader, or an include of the header that declares them. */
bool looksUpAValue (const std::string& line)
{
    if (line.find ("#include \"widgets/skin/SkinValues.h\"") != std::string::npos)
        return true;
    for (const std::string name : valueLookups)
        for (auto at = line.find (name); at != std::string::npos; at = line.find (name, at + 1))
        {
            const auto after = skipBlanks (line, at + name.size());
            const bool wholeWord = (at == 0 || ! isWordChar (line[at - 1])) && (at + name.size() >= line.size() || ! isWordChar (line[at + name.size()]));
            if (wholeWord && after < line.size() && line[after] == '(')
                return true;
        }
    return false;
}

/** The skin's readers, and the look-and-feel, which reads its own sections'
    values: their folders. */
bool readsValues (const std::string& file)
{
    return file.rfind ("widgets/skin/", 0) == 0 || file.rfind ("app/look/", 0) == 0;
}

/** Each line of a source of the widgets, windows, tools or the program, the
    skin's readers and the look-and-feel aside, that reads a layout value by
    its attribute's name. */
std::vector<std::string> skinValueLookups (const fs::path& root)
{
    return pickedLines (sourcesIn (root, { "widgets", "app", "tools", "program" }), [] (const SourceFile& file, const std::string& line)
                        { return ! readsValues (file.relative) && looksUpAValue (line); });
}

using BoundaryFixture = TemporaryTree;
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

TEST (SkinBoundary, NoWindowOrToolLooksUpTheSkinsStore)
{
    const auto lookups = skinLookups (sourceRoot);
    EXPECT_TRUE (lookups.empty()) << joined (lookups);
}

TEST_F (BoundaryFixture, FindsAWindowOrToolLookingUpArtOrFontsByName)
{
    write ("widgets/skin/Reader.cpp", "auto image = getImage (element.getStringAttribute (attribute));\n");
    write ("app/mixer/Panel.cpp",
           "background = skin->getImage (widget.getStringAttribute (\"icon\"));\n"
           "divider = skin->readImage (widget, \"icon\");\n"
           "if (skin.getSkinRoot() == nullptr)\n");
    write ("app/shell/Look.cpp", "if (auto typeface = skin.getTypeface (name))\n");
    write ("tools/batch/Writer.cpp", "write (maker.getImage());\n");
    write ("tools/cabs/List.cpp",
           "const auto font = skin.makeFont (element.getStringAttribute (attribute));\n"
           "const auto bold = skin.readFont (element, \"fontBold\");\n"
           "auto* art = skinManager->getDrawable (\"logo.svg\");\n");

    auto lookups = skinLookups (root);
    std::sort (lookups.begin(), lookups.end());
    const std::vector<std::string> expected {
        "app/mixer/Panel.cpp:1: background = skin->getImage (widget.getStringAttribute (\"icon\"));",
        "app/mixer/Panel.cpp:3: if (skin.getSkinRoot() == nullptr)",
        "app/shell/Look.cpp:1: if (auto typeface = skin.getTypeface (name))",
        "tools/cabs/List.cpp:1: const auto font = skin.makeFont (element.getStringAttribute (attribute));",
        "tools/cabs/List.cpp:3: auto* art = skinManager->getDrawable (\"logo.svg\");",
    };
    EXPECT_EQ (lookups, expected) << joined (lookups);
}

TEST (SkinBoundary, NoWidgetWindowOrToolReadsALayoutValueByName)
{
    const auto lookups = skinValueLookups (sourceRoot);
    EXPECT_TRUE (lookups.empty()) << joined (lookups);
}

TEST_F (BoundaryFixture, FindsAWidgetWindowOrToolReadingALayoutValueByName)
{
    write ("widgets/skin/Reader.cpp", "record.width = getSkinInt (e, \"width\");\n");
    write ("app/look/Look.cpp",
           "#include \"widgets/skin/SkinValues.h\"\n"
           "setColour (id, getSkinColour (section, \"outlineColourId\"));\n");
    write ("app/mixer/Strip.cpp",
           "#include \"widgets/skin/SkinValues.h\"\n"
           "knob->setTopLeftPosition (getSkinInt (widget, \"positionX\"), 0);\n"
           "knob->setTopLeftPosition (settings.position);\n"
           "const auto box = parseSkinRectangle(text);\n");
    write ("tools/capture/Dialog.cpp",
           "colour = getSkinColour (widget, \"editorOutlineColor\", juce::Colours::black);\n"
           "const auto fromRecord = look.getSkinColourOf (id);\n"
           "// getSkinPosition was once called here\n");
    write ("tools/batch/Bar.h", "    juce::Rectangle<int> bounds = getSkinRectangle (element, \"bounds\");\n");
    write ("widgets/list/List.cpp", "cellHeight = getSkinInt (element, \"cellHeight\");\n");

    auto lookups = skinValueLookups (root);
    std::sort (lookups.begin(), lookups.end());
    const std::vector<std::string> expected {
        "app/mixer/Strip.cpp:1: #include \"widgets/skin/SkinValues.h\"",
        "app/mixer/Strip.cpp:2: knob->setTopLeftPosition (getSkinInt (widget, \"positionX\"), 0);",
        "app/mixer/Strip.cpp:4: const auto box = parseSkinRectangle(text);",
        "tools/batch/Bar.h:1:     juce::Rectangle<int> bounds = getSkinRectangle (element, \"bounds\");",
        "tools/capture/Dialog.cpp:1: colour = getSkinColour (widget, \"editorOutlineColor\", juce::Colours::black);",
        "widgets/list/List.cpp:1: cellHeight = getSkinInt (element, \"cellHeight\");",
    };
    EXPECT_EQ (lookups, expected) << joined (lookups);
}
