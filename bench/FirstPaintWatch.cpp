#include "bench/FirstPaintWatch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

namespace
{
// A window can go before its damage record is made or its name is read: the
// server's error for it is expected and changes nothing.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

FirstPaintWatch::FirstPaintWatch()
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    XSetErrorHandler (ignoreError);
    int errorBase = 0;
    available = XDamageQueryExtension (display, &damageEventBase, &errorBase) != 0;
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    XSync (display, False);
}

FirstPaintWatch::~FirstPaintWatch()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void FirstPaintWatch::watch (Window window)
{
    damages[window] = XDamageCreate (display, window, XDamageReportNonEmpty);
}

std::string FirstPaintWatch::nameOf (Window window) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    std::string name;
    if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &value) == Success
        && value != nullptr)
        name.assign (reinterpret_cast<const char*> (value), count);
    if (value != nullptr)
        XFree (value);
    return name;
}

bool FirstPaintWatch::waitForEvents (Clock::time_point deadline) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd connection { ConnectionNumber (display), POLLIN, 0 };
    return poll (&connection, 1, (int) left) > 0;
}

FirstPaintWatch::Clock::time_point FirstPaintWatch::waitForFirstPaint (const std::string& title, Clock::time_point deadline)
{
    if (! available)
        return {};
    XFlush (display);
    for (;;)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow (display))
                watch (event.xcreatewindow.window);
            else if (event.type == DestroyNotify)
                damages.erase (event.xdestroywindow.window);
            else if (event.type == damageEventBase + XDamageNotify)
            {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&> (event);
                const auto seen = Clock::now();
                // Re-armed, so a window drawn before it is titled reports again.
                XDamageSubtract (display, damage.damage, None, None);
                if (nameOf (damage.drawable) == title)
                    return seen;
            }
        }
        if (! waitForEvents (deadline))
            return {};
    }
}
