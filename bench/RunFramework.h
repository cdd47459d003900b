#pragma once

#include "tests/widgets/BareXServer.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

/** The framework's GUI side, one for the whole run, shared by every
    benchmark that builds the program's content or window. It may not end
    with the benchmark that first needed it: the programs the benchmarks keep
    need the framework's message manager for as long as they live. Made on
    first use, whichever benchmark that is; ended by the run's main once every
    benchmark has run, after what the benchmarks kept in it.

    Message thread (the benchmarks' thread) only. */
class RunFramework
{
public:
    static RunFramework& get();

    /** Ends what the benchmarks kept, the latest first, then the framework. */
    static void end();

    /** Keeps an object that needs the framework until the framework ends. */
    template <typename Kept>
    Kept& keep (std::unique_ptr<Kept> kept)
    {
        auto& object = *kept;
        keptObjects.push_back (std::move (kept));
        return object;
    }

    ~RunFramework();

private:
    RunFramework();

    static std::unique_ptr<RunFramework>& instance();

    // The bare X server's atoms must be there before the framework first
    // opens its display, or its windows cannot open on it later.
    BareXServer server;
    juce::ScopedJuceInitialiser_GUI framework;
    std::vector<std::shared_ptr<void>> keptObjects;

    JUCE_DECLARE_NON_COPYABLE (RunFramework)
};
