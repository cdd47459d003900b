#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The TrueType faces the program carries in its own data: the face the
    framework's own texts are drawn in and the faces a skin face takes a
    character from when it lacks one (other scripts, Chinese, Japanese and
    Korean among them). Each is opened from memory on first use, so no text
    ever depends on, or reads, a font file of the machine: a font installed
    or removed while the program runs changes nothing it draws.

    Any thread; a lock guards the list and the opened faces. */
class CarriedFaces
{
public:
    /** The face the framework's own plain texts are drawn in: DejaVu Sans,
        the face the skin's own are made from. */
    static constexpr const char* textFaceName = "DejaVu Sans";

    struct Face
    {
        juce::String name;
        const void* data = nullptr;
        size_t size = 0;
    };

    /** The faces, in the order a skin face falls back on them; their bytes
        stay valid for the program's life (the program's own data). Replaces
        any faces given before. */
    static void install (std::vector<Face> faces);

    /** The carried face of that name, opened on first use; null when none is
        carried under it or its bytes do not open. */
    static juce::Typeface::Ptr find (const juce::String& name);

    /** Every carried face that opens, in the fallback order. */
    static juce::Array<juce::Typeface::Ptr> inFallbackOrder();
};
