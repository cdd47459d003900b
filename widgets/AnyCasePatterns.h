#pragma once

#include <juce_core/juce_core.h>

/** File patterns such as "*.wav;*.syx" written out in every case their
    letters can take ("*.wav;*.waV;...;*.WAV;..."), for the framework's file
    choosers: they match names as the system does, case-sensitively here, but
    IRs come from systems that ignore case, so X.WAV must be listed as a WAV
    too. Meant for short patterns (an extension): each letter doubles the
    list. Patterns may be separated by ';' or ','. */
juce::String anyCasePatterns (const juce::String& patterns);
