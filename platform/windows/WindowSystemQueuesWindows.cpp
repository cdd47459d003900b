#include "platform/WindowSystemQueues.h"

// The message loop reads every event from the thread's own queue, and a
// painted window is on the screen when the paint returns.
void dispatchStrandedWindowEvents() {}

void flushWindowSystemOutput() {}
