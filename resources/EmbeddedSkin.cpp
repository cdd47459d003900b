#include "resources/EmbeddedSkin.h"

#include <SkinResources.h>

namespace EmbeddedSkin
{
std::unique_ptr<juce::ZipFile> openArchive()
{
    auto* stream = new juce::MemoryInputStream (SkinResources::resource_zip, (size_t) SkinResources::resource_zipSize, false);
    return std::make_unique<juce::ZipFile> (stream, true);
}

juce::Result load (SkinManager& skin)
{
    return skin.loadArchive (*openArchive(), engineVersion);
}
} // namespace EmbeddedSkin
