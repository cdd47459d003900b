#pragma once

#include "widgets/skin/SkinManager.h"

/** The skin archive and the faces built into the program. */
namespace EmbeddedSkin
{
/** The skin engine version the program's layout is written for. */
constexpr double engineVersion = 3.0;

/** Gives CarriedFaces the faces built into the program: the text face
    (DejaVu Sans) first, then the face for Chinese, Japanese and Korean. */
void installCarriedFaces();

/** The built-in archive, read in place from the program's data. */
std::unique_ptr<juce::ZipFile> openArchive();

/** Installs the carried faces and loads the built-in archive into the
    manager: the program's start-up path, which the tests and the benchmark
    take too. */
juce::Result load (SkinManager& skin);
} // namespace EmbeddedSkin
