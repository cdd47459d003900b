#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's icon file (.ico) drawn from one picture at each size the
    system shows an icon: every image a 32-bit PNG, as Windows reads them
    since Vista, square, the picture centred in it. */
namespace ProgramIcon
{
/** The sizes, smallest first: the small icons of lists and title bars at
    100 % to 250 %, the desktop's and Explorer's larger ones. */
constexpr int sizes[] = { 16, 20, 24, 32, 40, 48, 64, 256 };

/** The icon file's bytes, or nothing when an image could not be written. */
juce::MemoryBlock draw (const juce::Drawable& picture);
} // namespace ProgramIcon
