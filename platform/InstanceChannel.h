#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// A local channel by which a second start of the program tells the running
// instance that it was started. The running instance listens; the new process
// sends one short message and ends. Only processes of the same user (on
// Windows, of the same user's logon session) are heard. The listener wakes
// only when a process connects; its callback runs on the message thread.
class InstanceChannel
{
public:
    using Callback = std::function<void (const juce::String& message)>;

    // Starts listening under the given name. If another process already
    // listens under it, this one stays silent.
    InstanceChannel (const juce::String& name, Callback onMessage);
    ~InstanceChannel();

    bool isListening() const { return listener != nullptr; }

    // Sends a message to the process listening under the name.
    // False when nobody listens or the message could not be delivered.
    static bool tellRunningInstance (const juce::String& name, const juce::String& message);

private:
    // The system's listening end; it calls onMessage for each message heard.
    class Listener;

    Callback onMessage;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceChannel)
};
