#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A local channel by which a second start of the program tells the running
// instance that it was started. The running instance listens; the new process
// sends one short message and ends. Only processes of the same user are heard.
// The message loop wakes the listener when a process connects, and only
// then: its callback runs on the message thread.
class InstanceChannel
{
public:
    using Callback = std::function<void (const juce::String& message)>;

    // Starts listening under the given name. If another process already
    // listens under it, this one stays silent.
    InstanceChannel (const juce::String& name, Callback onMessage);
    ~InstanceChannel();

    bool isListening() const { return listenSocket >= 0; }

    // Sends a message to the process listening under the name.
    // False when nobody listens or the message could not be delivered.
    static bool tellRunningInstance (const juce::String& name, const juce::String& message);

private:
    void acceptWaiting();
    void serve (int connection);

    int listenSocket = -1;
    Callback onMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceChannel)
};
