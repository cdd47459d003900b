#include "resources/builder/ProgramIcon.h"

namespace
{
// The icon file's layout: a 6-byte header (reserved, type 1 = icon, count),
// then a 16-byte entry per image, then the images.
constexpr int headerBytes = 6;
constexpr int entryBytes = 16;
constexpr int iconType = 1;
constexpr int bitsPerPixel = 32;

juce::MemoryBlock pngAt (const juce::Drawable& picture, int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        picture.drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size), juce::RectanglePlacement::centred, 1.0f);
    }
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return {};
    return png.getMemoryBlock();
}
} // namespace

juce::MemoryBlock ProgramIcon::draw (const juce::Drawable& picture)
{
    std::vector<juce::MemoryBlock> images;
    for (auto size : sizes)
    {
        images.push_back (pngAt (picture, size));
        if (images.back().isEmpty())
            return {};
    }

    juce::MemoryOutputStream icon;
    icon.writeShort (0);
    icon.writeShort (iconType);
    icon.writeShort ((short) images.size());

    auto offset = headerBytes + entryBytes * (int) images.size();
    for (size_t i = 0; i < images.size(); ++i)
    {
        // A side of 256 is written as 0: the entry holds a byte.
        const auto side = (char) (sizes[i] & 0xff);
        icon.writeByte (side);
        icon.writeByte (side);
        icon.writeByte (0); // no palette
        icon.writeByte (0);
        icon.writeShort (1); // colour planes
        icon.writeShort (bitsPerPixel);
        icon.writeInt ((int) images[i].getSize());
        icon.writeInt (offset);
        offset += (int) images[i].getSize();
    }
    for (auto& image : images)
        icon.write (image.getData(), image.getSize());
    return icon.getMemoryBlock();
}
