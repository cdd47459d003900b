#pragma once

#include <juce_core/juce_core.h>

// Gives a file a new name without ever taking the place of another: the move
// fails, and both files stay as they were, when the new name is already taken,
// even by a file made an instant before the move.
juce::Result moveFileWithoutReplacing (const juce::File& from, const juce::File& to);
