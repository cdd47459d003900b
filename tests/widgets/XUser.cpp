/*
 * Acts as a user of the X server through a connection separate from the program's own. Clicks and
 * Return are synthetic events sent to one window, while the held button, the pointer position and
 * the focus are changed in the server itself. Requests are followed by XSync, so the server has
 * handled them when a call returns. The holding flag pairs holdButton with letGo, which the
 * destructor also calls.
 */
#include "tests/widgets/XUser.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>

namespace
{
Display* toDisplay (void* display)
{
    return static_cast<Display*> (display);
}

// With propagation on, an event whose mask no client selected on this window climbs to an ancestor
// where one did.
void send (Display* display, Window window, XEvent& event, long mask)
{
    XSendEvent (display, window, True, mask, &event);
    XSync (display, False);
}
} // namespace

XUser::XUser()
    : display (XOpenDisplay (nullptr))
{
}

XUser::~XUser()
{
    letGo();
    if (elsewhere != 0)
        XDestroyWindow (toDisplay (display), elsewhere);
    XCloseDisplay (toDisplay (display));
}

void XUser::click (void* window, int x, int y)
{
    auto* connection = toDisplay (display);
    for (const auto type : { ButtonPress, ButtonRelease })
    {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.window = (Window) window;
        event.xbutton.root = DefaultRootWindow (connection);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        // X reports the buttons as they were just before the event: none for the press, Button1
        // for the release.
        event.xbutton.state = type == ButtonPress ? 0 : Button1Mask;
        event.xbutton.same_screen = True;
        send (connection, (Window) window, event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }
}

void XUser::pressReturn (void* window)
{
    auto* connection = toDisplay (display);
    XEvent event {};
    event.xkey.type = KeyPress;
    event.xkey.window = (Window) window;
    event.xkey.root = DefaultRootWindow (connection);
    event.xkey.keycode = XKeysymToKeycode (connection, XK_Return);
    event.xkey.same_screen = True;
    send (connection, (Window) window, event, KeyPressMask);
}

void XUser::focusElsewhere()
{
    auto* connection = toDisplay (display);
    elsewhere = XCreateSimpleWindow (connection, DefaultRootWindow (connection), 600, 80, 60, 40, 0, 0, 0);
    XMapWindow (connection, elsewhere);
    // A window must be viewable to take the focus, so the map request is processed first.
    XSync (connection, False);
    XSetInputFocus (connection, elsewhere, RevertToParent, CurrentTime);
    XSync (connection, False);
}

void XUser::holdButton()
{
    auto* connection = toDisplay (display);
    // Grabbed before the press with an empty event mask, so the press is reported to no window.
    XGrabPointer (connection, DefaultRootWindow (connection), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XTestFakeButtonEvent (connection, Button1, True, CurrentTime);
    XSync (connection, False);
    holding = true;
}

void XUser::movePointer (int x, int y)
{
    auto* connection = toDisplay (display);
    XWarpPointer (connection, None, DefaultRootWindow (connection), 0, 0, 0, 0, x, y);
    XSync (connection, False);
}

void XUser::letGo()
{
    if (! holding)
        return;
    auto* connection = toDisplay (display);
    // Released while the grab still stands, for the same reason.
    XTestFakeButtonEvent (connection, Button1, False, CurrentTime);
    XUngrabPointer (connection, CurrentTime);
    XSync (connection, False);
    holding = false;
}
