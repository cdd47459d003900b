#pragma once

/** The user at the X server: clicks and keys sent to a window through a
    connection of the user's own, which the program reads from its connection
    as any other input and in the order the server delivers it. Windows are
    the native handles the framework's peers give.

    The user's hand can also hold the left button down in the server while a
    test sends a window the mouse events of a drag itself: the pointer is then
    this connection's own, so no window hears of the press, the moves or the
    release from the server, and whatever asks the server where the pointer
    is and which buttons are held (the framework's drag repeat does) hears
    what the window's events say. */
class XUser
{
public:
    XUser();
    ~XUser();

    /** The left button pressed and released at a point of the window. */
    void click (void* window, int x, int y);
    void pressReturn (void* window);
    /** Another program's window takes the focus. */
    void focusElsewhere();

    /** The left button pressed and kept down. */
    void holdButton();
    /** The pointer moved to a point of the screen. */
    void movePointer (int x, int y);
    /** The held button released; nothing when none is held. */
    void letGo();

private:
    void* display = nullptr;
    unsigned long elsewhere = 0;
    bool holding = false;
};
