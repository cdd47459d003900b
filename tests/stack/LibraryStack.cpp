#include "LibraryStack.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
bool isSourceFile (const fs::path& path)
{
    const auto extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

bool isInside (const std::string& relativePath, const std::string& folder)
{
    return relativePath.compare (0, folder.size() + 1, folder + "/") == 0;
}

// Folders whose code is not part of the program's libraries.
bool isOutsideTheStack (const fs::path& relativeFolder)
{
    const auto top = relativeFolder.begin()->string();
    return top == "tests" || top == "bench" || top.rfind ("build", 0) == 0 || top.rfind (".", 0) == 0;
}

std::string relativeTo (const fs::path& root, const fs::path& path)
{
    return path.lexically_relative (root).generic_string();
}

struct Include
{
    char opening = 0; // '<' or '"'
    std::string path;
};

// Reads '#include <path>' or '#include "path"', with any spaces around the '#'.
bool parseInclude (const std::string& line, Include& include)
{
    std::istringstream in (line);
    char hash = 0;
    std::string word;
    if (! (in >> hash) || hash != '#' || ! (in >> word) || word != "include" || ! (in >> include.opening))
        return false;
    const char closing = include.opening == '<' ? '>' : '"';
    if (include.opening != '<' && include.opening != '"')
        return false;
    return static_cast<bool> (std::getline (in, include.path, closing)) && ! in.eof();
}
} // namespace

LibraryStack LibraryStack::read (const fs::path& table, std::string& error)
{
    LibraryStack stack;
    std::ifstream in (table);
    if (! in)
    {
        error = "cannot read " + table.string();
        return stack;
    }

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

        Library library;
        std::string target;
        if (kind != "library" || ! (fields >> library.folder >> target >> library.tier))
        {
            error = table.string() + ":" + std::to_string (number) + ": not a tier or library line";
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

void LibraryStack::checkFile (const fs::path& root,
                              const fs::path& file,
                              const Library& library,
                              std::vector<std::string>& violations) const
{
    const auto reach = reachOf (library);
    const auto where = relativeTo (root, file);

    std::ifstream in (file);
    std::string line;
    for (int number = 1; std::getline (in, line); ++number)
    {
        Include include;
        if (! parseInclude (line, include))
            continue;

        const auto& included = include.path;
        const auto report = [&] (const std::string& why)
        { violations.push_back (where + ":" + std::to_string (number) + ": includes " + included + " (" + why + ")"); };

        if (included.rfind ("juce_", 0) == 0)
        {
            const auto module = included.substr (0, included.find ('/'));
            const auto tier = tierModules.find (library.tier);
            if (tier == tierModules.end() || tier->second.count (module) == 0)
                report (library.folder + " has the JUCE tier " + library.tier);
            continue;
        }

        auto target = file.parent_path() / included;
        if (include.opening == '<' || ! fs::exists (target))
            target = root / included;
        if (! fs::exists (target))
            continue; // a system header

        const auto includedPath = relativeTo (root, target.lexically_normal());
        const auto* owner = libraryOf (includedPath);
        if (owner == nullptr)
            report (library.folder + " may include only libraries of the stack");
        else if (reach.count (owner->folder) == 0)
            report (library.folder + " may not use " + owner->folder);
    }
}

std::vector<std::string> LibraryStack::checkIncludes (const fs::path& root) const
{
    std::vector<std::string> violations;
    for (const auto& library : libraries)
    {
        const auto folder = root / library.folder;
        if (! fs::is_directory (folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator (folder))
            if (entry.is_regular_file() && isSourceFile (entry.path())
                && libraryOf (relativeTo (root, entry.path())) == &library)
                checkFile (root, entry.path(), library, violations);
    }
    return violations;
}

std::vector<std::string> LibraryStack::unlistedSourceFolders (const fs::path& root) const
{
    std::set<std::string> folders;
    auto entry = fs::recursive_directory_iterator (root);
    for (; entry != fs::recursive_directory_iterator(); ++entry)
    {
        const auto relative = entry->path().lexically_relative (root);
        if (entry->is_directory() && isOutsideTheStack (relative))
            entry.disable_recursion_pending();
        else if (entry->is_regular_file() && isSourceFile (entry->path()) && relative.has_parent_path()
                 && libraryOf (relative.generic_string()) == nullptr)
            folders.insert (relative.parent_path().generic_string());
    }
    return { folders.begin(), folders.end() };
}
