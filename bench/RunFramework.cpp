#include "bench/RunFramework.h"

#include <juce_gui_basics/juce_gui_basics.h>

RunFramework& RunFramework::get()
{
    // A static that calls this while it is made is ended before it as the
    // process ends: the device tick's program goes before the framework.
    static RunFramework run;
    return run;
}

RunFramework::RunFramework()
{
    // The framework keeps what it deletes at its shutdown in a list of static
    // life, made with the first such object: the desktop, made here, makes it
    // before this object is whole, so the list is still there when this
    // object's end shuts the framework down. Made later, by a benchmark's
    // window, the list would be gone by then.
    juce::Desktop::getInstance();
}

RunFramework::~RunFramework() = default;
