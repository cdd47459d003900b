#include "SkinFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The program loads its skin with the framework's GUI side running: it is
    // started for each input and shut down after it, with all it started (the
    // image cache's timer thread among them). When the fuzzer exits, the
    // framework's statics made during the run are gone already, so nothing
    // may be left to shut down then.
    const juce::ScopedJuceInitialiser_GUI framework;

    if (! skinfuzz::exerciseSkinArchive (data, size))
        __builtin_trap();

    return 0;
}
