#pragma once

#include "widgets/skin/SkinManager.h"

/** The skin archive built into the program. */
namespace EmbeddedSkin
{
/** The skin engine version the program's layout is written for. */
constexpr double engineVersion = 3.0;

/** The built-in archive, read in place from the program's data. */
std::unique_ptr<juce::ZipFile> openArchive();

/** Loads the built-in archive into the manager: the program's start-up path,
    which the tests and the benchmark take too. */
juce::Result load (SkinManager& skin);
} // namespace EmbeddedSkin
