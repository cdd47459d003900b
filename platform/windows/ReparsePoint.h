#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The target a symbolic link or a junction names, read from the reparse
// point itself, so a link that points nowhere still tells where: a path of a
// drive or a share (a relative link taken from the link's folder), or a
// device path as stored. Nothing for a path that is no link or junction, or
// one that cannot be read.
std::optional<juce::String> readLinkTarget (const juce::File& link);

// True when the path itself (not what it may name) is a symbolic link or a junction.
bool isLinkOrJunction (const juce::File& path);
