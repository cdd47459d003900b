#include "bench/RunFramework.h"

RunFramework& RunFramework::get()
{
    // A static that calls this while it is made is ended before it as the
    // process ends: the device tick's program goes before the framework.
    static RunFramework run;
    return run;
}

RunFramework::RunFramework() = default;

RunFramework::~RunFramework() = default;
