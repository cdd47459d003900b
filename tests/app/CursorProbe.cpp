/*
 * Moves the pointer and reads cursor and pointer state through its own X connection; without a
 * display the calls do nothing or return an empty or false result.
 */
#include "tests/app/CursorProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }
} // namespace

CursorProbe::CursorProbe() : display (XOpenDisplay (nullptr)) {}

CursorProbe::~CursorProbe()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void CursorProbe::movePointerTo (juce::Point<int> screenPosition)
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    XWarpPointer (d, None, DefaultRootWindow (d), 0, 0, 0, 0, screenPosition.x, screenPosition.y);
    // Waits until the server has handled the warp, so a following query sees the new position.
    XSync (d, False);
}

std::vector<unsigned long> CursorProbe::shownCursor()
{
    if (display == nullptr)
        return {};
    auto* image = XFixesGetCursorImage (asDisplay (display));
    if (image == nullptr)
        return {};
    // The size goes first, so a 16 by 32 and a 32 by 16 image with equal pixels still differ.
    std::vector<unsigned long> result { image->width, image->height };
    result.insert (result.end(), image->pixels, image->pixels + (size_t) image->width * image->height);
    XFree (image);
    return result;
}

bool CursorProbe::isPointerOver (void* nativeWindow)
{
    if (display == nullptr)
        return false;
    auto* d = asDisplay (display);
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The child is the root's direct child under the pointer, so a window nested inside a frame
    // window does not match.
    return XQueryPointer (d, DefaultRootWindow (d), &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask)
           && child == (Window) (juce::pointer_sized_uint) nativeWindow;
}
