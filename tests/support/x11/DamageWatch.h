#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

/** Watches the X server, as another client, for drawing into its top-level
    windows: each such window made after the watch starts (and, when asked,
    each already there) gets a damage record, and every report is handed on
    with the drawn window's title and the moment this client took it. Nothing
    is polled: a wait sleeps on the connection until the server reports. */
class DamageWatch
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Windows
    {
        madeFromNow,
        presentToo
    };

    explicit DamageWatch (Windows which);
    ~DamageWatch();

    /** Whether the display opened and has the damage extension. */
    bool isAvailable() const { return available; }

    /** Hands each report on, the window re-armed so it reports its next
        drawing too, until the function returns true (then true) or the
        deadline passes (then false). */
    bool watchUntil (Clock::time_point deadline, const std::function<bool (const std::string& title, Clock::time_point seen)>& drawn);

private:
    // The X types, kept out of the header: Xlib's macros clash with other headers.
    using XWindow = unsigned long;
    void watch (XWindow window);
    void watchPresentWindows();
    std::string nameOf (XWindow window) const;
    bool waitForEvents (Clock::time_point deadline) const;

    struct _XDisplay* display = nullptr;
    int damageEventBase = 0;
    bool available = false;
    std::map<XWindow, unsigned long> damages;

    DamageWatch (const DamageWatch&) = delete;
    DamageWatch& operator= (const DamageWatch&) = delete;
};
