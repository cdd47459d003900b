#pragma once

/** A bare X server (Xvfb without a window manager) lacks the atoms a desktop
    session creates, and the framework asks for some of them without creating
    them, which the server answers with an error that ends the process. This
    creates them, as a session would, before the first window opens, and holds
    a connection open for the life of the object: the server forgets its atoms
    whenever its last client leaves. */
class BareXServer
{
public:
    BareXServer();
    ~BareXServer();

private:
    void* display = nullptr;
};
