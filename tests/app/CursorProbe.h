#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Reads the mouse cursor the X server shows, over a connection of its own:
    what a user would see, whichever window set it. */
class CursorProbe
{
public:
    CursorProbe();
    ~CursorProbe();

    void movePointerTo (juce::Point<int> screenPosition);
    /** Whether the pointer is over the given top-level window. */
    bool isPointerOver (void* nativeWindow);

    /** The cursor shown now: its size, then its ARGB pixels. */
    std::vector<unsigned long> shownCursor();

private:
    void* display = nullptr;
};
