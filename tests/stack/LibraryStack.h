#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/** The library stack as cmake/LibraryStack.txt writes it down, and the check of
    a source tree's #include lines against it: a library may include its own
    folder and the folders it reaches through the ones it names, and only the
    JUCE modules of its tier. */
class LibraryStack
{
public:
    /** Reads a table; on a malformed one, error says which line and why. */
    static LibraryStack read (const std::filesystem::path& table, std::string& error);

    /** One line per #include the stack does not allow, in every library folder
        under root: "file:line: includes what (why)". */
    std::vector<std::string> checkIncludes (const std::filesystem::path& root) const;

    /** The folders under root holding C++ files that belong to no library of
        the stack, other than the tests, the benchmarks and build trees. */
    std::vector<std::string> unlistedSourceFolders (const std::filesystem::path& root) const;

private:
    struct Library
    {
        std::string folder;
        std::string tier;
        std::vector<std::string> uses;
    };

    const Library* libraryOf (const std::string& relativePath) const;
    std::set<std::string> reachOf (const Library& library) const;
    void checkFile (const std::filesystem::path& root,
                    const std::filesystem::path& file,
                    const Library& library,
                    std::vector<std::string>& violations) const;

    std::map<std::string, std::set<std::string>> tierModules;
    std::vector<Library> libraries;
};
