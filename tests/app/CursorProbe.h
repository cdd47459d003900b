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

    /** The cursor shown now: its size, then its ARGB pixels. */
    std::vector<unsigned long> shownCursor();

    /** The server's watch cursor, the framework's wait cursor, as shown over
      a window of the probe's own. */
    std::vector<unsigned long> watchCursor();

private:
    void* display = nullptr;
};
