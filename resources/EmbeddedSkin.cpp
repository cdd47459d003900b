/*
 * Hands the skin archive and typefaces compiled into the program to a SkinManager. A load installs
 * the faces, then takes a layout parsed ahead on another thread if one was started. The future
 * between them has no lock, so start and load from one thread.
 */
#include "resources/EmbeddedSkin.h"

#include "widgets/skin/CarriedFaces.h"

#include <CarriedFaceData.h>
#include <SkinResources.h>

#include <future>

namespace EmbeddedSkin
{
namespace
{
    std::future<std::unique_ptr<juce::XmlElement>>& layoutParsedAhead()
    {
        static std::future<std::unique_ptr<juce::XmlElement>> layout;
        return layout;
    }
} // namespace

std::unique_ptr<juce::ZipFile> openArchive()
{
    // Passing true makes the ZipFile delete the stream.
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

void parseLayoutAhead()
{
    // A valid future is a parse not yet taken, so a second call starts nothing.
    if (! layoutParsedAhead().valid())
        layoutParsedAhead() = std::async (std::launch::async, []
                                          { return SkinArchive::parseLayout (*openArchive()); });
}

juce::Result load (SkinManager& skin)
{
    installCarriedFaces();
    auto archive = openArchive();
    // get() waits for a parse still running and leaves the future invalid, so a later load takes
    // the plain path below.
    if (auto& ahead = layoutParsedAhead(); ahead.valid())
        return skin.loadArchive (*archive, ahead.get(), engineVersion);
    return skin.loadArchive (*archive, engineVersion);
}
} // namespace EmbeddedSkin
