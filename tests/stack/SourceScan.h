#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/** What the tree checks of this folder share: the walk over a tree's C++
    sources, the lines of them a check picks, and a small tree of a test's own
    to show a check what it must find. */

/** A C++ source (.h or .cpp) of a tree, and its path from the tree's root
    with forward slashes ("app/mixer/Strip.cpp"). */
struct SourceFile
{
    std::filesystem::path path;
    std::string relative;
};

/** The sources below the named folders of root, those folders that exist, in
    the order of their paths. */
std::vector<SourceFile> sourcesIn (const std::filesystem::path& root, std::initializer_list<const char*> folders);

/** "file:line: text" for each line of the files that picks chooses, file by
    file and line by line. */
std::vector<std::string> pickedLines (const std::vector<SourceFile>& files,
                                      const std::function<bool (const SourceFile&, const std::string& line)>& picks);

/** The lines, one to a line and indented, for a failure's message. */
std::string joined (const std::vector<std::string>& lines);

bool isWordChar (char c);
/** The first place at or after `at` that is no blank. */
size_t skipBlanks (const std::string& text, size_t at);
/** The line up to its // comment. */
std::string withoutLineComment (const std::string& line);

/** A fixture's own source tree in a fresh temporary folder, removed after the test. */
struct TemporaryTree : public ::testing::Test
{
    std::filesystem::path root;

    TemporaryTree();
    void TearDown() override;
    void write (const std::string& relativePath, const std::string& text);
};
