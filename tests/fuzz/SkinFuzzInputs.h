#pragma once

// What the skin-archive fuzz target does with one input, shared with the
// normal test suite, which replays every input that ever broke it. The bytes
// are opened as a skin archive and every entry is registered, as a skin read
// from disk is; afterwards every image the skin holds must come from an entry
// named as an image and lie within the size limit, and decode (or stay blank)
// when first used. A crash, a sanitizer report or an allocation beyond the
// fuzzer's limit is a failure too.

#include "widgets/skin/SkinImages.h"
#include "widgets/skin/SkinManager.h"

#include <set>

namespace skinfuzz
{
// The keys of the entries named as images. A name that is not valid UTF-8
// can read as another entry's image name when hashed ("b\xaejpg" as "b.jpg")
// and so finds that entry's image, which is no image of its own.
inline std::set<juce::int64> imageKeysOf (juce::ZipFile& archive)
{
    std::set<juce::int64> keys;
    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (SkinImages::isImageName (archive.getEntry (i)->filename))
            keys.insert (SkinManager::getImageKey (archive.getEntry (i)->filename));
    return keys;
}

inline bool holdsOnlyAcceptedImages (juce::ZipFile& archive)
{
    const auto imageKeys = imageKeysOf (archive);
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        const auto key = SkinManager::getImageKey (name);
        const auto image = juce::ImageCache::getFromHashCode (key);
        if (image.isValid()
            && (imageKeys.count (key) == 0 || image.getWidth() > SkinImages::maxSide || image.getHeight() > SkinImages::maxSide))
            return false;
        // Images are decoded when first used: use each, so its decoder runs.
        if (image.isValid())
            juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly);
    }
    return true;
}

inline bool exerciseSkinArchive (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    juce::ZipFile archive (stream);
    SkinManager skin;
    auto result = juce::Result::ok();
    skin.loadResources (result, archive);
    return holdsOnlyAcceptedImages (archive);
}
} // namespace skinfuzz
