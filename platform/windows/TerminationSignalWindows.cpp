#include "platform/TerminationSignal.h"

#include <windows.h>

// The session's end reaches a process as two messages sent to each of its
// top-level windows: WM_QUERYENDSESSION asks, WM_ENDSESSION tells. A hook on
// the message thread sees the question before any window procedure does, so
// the program ends without asking before a window of the framework would
// start a quit that asks; a hidden window of its own makes sure the process
// is asked even while it shows none. Once told, the process may be ended as
// soon as the window procedure returns, so the application shuts down there.

namespace
{
constexpr const wchar_t* windowClassName = L"TavrinSessionEndWindow";
} // namespace

class TerminationSignal::Watch
{
public:
    explicit Watch (const Callback& onTerminationToCall) : onTermination (onTerminationToCall)
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = ::GetModuleHandleW (nullptr);
        windowClass.lpszClassName = windowClassName;
        ::RegisterClassExW (&windowClass);

        current = this;
        window = ::CreateWindowExW (WS_EX_TOOLWINDOW, windowClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
        hook = ::SetWindowsHookExW (WH_CALLWNDPROC, callHook, nullptr, ::GetCurrentThreadId());
    }

    ~Watch()
    {
        if (hook != nullptr)
            ::UnhookWindowsHookEx (hook);

        current = nullptr;

        if (window != nullptr)
            ::DestroyWindow (window);
    }

    bool isWatching() const { return window != nullptr; }

private:
    // The one watch, which the hook and the window procedure reach.
    static Watch* current;

    void terminate()
    {
        if (asked)
            return;

        asked = true;

        if (onTermination != nullptr)
            onTermination();
    }

    static LRESULT CALLBACK callHook (int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*> (lParam);

        if (code == HC_ACTION && message->message == WM_QUERYENDSESSION && current != nullptr)
            current->terminate();

        return ::CallNextHookEx (nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK windowProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_QUERYENDSESSION)
        {
            if (current != nullptr)
                current->terminate();

            return TRUE;
        }

        if (message == WM_ENDSESSION && wParam != FALSE)
        {
            if (current != nullptr)
                current->terminate();

            // The shutdown lets go of this watch: nothing of it is touched after.
            if (auto* application = juce::JUCEApplicationBase::getInstance())
                application->shutdownApp();

            return 0;
        }

        return ::DefWindowProcW (window, message, wParam, lParam);
    }

    const Callback& onTermination;
    HWND window = nullptr;
    HHOOK hook = nullptr;
    bool asked = false;
};

TerminationSignal::Watch* TerminationSignal::Watch::current = nullptr;

TerminationSignal::TerminationSignal (Callback callback) : onTermination (std::move (callback))
{
    auto made = std::make_unique<Watch> (onTermination);

    if (made->isWatching())
        watch = std::move (made);
}

TerminationSignal::~TerminationSignal() = default;
