#pragma once

#include "widgets/skin/SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One sheet of the skin gallery: a picture of part of the skin for review,
    named after what it shows (a layout section, "Typefaces", "MainWindow"). */
class GallerySheet : public juce::Component
{
public:
    GallerySheet (const SkinManager& skin, const juce::String& name);

    /** Lays the sheet out at the gallery's width; returns the height it needs. */
    virtual int layoutHeight() = 0;

    /** Shows the sheet in a window of its own and returns what the window shows. */
    juce::Image render();

protected:
    const SkinManager& skin;
};

/** Every sheet of the skin: one per layout section that names images, one of
    the typefaces and a mock-up of the main window. */
std::vector<std::unique_ptr<GallerySheet>> createGallerySheets (const SkinManager& skin);
