#pragma once

#include "tests/widgets/BareXServer.h"

#include <juce_events/juce_events.h>

/** The framework's GUI side, one for the whole run, shared by every
    benchmark that builds the program's content or window. It may not end
    with the benchmark that first needed it: the programs the benchmarks keep
    need the framework's message manager for as long as they live. Made on
    first use, whichever benchmark that is; at the run's end it goes after
    the benchmarks' own programs.

    Message thread (the benchmarks' thread) only. */
class RunFramework
{
public:
    static RunFramework& get();

private:
    RunFramework();
    ~RunFramework();

    // The bare X server's atoms must be there before the framework first
    // opens its display, or its windows cannot open on it later.
    BareXServer server;
    juce::ScopedJuceInitialiser_GUI framework;

    JUCE_DECLARE_NON_COPYABLE (RunFramework)
};
