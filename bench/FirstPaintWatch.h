#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <string>

/** Watches the X server, as another client, for the first drawing into a
    top-level window of a given title: every top-level window created after
    the watch starts gets a damage record, and the first damage reported on a
    window whose name is the title ends the wait. Nothing is polled: the wait
    sleeps on the connection until the server reports. */
class FirstPaintWatch
{
public:
    using Clock = std::chrono::steady_clock;

    FirstPaintWatch();
    ~FirstPaintWatch();

    /** Whether the display opened and has the damage extension. */
    bool isAvailable() const { return available; }

    /** The moment the titled window was first drawn into, as this client saw
        the server's report; Clock::time_point() when the deadline passed first. */
    Clock::time_point waitForFirstPaint (const std::string& title, Clock::time_point deadline);

private:
    void watch (Window window);
    std::string nameOf (Window window) const;
    bool waitForEvents (Clock::time_point deadline) const;

    Display* display = nullptr;
    int damageEventBase = 0;
    bool available = false;
    std::map<Window, unsigned long> damages;

    FirstPaintWatch (const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator= (const FirstPaintWatch&) = delete;
};
