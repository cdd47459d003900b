#pragma once

#include <juce_core/juce_core.h>

// A writer that streams a WAV cannot go back to fill in its size fields: it
// leaves 0, 0xFFFFFFFF or a guess at the largest size there, and a file cut
// short keeps the sizes it was meant to have. Its samples are good all the
// same, and run to the file's end.
//
// Mends, in place, the RIFF size and the data chunk's size of a RIFF WAVE
// image whose file holds fileSize bytes in all (bytes may hold only its
// start): a size of 0 or one larger than the file holds is set to run to the
// file's end. Anything that is no RIFF WAVE image, or whose chunks before the
// data run past the bytes or the file, is left as it is.
void mendWavSizeFields (juce::MemoryBlock& bytes, juce::int64 fileSize);
