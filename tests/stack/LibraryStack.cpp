/*
 * Holds the layering of a program's libraries, read from a text table, against the includes its
 * sources really write. Reading fills the tiers and libraries, and the queries then walk a root
 * folder without changing the stack. Each file belongs to the innermost library around it; its
 * includes are resolved to paths under the root and judged by reach, JUCE tier and floor. Loops
 * are sought only in libraries with floors. Results come back sorted, so they do not depend on the
 * order of the disk.
 */
#include "LibraryStack.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
bool isSourceFile (const fs::path& path)
{
    const auto extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// The slash is part of the comparison, so low holds low/Low.h but not lower/Low.h, nor the path
// low itself.
bool isInside (const std::string& relativePath, const std::string& folder)
{
    return relativePath.compare (0, folder.size() + 1, folder + "/") == 0;
}

// Folders whose code is not part of the program's libraries.
bool isOutsideTheStack (const fs::path& relativeFolder)
{
    // Needs a path that is not empty, since begin() is dereferenced. Only the first folder counts:
    // build-debug/gen is outside the stack, low/tests is not.
    const auto top = relativeFolder.begin()->string();
    return top == "tests" || top == "bench" || top.rfind ("build", 0) == 0 || top.rfind (".", 0) == 0;
}

std::string relativeTo (const fs::path& root, const fs::path& path)
{
    // Works on the text alone, so root and path must both be absolute or both relative. The
    // forward slashes match the table's folders.
    return path.lexically_relative (root).generic_string();
}

struct WrittenInclude
{
    char opening = 0; // '<' or '"'
    std::string path;
};

// Reads '#include <path>' or '#include "path"', with any spaces around the '#'.
bool parseInclude (const std::string& line, WrittenInclude& include)
{
    std::istringstream in (line);
    char hash = 0;
    std::string word;
    if (! (in >> hash) || hash != '#' || ! (in >> word) || word != "include" || ! (in >> include.opening))
        return false;
    const char closing = include.opening == '<' ? '>' : '"';
    if (include.opening != '<' && include.opening != '"')
        return false;
    // Running into the end of the line sets eof, which means the closing mark is lacking; a mark
    // that is the last character is consumed without setting it.
    return static_cast<bool> (std::getline (in, include.path, closing)) && ! in.eof();
}

// A source file and its header are one unit: the path without its extension.
std::string unitOf (const std::string& relativePath)
{
    return fs::path (relativePath).replace_extension().generic_string();
}

using UnitGraph = std::map<std::string, std::map<std::string, std::string>>; // unit -> unit -> "file:line: includes what"

// The units of the graph that lie on a loop, each loop's units together.
std::vector<std::vector<std::string>> stronglyConnected (const UnitGraph& graph)
{
    // Tarjan's algorithm: index is the order of the first visit, low the smallest index found to
    // be reachable among units still on the stack.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> components;
    int next = 0;

    std::function<void (const std::string&)> visit = [&] (const std::string& unit)
    {
        index[unit] = low[unit] = next++;
        stack.push_back (unit);
        onStack.insert (unit);
        // For units Base and Panel that include each other, Base gets index 0 and Panel 1. Panel
        // finds Base still on the stack and lowers its low to 0, so only Base closes the component
        // and takes both off.
        if (const auto edges = graph.find (unit); edges != graph.end())
            for (const auto& [target, where] : edges->second)
            {
                if (index.count (target) == 0)
                {
                    visit (target);
                    low[unit] = std::min (low[unit], low[target]);
                }
                else if (onStack.count (target) != 0)
                    low[unit] = std::min (low[unit], index[target]);
            }
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> component;
        std::string member;
        do
        {
            member = stack.back();
            stack.pop_back();
            onStack.erase (member);
            component.push_back (member);
        } while (member != unit);
        // A unit alone is no loop, as includeCycles leaves out the includes within a unit.
        if (component.size() > 1)
            components.push_back (component);
    };
    for (const auto& [unit, edges] : graph)
        if (index.count (unit) == 0)
            visit (unit);
    return components;
}

// The shortest loop from the first unit of a component back to it, as its includes.
std::string describeLoop (const UnitGraph& graph, std::vector<std::string> component)
{
    // Sorting makes the start of the loop independent of the order in which the units left the
    // stack.
    std::sort (component.begin(), component.end());
    const std::set<std::string> members (component.begin(), component.end());
    const auto& start = component.front();
    // Start is left out at first, so that it enters this map only when the search comes back to
    // it, which ends the search.
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> frontier { start };
    // Each round goes one include further, so the first return to start is by a shortest way.
    while (! frontier.empty() && cameFrom.count (start) == 0)
    {
        std::vector<std::string> nextFrontier;
        for (const auto& unit : frontier)
            for (const auto& [target, where] : graph.at (unit))
                if (members.count (target) != 0 && cameFrom.emplace (target, unit).second)
                    nextFrontier.push_back (target);
        frontier = nextFrontier;
    }
    std::vector<std::string> steps;
    // Goes backwards from start, putting each step in front: the include from Panel to Base is
    // taken first, then the one from Base to Panel is placed before it. In the first round unit
    // still equals start, hence the test of steps.
    for (auto unit = start; steps.empty() || unit != start; unit = cameFrom.at (unit))
        steps.insert (steps.begin(), graph.at (cameFrom.at (unit)).at (unit));
    std::string text;
    for (const auto& step : steps)
        text += (text.empty() ? "" : " -> ") + step;
    return text;
}
} // namespace

