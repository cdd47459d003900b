/*
 * Holds the run's single framework object, made on first use and destroyed on request.
 */
#include "bench/RunFramework.h"

#include <juce_gui_basics/juce_gui_basics.h>

std::unique_ptr<RunFramework>& RunFramework::instance()
{
    static std::unique_ptr<RunFramework> run;
    return run;
}

RunFramework& RunFramework::get()
{
    auto& run = instance();
    if (run == nullptr)
        run.reset (new RunFramework());
    return *run;
}

void RunFramework::end()
{
    instance().reset();
}

RunFramework::RunFramework() = default;

RunFramework::~RunFramework()
{
    // A vector's own destructor promises no order, so the latest is popped first, while the
    // framework member is still alive.
    while (! keptObjects.empty())
        keptObjects.pop_back();
}
