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
    auto archive = openArchive();
    auto* layoutEntry = archive->getEntry ("_layout.xml");
    std::unique_ptr<juce::InputStream> layout (layoutEntry != nullptr ? archive->createStreamForEntry (*layoutEntry) : nullptr);
    if (layout == nullptr)
        return juce::Result::fail ("Not a valid Skin file");

    auto result = juce::Result::ok();
    skin.loadFromMemory (result, layout->readEntireStreamAsString(), engineVersion);
    if (result.wasOk())
        skin.loadResources (result, *archive);
    return result;
}
} // namespace EmbeddedSkin
