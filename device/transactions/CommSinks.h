#pragma once

#include <juce_core/juce_core.h>

/** Where the transaction engine shows what it is doing. The application
    implements these with its progress bar, its command target and its alert
    boxes; tests implement them with recorders. All are called on the message
    thread; none may block. */

/** The progress bar shown while a transaction runs. */
class CommProgressSink
{
public:
    virtual ~CommProgressSink() = default;
    virtual void setProgressValue (double value) = 0;
    /** The bar stops showing a percentage and shows the text. */
    virtual void setProgressText (const juce::String& text) = 0;
    virtual void setProgressVisible (bool visible) = 0;
};

/** The application's command target: 1103 shows the wait cursor, 1104 hides it. */
class CommCommandSink
{
public:
    static constexpr int waitCursorOn = 1103;
    static constexpr int waitCursorOff = 1104;

    virtual ~CommCommandSink() = default;
    virtual void invokeCommand (int commandId) = 0;
};

/** Non-blocking warning boxes with the one button "OK". */
class CommAlertSink
{
public:
    virtual ~CommAlertSink() = default;
    virtual void showWarning (const juce::String& title, const juce::String& message) = 0;
};
