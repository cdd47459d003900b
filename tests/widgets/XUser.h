#pragma once

/** The user at the X server: clicks and keys sent to a window through a
    connection of the user's own, which the program reads from its connection
    as any other input and in the order the server delivers it. Windows are
    the native handles the framework's peers give. */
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

private:
    void* display = nullptr;
    unsigned long elsewhere = 0;
};
