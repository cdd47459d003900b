// The session's slots change in one place: the slot editor. No panel, tool or
// command in app/ or tools/ calls a member of the session that writes a slot
// (its settings, name, metadata, contents) or the mix's switches and flags;
// they ask the slot editor. Opening, saving and relocating a session's files
// are the document's operations and stay with the session commands.

#include "SourceScan.h"

#include <cctype>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{
const fs::path sourceRoot = TAVRIN_SOURCE_ROOT;

/** The file that may write the session; found by name wherever it lives in app/. */
const char* const slotEditorSource = "SlotEditor.cpp";

const char* const sessionWriters[] = {
    "setSlotLevel",
    "setSlotProcessingMode",
    "setSlotDephase",
    "setSlotDelay",
    "setSlotLowCut",
    "setSlotHighCut",
    "setSlotPhaseInverted",
    "setSlotMuted",
    "setSlotSoloed",
    "setSlotName",
    "setSlotMetadata",
    "loadSlots",
    "clearSlot",
    "resetAllSlots",
    "applyDefaultProcessingMode",
    "setSerialMix",
    "setChanged",
    "clearMixChangedFlag"
};

/** Skips the text when it stands at `at` (with blanks before it). */
size_t skipToken (const std::string& text, size_t at, const std::string& token)
{
    const auto from = skipBlanks (text, at);
    return text.compare (from, token.size(), token) == 0 ? from + token.size() : at;
}

std::string wordAt (const std::string& text, size_t at)
{
    auto end = at;
    while (end < text.size() && isWordChar (text[end]))
        ++end;
    return text.substr (at, end - at);
}

/** The word that ends just before `end`, blanks skipped; empty when none does. */
std::string wordBefore (const std::string& text, size_t end, size_t& start)
{
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    start = end;
    while (start > 0 && isWordChar (text[start - 1]))
        --start;
    return text.substr (start, end - start);
}

/** A name declared with the session's type on the line: "TavrinSession& name;",
    "TavrinSession* name)", "unique_ptr<TavrinSession> name;". */
void addDeclaredNames (const std::string& code, std::set<std::string>& names)
{
    const std::string type = "TavrinSession";
    for (auto at = code.find (type); at != std::string::npos; at = code.find (type, at + 1))
    {
        if (at > 0 && isWordChar (code[at - 1]))
            continue;
        auto next = at + type.size();
        for (const auto* token : { ">", "const", "&", "*", "const" })
            next = skipToken (code, next, token);
        next = skipBlanks (code, next);
        const auto name = wordAt (code, next);
        const auto after = skipBlanks (code, next + name.size());
        if (! name.empty() && ! std::isdigit ((unsigned char) name[0]) && after < code.size()
            && std::string (";,)=({").find (code[after]) != std::string::npos)
            names.insert (name);
    }
}

/** A name that holds what getSession() gave: "auto* name = host->getSession();". */
void addObtainedNames (const std::string& code, std::set<std::string>& names)
{
    if (code.find ("getSession") == std::string::npos)
        return;
    auto next = skipBlanks (code, 0);
    if (code.compare (next, 4, "auto") != 0)
        return;
    next = skipToken (code, skipToken (code, next + 4, "&"), "*");
    next = skipBlanks (code, next);
    const auto name = wordAt (code, next);
    if (! name.empty() && code[skipBlanks (code, next + name.size())] == '=')
        names.insert (name);
}

/** The names a source gives a session: a variable, parameter or member of
    the session's type, or one that holds what a getSession() returned. */
void addSessionNames (const fs::path& file, std::set<std::string>& names)
{
    std::ifstream in (file);
    std::string line;
    while (std::getline (in, line))
    {
        const auto code = withoutLineComment (line);
        addDeclaredNames (code, names);
        addObtainedNames (code, names);
    }
}

/** Whether the code calls a slot writer on one of the names or on what
    getSession() returns. */