// Stops at the first bad line, sets error and returns what was read so far. Error is not cleared
// on success, so it must come in empty.
LibraryStack LibraryStack::read (const fs::path& table, std::string& error)
{
    LibraryStack stack;
    std::ifstream in (table);
    if (! in)
    {
        error = "cannot read " + table.string();
        return stack;
    }

    // Not reset between tier lines: after core with juce_core, a gui line with juce_gui_basics
    // gives gui both modules. The tiers must therefore stand from the lowest up.
    std::set<std::string> modulesSoFar;
    std::string line;
    for (int number = 1; std::getline (in, line); ++number)
    {
        std::istringstream fields (line.substr (0, line.find ('#')));
        std::string kind, name;
        if (! (fields >> kind))
            continue;

        if (kind == "tier" && fields >> name)
        {
            for (std::string module; fields >> module;)
                modulesSoFar.insert (module);
            stack.tierModules[name] = modulesSoFar;
            continue;
        }

        if (kind == "floors" && fields >> name)
        {
            // Only libraries read so far can be found, so a floors line has to follow its library.
            // The floors are kept in written order, lowest first, and their position is their
            // height.
            auto library = std::find_if (stack.libraries.begin(), stack.libraries.end(), [&] (const Library& candidate)
                                         { return candidate.folder == name; });
            if (library == stack.libraries.end())
            {
                error = table.string() + ":" + std::to_string (number) + ": floors of " + name + ", which is no library above";
                return stack;
            }
            for (std::string floor; fields >> floor;)
                library->floors.push_back (floor);
            continue;
        }

        Library library;
        std::string target;
        if (kind != "library" || ! (fields >> library.folder >> target >> library.tier))
        {
            error = table.string() + ":" + std::to_string (number) + ": not a tier, library or floors line";
            return stack;
        }
        if (library.tier != "none" && stack.tierModules.count (library.tier) == 0)
        {
            error = table.string() + ":" + std::to_string (number) + ": unknown tier " + library.tier;
            return stack;
        }
        for (std::string used; fields >> used;)
            library.uses.push_back (used);
        stack.libraries.push_back (library);
    }
    return stack;
}

// With libraries a and a/b, the file a/b/X.h belongs to a/b, the longer folder. The result points
// into libraries and is compared by address, so a copied Library will not do in its place.
const LibraryStack::Library* LibraryStack::libraryOf (const std::string& relativePath) const
{
    const Library* found = nullptr;
    for (const auto& library : libraries)
        if (isInside (relativePath, library.folder) && (found == nullptr || library.folder.size() > found->folder.size()))
            found = &library;
    return found;
}

std::set<std::string> LibraryStack::reachOf (const Library& library) const
{
    // A library reaches itself. Only a name new to the set becomes pending, so libraries that use
    // each other in a circle do not keep this running.
    std::set<std::string> reach { library.folder };
    std::vector<std::string> pending { library.folder };
    while (! pending.empty())
    {
        const auto folder = pending.back();
        pending.pop_back();
        for (const auto& candidate : libraries)
            if (candidate.folder == folder)
                for (const auto& used : candidate.uses)
                    if (reach.insert (used).second)
                        pending.push_back (used);
    }
    return reach;
}

// Gives the floor's height from 0 up, or -1 for a file on no floor or a library without floors.
int LibraryStack::floorOf (const Library& library, const std::string& relativePath)
{
    for (size_t floor = 0; floor < library.floors.size(); ++floor)
        if (isInside (relativePath, library.folder + "/" + library.floors[floor]))
            return static_cast<int> (floor);
    return -1;
}

std::vector<LibraryStack::Include> LibraryStack::includesOf (const fs::path& root, const fs::path& file)
{
    std::vector<Include> includes;
    std::ifstream in (file);
    std::string line;
    for (int number = 1; std::getline (in, line); ++number)
    {
        WrittenInclude written;
        if (! parseInclude (line, written))
            continue;

        Include include { number, written.path, {} };
        auto target = file.parent_path() / written.path;
        // A quoted path is tried next to the including file first, then from the root; one in
        // angle brackets only from the root.
        if (written.opening == '<' || ! fs::exists (target))
            target = root / written.path;
        // Normalising turns low/Sub/../../high/High.h into high/High.h, which can be matched with
        // a library's folder. JUCE headers stay unresolved because they are judged by module name.
        if (written.path.rfind ("juce_", 0) != 0 && fs::exists (target))
            include.resolved = relativeTo (root, target.lexically_normal());
        includes.push_back (include);
    }
    return includes;
}

