#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/** A home folder of the caller's own for a started program, removed with the
    object: the program's HOME and XDG_CONFIG_HOME point into it, so it neither
    reads nor writes the runner's settings. */
class ProgramHome
{
public:
    ProgramHome()
    {
        char pattern[] = "/tmp/tavrin-home-XXXXXX";
        folder = ::mkdtemp (pattern);
        std::filesystem::create_directories (folder / ".config");
    }

    ~ProgramHome() { std::filesystem::remove_all (folder); }

    /** The environment replacements that point a child at this home. */
    std::vector<std::string> variables() const
    {
        return { "HOME=" + folder.string(), "XDG_CONFIG_HOME=" + (folder / ".config").string() };
    }

    /** The program's settings file as it stands, empty when there is none. */
    std::string settings() const
    {
        std::ifstream file (folder / ".config/Quarvel Audio/Tavrin 3/Tavrin 3.settings");
        return { std::istreambuf_iterator<char> (file), {} };
    }

private:
    std::filesystem::path folder;

    ProgramHome (const ProgramHome&) = delete;
    ProgramHome& operator= (const ProgramHome&) = delete;
};
