#pragma once

#include "tests/widgets/BareXServer.h"

#include <juce_events/juce_events.h>

class MidiProcessing;

/** The framework's GUI side and the program's device I/O object, one of each
    for the whole run, shared by every benchmark that builds the program's
    content or window. Neither may end with the benchmark that first needed
    it: the device I/O object is never made again once deleted, and its timer
    needs the framework's message manager for as long as it lives. Made on
    first use, whichever benchmark that is; at the run's end the device I/O
    object goes first, after the benchmarks' own windows and contents, then
    the framework.

    Message thread (the benchmarks' thread) only. */
class RunFramework
{
public:
    static RunFramework& get();

    MidiProcessing& getDeviceIO() noexcept { return deviceIO; }

private:
    RunFramework();
    ~RunFramework();

    // The bare X server's atoms must be there before the framework first
    // opens its display, or its windows cannot open on it later.
    BareXServer server;
    juce::ScopedJuceInitialiser_GUI framework;
    MidiProcessing& deviceIO;

    JUCE_DECLARE_NON_COPYABLE (RunFramework)
};
