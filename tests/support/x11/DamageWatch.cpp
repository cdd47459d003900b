/*
 * Reports drawing in top-level windows over an X connection of its own. The constructor asks for
 * news of the root's children and makes damage records for the windows already there when wanted.
 * watchUntil then empties the event queue, giving new windows a record, forgetting destroyed ones
 * and handing damage reports to the caller, and sleeps on the connection in between. Without a
 * display or the damage extension it returns false at once.
 */
#include "tests/support/x11/DamageWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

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

DamageWatch::DamageWatch (Windows which)
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the process at the first error.
    XSetErrorHandler (ignoreError);
    int errorBase = 0;
    available = XDamageQueryExtension (display, &damageEventBase, &errorBase) != 0;
    if (! available)
        return;
    // Asked for before the present windows are listed, so a window made between the two steps is
    // still announced by an event.
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    if (which == Windows::presentToo)
        watchPresentWindows();
    // Waits until the server has handled these requests, so a window made after the constructor
    // returns is noticed.
    XSync (display, False);
}

DamageWatch::~DamageWatch()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void DamageWatch::watch (XWindow window)
{
    // This level reports only when the damage goes from empty to non-empty, so a window stays
    // silent after a report until its damage is subtracted.
    damages[window] = XDamageCreate (display, window, XDamageReportNonEmpty);
}

void DamageWatch::watchPresentWindows()
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        watch (children[i]);
    XFree (children);
}

std::string DamageWatch::nameOf (XWindow window) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    std::string name;
    // The length counts units of 32 bits, so up to 4096 bytes of the title are read. A window that
    // is gone or has no title gives an empty name.
    if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &value) == Success
        && value != nullptr)
        name.assign (reinterpret_cast<const char*> (value), count);
    if (value != nullptr)
        XFree (value);
    return name;
}

bool DamageWatch::waitForEvents (Clock::time_point deadline) const
{
    for (;;)
    {
        // Rounded up, so the last wait does not end a millisecond early and spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd connection { ConnectionNumber (display), POLLIN, 0 };
        const auto ready = poll (&connection, 1, (int) left);
        // A signal to this process (a child's end, say) breaks the wait off
        // before the server said anything: wait again for what is left.
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

bool DamageWatch::watchUntil (Clock::time_point deadline, const std::function<bool (const std::string&, Clock::time_point)>& drawn)
{
    if (! available)
        return false;
    XFlush (display);
    for (;;)
    {
        // Events Xlib has already read no longer make the connection readable, so the queue is
        // emptied before each sleep. Reports already queued are handed on even when the deadline
        // has passed.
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
                // Taken before the name is asked for, as that waits for a reply from the server.
                const auto seen = Clock::now();
                XDamageSubtract (display, damage.damage, None, None);
                if (drawn (nameOf (damage.drawable), seen))
                    return true;
            }
        }
        if (! waitForEvents (deadline))
            return false;
    }
}
