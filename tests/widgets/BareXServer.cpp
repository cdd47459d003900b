/*
 * Interns a set of atoms over its own X connection and closes that on destruction; without a
 * display, both steps are skipped.
 */
#include "tests/widgets/BareXServer.h"

#include <X11/Xlib.h>

#include <initializer_list>

BareXServer::BareXServer()
{
    auto* connection = XOpenDisplay (nullptr);
    if (connection == nullptr)
        return;

    // False (only_if_exists) makes the server create atoms it lacks.
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (connection, name, False);
    XSync (connection, False);
    display = connection;
}

BareXServer::~BareXServer()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
