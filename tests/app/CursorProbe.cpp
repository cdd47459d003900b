#include "tests/app/CursorProbe.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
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
    XSync (d, False);
}

std::vector<unsigned long> CursorProbe::shownCursor()
{
    if (display == nullptr)
        return {};
    auto* image = XFixesGetCursorImage (asDisplay (display));
    if (image == nullptr)
        return {};
    std::vector<unsigned long> result { image->width, image->height };
    result.insert (result.end(), image->pixels, image->pixels + (size_t) image->width * image->height);
    XFree (image);
    return result;
}

std::vector<unsigned long> CursorProbe::watchCursor()
{
    if (display == nullptr)
        return {};
    auto* d = asDisplay (display);
    const auto window =
        XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 40, 40, 0, 0, 0);
    const auto watch = XCreateFontCursor (d, XC_watch);
    XDefineCursor (d, window, watch);
    XMapRaised (d, window);
    XSync (d, False);
    movePointerTo ({ 20, 20 });
    auto result = shownCursor();
    XDestroyWindow (d, window);
    XFreeCursor (d, watch);
    XSync (d, False);
    return result;
}
