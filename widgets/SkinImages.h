#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Decoding of the skin archive's images. */
namespace SkinImages
{
/** The image held in data, or a null image when it does not decode.

    PNG data is decoded through libpng's simplified reader: the framework's own
    PNG reader, built against the system's libpng, returns from its error
    handler instead of jumping out of the decoder, so a damaged PNG crashes it.
    Other formats go to the framework's image readers. */
juce::Image decode (const juce::MemoryBlock& data);
} // namespace SkinImages
