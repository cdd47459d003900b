// The panels and tools reach the program through narrow views: the slot
// editor (which reads the session out and writes every change), the device
// activity, the unit's requests and the mix output. None of them names the
// mix engine or the transaction engine, and the session only to read it (a
// const view) or for its constants. The objects that own or drive the three
// (the program's assembly and the parts it hands out, the window, the
// application, the commands, the device connection flow and activity, the
// easy setup, the live switch, the slot editor and the engines' owner link)
// are the exceptions, found by their file names wherever they live in app/.

#include "SourceScan.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

const char* const owners[] = {
    "TavrinProgram",
    "ProgramParts",
    "MainAppWindow",
    "TavrinApplication",
    "TavrinCommandTarget",
    "SessionCommands",
    "DeviceActivity",
    "DeviceConnectionFlow",
    "CabEasySetup",
    "LiveModeSwitch",
    "SlotEditor",
    "MixerOwnerLink",
    "Main"
};

bool isOwner (const fs::path& file)
{
    const auto stem = file.stem().string();
    return std::any_of (std::begin (owners), std::end (owners), [&stem] (const char* owner)
                        { return stem == owner; });
}

/** Whether the word at `at` is the session named for reading: "const
    TavrinSession", "TavrinSession::numSlots" or a forward declaration. */
bool isReadOnlySessionUse (const std::string& code, size_t at, size_t length)
{
    if (code.compare (at + length, 2, "::") == 0)
        return true;
    const auto before = code.substr (0, at);
    const auto trimmed = before.substr (0, before.find_last_not_of (" \t") + 1);
    return (trimmed.size() >= 5 && trimmed.compare (trimmed.size() - 5, 5, "const") == 0)
           || (trimmed.size() >= 5 && trimmed.compare (trimmed.size() - 5, 5, "class") == 0 && code.find (';', at) != std::string::npos);
}

bool reachesAnEngine (const std::string& code)
{
    // Which headers a file includes is the stack test's matter; the names in its code are this one's.
    if (code.find ("#include") != std::string::npos)
        return false;
    for (const std::string name : { "TavrinProcessing", "TavrinCommunicator", "TavrinSession" })
        for (auto at = code.find (name); at != std::string::npos; at = code.find (name, at + 1))
        {
            const auto end = at + name.size();
            if ((at > 0 && isWordChar (code[at - 1])) || (end < code.size() && isWordChar (code[end])))
                continue;
            if (name == "TavrinSession" && isReadOnlySessionUse (code, at, name.size()))
                continue;
            return true;
        }
    return false;
}

/** Each line of a panel or tool in app/ or tools/ that names the mix engine
    or the transaction engine, or the session other than to read it. */
std::vector<std::string> panelsReachingAnEngine (const fs::path& root)
{
    auto found = pickedLines (sourcesIn (root, { "app", "tools" }), [] (const SourceFile& file, const std::string& line)
                              { return ! isOwner (file.path) && reachesAnEngine (withoutLineComment (line)); });
    std::sort (found.begin(), found.end());
    return found;
}

using PanelReachFixture = TemporaryTree;
} // namespace

TEST (PanelReach, NoPanelOrToolReachesTheEnginesOrWritesTheSession)
{
    const auto lines = panelsReachingAnEngine (sourceRoot);
    EXPECT_TRUE (lines.empty()) << joined (lines);
}

TEST_F (PanelReachFixture, FindsEachPanelLineNamingAnEngineWithItsFileAndLine)
{
    write ("app/content/TavrinProgram.h", "TavrinCommunicator& getCommunicator() { return communicator; }\n");
    write ("app/mixer/SlotEditor.h", "SlotEditor (TavrinSession& session, TavrinProcessing& processing);\n");
    write ("app/mixer/Strip.cpp",
           "void refresh (const TavrinSession& session);\n"
           "for (int slot = 0; slot < TavrinSession::numMixerSlots; ++slot)\n"
           "class TavrinSession;\n"
           "#include \"ir/engine/TavrinSession.h\"\n"
           "auto* session = host.getSession(); // a TavrinSession\n"
           "void load (TavrinSession& session);\n");
    write ("tools/cabs/Picker.h",
           "TavrinProcessing* processing = nullptr;\n"
           "class TavrinCommunicator;\n"
           "MyTavrinProcessingView* view;\n");

    const std::vector<std::string> expected {
        "app/mixer/Strip.cpp:6: void load (TavrinSession& session);",
        "tools/cabs/Picker.h:1: TavrinProcessing* processing = nullptr;",
        "tools/cabs/Picker.h:2: class TavrinCommunicator;",
    };
    EXPECT_EQ (panelsReachingAnEngine (root), expected) << joined (panelsReachingAnEngine (root));
}
