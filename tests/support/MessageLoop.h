#pragma once

#include <functional>

/** Runs the message loop on the calling thread (the test's message thread)
    until the condition holds or timeoutMs has passed; true when it held. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** Runs the message loop for a while, so timers get their ticks. */
void pumpMessagesFor (int milliseconds);

/** Waits without running the message loop, so that nothing posted to it is
    delivered meanwhile; true when the condition held within timeoutMs. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);
