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

/** Starts parsing the built-in layout on a thread of its own, for the next
    load to take: a start does it while the window system is set up (which
    waits on a helper process), instead of after. Once until a load took it. */
void parseLayoutAhead();

/** Installs the carried faces and loads the built-in archive into the
    manager, with the layout parsed ahead when there is one: the program's
    start-up path, which the tests and the benchmark take too. Message thread. */
juce::Result load (SkinManager& skin);
} // namespace EmbeddedSkin