template <typename Visit>
void LibraryStack::forEachLibraryFile (const fs::path& root, Visit&& visit) const
{
    for (const auto& library : libraries)
    {
        const auto folder = root / library.folder;
        if (! fs::is_directory (folder))
            continue;
        // A nested library's files also turn up in the walk of the outer one; the owner test hands
        // each file over with its innermost library only.
        for (const auto& entry : fs::recursive_directory_iterator (folder))
            if (entry.is_regular_file() && isSourceFile (entry.path())
                && libraryOf (relativeTo (root, entry.path())) == &library)
                visit (entry.path(), library);
    }
}

void LibraryStack::checkFile (const fs::path& root,
                              const fs::path& file,
                              const Library& library,
                              std::vector<std::string>& violations) const
{
    const auto reach = reachOf (library);
    const auto where = relativeTo (root, file);
    const auto floor = floorOf (library, where);

    for (const auto& include : includesOf (root, file))
    {
        const auto report = [&] (const std::string& why)
        { violations.push_back (where + ":" + std::to_string (include.line) + ": includes " + include.written + " (" + why + ")"); };

        if (include.written.rfind ("juce_", 0) == 0)
        {
            const auto module = include.written.substr (0, include.written.find ('/'));
            const auto tier = tierModules.find (library.tier);
            if (tier == tierModules.end() || tier->second.count (module) == 0)
                report (library.folder + " has the JUCE tier " + library.tier);
            continue;
        }
        if (include.resolved.empty())
            continue; // a system header

        // The cases run from coarse to fine: no library, a library out of reach, a floor above.
        // Floors count only within one library; an included file on no floor has -1, which is not
        // above any.
        const auto* owner = libraryOf (include.resolved);
        if (owner == nullptr)
            report (library.folder + " may include only libraries of the stack");
        else if (reach.count (owner->folder) == 0)
            report (library.folder + " may not use " + owner->folder);
        else if (const auto includedFloor = floorOf (library, include.resolved); owner == &library && floor >= 0 && includedFloor > floor)
            report (library.folder + "/" + library.floors[static_cast<size_t> (floor)] + " may not use "
                    + library.folder + "/" + library.floors[static_cast<size_t> (includedFloor)] + ", a floor above");
    }
}

std::vector<std::string> LibraryStack::checkIncludes (const fs::path& root) const
{
    std::vector<std::string> violations;
    forEachLibraryFile (root, [&] (const fs::path& file, const Library& library)
                        { checkFile (root, file, library, violations); });
    std::sort (violations.begin(), violations.end());
    return violations;
}

std::vector<std::string> LibraryStack::includeCycles (const fs::path& root) const
{
    UnitGraph graph;
    forEachLibraryFile (root, [&] (const fs::path& file, const Library& library)
                        {
                            if (library.floors.empty())
                                return;
                            const auto where = relativeTo (root, file);
                            // Makes an entry even for a unit without includes, since the loop
                            // below keeps only edges to units that have one.
                            auto& edges = graph[unitOf (where)];
                            for (const auto& include : includesOf (root, file))
                                if (! include.resolved.empty() && unitOf (include.resolved) != unitOf (where))
                                {
                                    const auto step = where + ":" + std::to_string (include.line) + ": includes " + include.written;
                                    // Of a unit's two files, the first in name order tells.
                                    if (auto [edge, added] = edges.emplace (unitOf (include.resolved), step); ! added)
                                        edge->second = std::min (edge->second, step);
                                } });
    // Files of libraries without floors have no entry in the graph. Dropping the edges to them
    // leaves only targets that describeLoop can look up with at().
    for (auto& [unit, edges] : graph)
        for (auto edge = edges.begin(); edge != edges.end();)
            edge = graph.count (edge->first) != 0 ? std::next (edge) : edges.erase (edge);

    std::vector<std::string> cycles;
    for (const auto& component : stronglyConnected (graph))
        cycles.push_back (describeLoop (graph, component));
    std::sort (cycles.begin(), cycles.end());
    return cycles;
}

bool LibraryStack::standsInTheStack (const std::string& relativePath) const
{
    const auto* library = libraryOf (relativePath);
    // In a library with floors it is not enough to lie in its folder; the file has to be on a
    // floor.
    return library != nullptr && (library->floors.empty() || floorOf (*library, relativePath) >= 0);
}

std::vector<std::string> LibraryStack::unlistedSourceFolders (const fs::path& root) const
{
    std::set<std::string> folders;
    auto entry = fs::recursive_directory_iterator (root);
    for (; entry != fs::recursive_directory_iterator(); ++entry)
    {
        // A source directly in the root has no parent path and is not listed.
        const auto relative = entry->path().lexically_relative (root);
        if (entry->is_directory() && isOutsideTheStack (relative))
            entry.disable_recursion_pending();
        else if (entry->is_regular_file() && isSourceFile (entry->path()) && relative.has_parent_path()
                 && ! standsInTheStack (relative.generic_string()))
            folders.insert (relative.parent_path().generic_string());
    }
    return { folders.begin(), folders.end() };
}