bool callsAWriter (const std::string& code, const std::set<std::string>& sessionNames)
{
    for (const std::string writer : sessionWriters)
        for (auto at = code.find (writer); at != std::string::npos; at = code.find (writer, at + 1))
        {
            const auto end = at + writer.size();
            if ((end < code.size() && isWordChar (code[end])) || code[skipBlanks (code, end)] != '(')
                continue;
            auto before = at;
            while (before > 0 && (code[before - 1] == ' ' || code[before - 1] == '\t'))
                --before;
            if (before >= 1 && code[before - 1] == '.')
                before -= 1;
            else if (before >= 2 && code.compare (before - 2, 2, "->") == 0)
                before -= 2;
            else
                continue;

            size_t start = 0;
            auto receiver = wordBefore (code, before, start);
            if (receiver.empty())
            {
                // A call's result: only getSession()'s counts.
                auto close = before;
                while (close > 0 && (code[close - 1] == ' ' || code[close - 1] == '\t'))
                    --close;
                if (close == 0 || code[close - 1] != ')')
                    continue;
                auto open = close - 1;
                while (open > 0 && (code[open - 1] == ' ' || code[open - 1] == '\t'))
                    --open;
                if (open == 0 || code[open - 1] != '(')
                    continue;
                receiver = wordBefore (code, open - 1, start);
                if (receiver == "getSession")
                    return true;
                continue;
            }
            if (sessionNames.count (receiver) > 0)
                return true;
        }
    return false;
}

/** Each line of a source in app/ or tools/ outside the slot editor that calls
    a session's slot writer: on a name the tree gives a session (members are
    declared in headers, so every header's names count in every file) or on
    what getSession() returns. */
std::vector<std::string> slotWritesOutsideTheEditor (const fs::path& root)
{
    const auto sources = sourcesIn (root, { "app", "tools" });
    std::set<std::string> headerNames;
    for (const auto& file : sources)
        if (file.path.extension() == ".h")
            addSessionNames (file.path, headerNames);

    std::map<fs::path, std::set<std::string>> namesIn;
    for (const auto& file : sources)
    {
        namesIn[file.path] = headerNames;
        addSessionNames (file.path, namesIn[file.path]);
    }
    return pickedLines (sources, [&namesIn] (const SourceFile& file, const std::string& line)
                        { return file.path.filename() != slotEditorSource && callsAWriter (withoutLineComment (line), namesIn.at (file.path)); });
}

using SlotWritesFixture = TemporaryTree;
} // namespace

TEST (SlotWrites, OnlyTheSlotEditorWritesTheSession)
{
    const auto writes = slotWritesOutsideTheEditor (sourceRoot);
    EXPECT_TRUE (writes.empty()) << joined (writes);
}

TEST_F (SlotWritesFixture, FindsEachWriteOutsideTheEditorWithItsFileAndLine)
{
    write ("app/mixer/SlotEditor.cpp", "void SlotEditor::loadSlots (const Records& r, int first) { session.loadSlots (r, first); }\n");
    write ("app/mixer/Slot.cpp",
           "auto* session = host->getSession();\n"
           "session->loadSlots (good, slotIndex);\n"
           "slots.loadSlots (good, slotIndex);\n"
           "// session->setSlotName (0, name);\n"
           "slots.setSlotMuted (0, true);\n");
    write ("app/export/Panel.h", "class Panel { TavrinSession& current; };\n");
    write ("app/export/Panel.cpp",
           "current.setSlotMuted (TavrinSession::referenceSlot, true);\n"
           "current.getSlotName (0, name);\n"
           "host.getSession()->setSlotName (0, \"x\");\n");
    write ("tools/rename/Tool.cpp", "void clear (TavrinSession& s)\n{\n    s.clearSlot (0);\n}\n");

    const std::vector<std::string> expected {
        "app/export/Panel.cpp:1: current.setSlotMuted (TavrinSession::referenceSlot, true);",
        "app/export/Panel.cpp:3: host.getSession()->setSlotName (0, \"x\");",
        "app/mixer/Slot.cpp:2: session->loadSlots (good, slotIndex);",
        "tools/rename/Tool.cpp:3:     s.clearSlot (0);",
    };
    EXPECT_EQ (slotWritesOutsideTheEditor (root), expected) << joined (slotWritesOutsideTheEditor (root));
}
