#include "SkinFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The program loads its skin with the framework's GUI side running. It is
    // started once and never shut down: at exit the framework's own statics
    // are gone before a static of this file would be destroyed.
    static const bool framework = []
    {
        juce::initialiseJuce_GUI();
        return true;
    }();
    juce::ignoreUnused (framework);

    if (! skinfuzz::exerciseSkinArchive (data, size))
        __builtin_trap();

    return 0;
}
