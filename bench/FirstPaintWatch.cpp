#include "bench/FirstPaintWatch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <poll.h>
#include <thread>

namespace
{
// A window can go before its damage record is made or its name is read: the
// server's error for it is expected and changes nothing.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// A busy server (one that is still taking down the last program's
// connections while the next program connects, say) can turn a connection
// away at once, the socket's queue full: that is worth another try.
Display* openDisplay()
{
    constexpr int attempts = 50;
    for (int attempt = 1;; ++attempt)
    {
        if (auto* display = XOpenDisplay (nullptr))
            return display;
        if (attempt == attempts || (errno != EAGAIN && errno != ECONNRESET))
            return nullptr;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
} // namespace

FirstPaintWatch::FirstPaintWatch()
{
    display = openDisplay();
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
