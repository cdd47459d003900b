#include "resources/EmbeddedSkin.h"

#include "widgets/skin/CarriedFaces.h"

#include <CarriedFaceData.h>
#include <SkinResources.h>

namespace EmbeddedSkin
{
std::unique_ptr<juce::ZipFile> openArchive()
{
    auto* stream = new juce::MemoryInputStream (SkinResources::resource_zip, (size_t) SkinResources::resource_zipSize, false);
    return std::make_unique<juce::ZipFile> (stream, true);
}

void installCarriedFaces()
{
    // Once: each install drops the faces opened so far.
    static const bool installed = []
    {
        CarriedFaces::install ({ { CarriedFaces::textFaceName, CarriedFaceData::DejaVuSans_ttf, (size_t) CarriedFaceData::DejaVuSans_ttfSize },
                                 { "Droid Sans Fallback", CarriedFaceData::DroidSansFallbackFull_ttf, (size_t) CarriedFaceData::DroidSansFallbackFull_ttfSize } });
        return true;
    }();
    juce::ignoreUnused (installed);
}

juce::Result load (SkinManager& skin)
{
    installCarriedFaces();
    return skin.loadArchive (*openArchive(), engineVersion);
}
} // namespace EmbeddedSkin
