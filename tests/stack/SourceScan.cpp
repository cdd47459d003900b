/*
 * Gathers the C++ sources below chosen folders, hands their lines one at a time to a caller's
 * predicate and formats the picked ones as report text. A check builds its predicate from the
 * small text helpers here, runs pickedLines over what sourcesIn returned, and passes the result to
 * joined for a failure message. The temporary tree gives such a check a root with known contents.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

std::vector<SourceFile> sourcesIn (const fs::path& root, std::initializer_list<const char*> folders)
{
    std::vector<SourceFile> sources;
    for (const auto* folder : folders)
    {
        // The directory iterator throws on a missing folder, so a tree that has only app/ can
        // still be scanned for app and tools.
        if (! fs::exists (root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator (root / folder))
        {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                sources.push_back ({ entry.path(), fs::relative (entry.path(), root).generic_string() });
        }
    }
    // Directory iteration has no specified order; sorting lets a test compare the report with a
    // fixed list.
    std::sort (sources.begin(), sources.end(), [] (const SourceFile& a, const SourceFile& b)
               { return a.path < b.path; });
    return sources;
}

std::vector<std::string> pickedLines (const std::vector<SourceFile>& files,
                                      const std::function<bool (const SourceFile&, const std::string& line)>& picks)
{
    std::vector<std::string> found;
    for (const auto& file : files)
    {
        std::ifstream in (file.path);
        std::string line;
        for (int number = 1; std::getline (in, line); ++number)
            if (picks (file, line))
                found.push_back (file.relative + ":" + std::to_string (number) + ": " + line);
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

bool isWordChar (char c)
{
    // The cast matters: std::isalnum is undefined for a negative char, such as a UTF-8 byte where
    // char is signed.
    return std::isalnum ((unsigned char) c) != 0 || c == '_';
}

size_t skipBlanks (const std::string& text, size_t at)
{
    // Returns text.size() when only blanks remain.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

std::string withoutLineComment (const std::string& line)
{
    const auto at = line.find ("//");
    return at == std::string::npos ? line : line.substr (0, at);
}

TemporaryTree::TemporaryTree()
    : root (fs::temp_directory_path() / ("tavrin_tree_" + std::to_string (std::random_device()())))
{
}

void TemporaryTree::TearDown()
{
    fs::remove_all (root);
}

void TemporaryTree::write (const std::string& relativePath, const std::string& text)
{
    fs::create_directories ((root / relativePath).parent_path());
    // The temporary stream closes at the end of the statement, so the text can be read once write
    // returns.
    std::ofstream (root / relativePath) << text;
}
