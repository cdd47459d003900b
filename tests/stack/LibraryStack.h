#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/** The library stack as cmake/LibraryStack.txt writes it down, and the check of
    a source tree's #include lines against it: a library may include its own
    folder and the folders it reaches through the ones it names, and only the
    JUCE modules of its tier. A library whose sub-folders stand in floors
    includes, from each, only its own floor and those below it. */
class LibraryStack
{
public:
    /** Reads a table; on a malformed one, error says which line and why. */
    static LibraryStack read (const std::filesystem::path& table, std::string& error);

    /** One line per #include the stack does not allow, in every library folder
        under root: "file:line: includes what (why)". */
    std::vector<std::string> checkIncludes (const std::filesystem::path& root) const;

    /** The folders under root holding C++ files that belong to no library of
        the stack, or to no floor of a library that has floors, other than the
        tests, the benchmarks and build trees. */
    std::vector<std::string> unlistedSourceFolders (const std::filesystem::path& root) const;

    /** One line per loop of #includes among the files of the libraries that
        stand in floors, a source file and the header of the same name counting
        as one: each include of the loop as "file:line: includes what", joined
        by " -> ". */
    std::vector<std::string> includeCycles (const std::filesystem::path& root) const;

private:
    struct Library
    {
        std::string folder;
        std::string tier;
        std::vector<std::string> uses;
        std::vector<std::string> floors; // sub-folders, lowest first; empty for none
    };

    struct Include
    {
        int line = 0;
        std::string written;
        std::string resolved; // relative to the root; empty for JUCE and system headers
    };

    const Library* libraryOf (const std::string& relativePath) const;
    std::set<std::string> reachOf (const Library& library) const;
    /** The index of the floor the file stands on, -1 when it stands on none. */
    static int floorOf (const Library& library, const std::string& relativePath);
    /** In a library, and on one of its floors when it has floors. */
    bool standsInTheStack (const std::string& relativePath) const;
    static std::vector<Include> includesOf (const std::filesystem::path& root, const std::filesystem::path& file);
    template <typename Visit>
    void forEachLibraryFile (const std::filesystem::path& root, Visit&& visit) const;
    void checkFile (const std::filesystem::path& root,
                    const std::filesystem::path& file,
                    const Library& library,
                    std::vector<std::string>& violations) const;

    std::map<std::string, std::set<std::string>> tierModules;
    std::vector<Library> libraries;
};
