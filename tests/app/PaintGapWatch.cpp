#include "tests/app/PaintGapWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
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

PaintGapWatch::PaintGapWatch()
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    XSetErrorHandler (ignoreError);
    int errorBase = 0;
    available = XDamageQueryExtension (display, &damageEventBase, &errorBase) != 0;
    if (! available)
        return;
    const auto root = DefaultRootWindow (display);
    XSelectInput (display, root, SubstructureNotifyMask);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, root, &rootReturn, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            watch (children[i]);
        XFree (children);
    }
    XSync (display, False);
}

PaintGapWatch::~PaintGapWatch()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void PaintGapWatch::watch (XWindow window)
{
    damages[window] = XDamageCreate (display, window, XDamageReportNonEmpty);
}

std::string PaintGapWatch::nameOf (XWindow window) const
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

void PaintGapWatch::watchUntil (Clock::time_point deadline)
{
    if (! available)
        return;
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
                reports.push_back (Clock::now());
                // Re-armed, so the window reports its next drawing too.
                XDamageSubtract (display, damage.damage, None, None);
                const auto title = nameOf (damage.drawable);
                if (std::find (titles.begin(), titles.end(), title) == titles.end())
                    titles.push_back (title);
            }
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd connection { ConnectionNumber (display), POLLIN, 0 };
        if (poll (&connection, 1, (int) left) < 0 && errno != EINTR)
            return;
    }
}

PaintGapWatch::Clock::duration PaintGapWatch::longestGap (Clock::time_point from, Clock::time_point to) const
{
    Clock::duration longest {};
    auto last = from;
    for (const auto report : reports)
        if (report > from && report < to)
        {
            longest = std::max (longest, report - last);
            last = report;
        }
    return std::max (longest, to - last);
}
