// The program object is the application's to assemble: the window, the main
// content, the command target, the panels and the tools are made with the
// parts it hands each of them, never with the program itself. Outside the
// shell (the application, the window, the command target) no source includes
// its header, and no source anywhere takes an engine or the device I/O from
// it through a getter.

#include "SourceScan.h"

#include <algorithm>
#include <regex>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

bool isProgramItself (const std::string& relative)
{
    return relative == "app/content/TavrinProgram.h" || relative == "app/content/TavrinProgram.cpp";
}

bool includesTheProgram (const SourceFile& file, const std::string& line)
{
    static const std::regex include (R"(^\s*#\s*include\s*"app/content/TavrinProgram\.h")");
    return file.relative.rfind ("app/shell/", 0) != 0 && ! isProgramItself (file.relative) && std::regex_search (line, include);
}

bool takesAnEngineFromTheProgram (const SourceFile& file, const std::string& line)
{
    static const std::regex getter (R"(\bget(Processing|Communicator|Session|DeviceIO)\s*\(\s*\))");
    return ! isProgramItself (file.relative) && std::regex_search (withoutLineComment (line), getter);
}

/** Each line of app/, tools/ and program/ that reaches into the program object. */
std::vector<std::string> linesReachingTheProgram (const fs::path& root)
{
    auto found = pickedLines (sourcesIn (root, { "app", "tools", "program" }), [] (const SourceFile& file, const std::string& line)
                              { return includesTheProgram (file, line) || takesAnEngineFromTheProgram (file, line); });
    std::sort (found.begin(), found.end());
    return found;
}

using ProgramReachFixture = TemporaryTree;
} // namespace

TEST (ProgramReach, OnlyTheShellIncludesTheProgramAndNoSourceTakesAnEngineFromIt)
{
    const auto lines = linesReachingTheProgram (sourceRoot);
    EXPECT_TRUE (lines.empty()) << joined (lines);
}

TEST_F (ProgramReachFixture, FindsEachIncludeOutsideTheShellAndEachEngineGetter)
{
    write ("app/content/TavrinProgram.h", "TavrinCommunicator& getCommunicator() { return communicator; }\n");
    write ("app/content/TavrinProgram.cpp", "#include \"app/content/TavrinProgram.h\"\n");
    write ("app/shell/MainAppWindow.h", "#include \"app/content/TavrinProgram.h\"\n");
    write ("app/content/TavrinDialog.h",
           "#include \"app/content/ProgramParts.h\"\n"
           "#include \"app/content/TavrinProgram.h\"\n");
    write ("app/content/TavrinDialog.cpp",
           "const bool busy = program.getProcessing().isMixBusy();\n"
           "const bool busy = parts.mix.isMixBusy(); // not program.getProcessing()\n");
    write ("app/shell/MainAppWindow.cpp", "program.getCommunicator().processTransactions (true);\n");
    write ("tools/cabs/Picker.cpp", "  #include \"app/content/TavrinProgram.h\"\n");
    write ("program/Main.cpp", "auto& io = program->getDeviceIO ();\n");

    const std::vector<std::string> expected {
        "app/content/TavrinDialog.cpp:1: const bool busy = program.getProcessing().isMixBusy();",
        "app/content/TavrinDialog.h:2: #include \"app/content/TavrinProgram.h\"",
        "app/shell/MainAppWindow.cpp:1: program.getCommunicator().processTransactions (true);",
        "program/Main.cpp:1: auto& io = program->getDeviceIO ();",
        "tools/cabs/Picker.cpp:1:   #include \"app/content/TavrinProgram.h\"",
    };
    EXPECT_EQ (linesReachingTheProgram (root), expected) << joined (linesReachingTheProgram (root));
}
