/*
 * Resolves paths through realpath, giving an empty string on failure.
 */
#include "platform/RealPath.h"

#include <cstdlib>
#include <memory>

juce::String realPath (const juce::File& file)
{
    // Given null, realpath allocates the result, so free releases it.
    const std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr), &std::free);
    return resolved != nullptr ? juce::String::fromUTF8 (resolved.get()) : juce::String();
}

juce::String pathKey (const juce::String& path)
{
    return path;
}
