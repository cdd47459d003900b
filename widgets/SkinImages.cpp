#include "widgets/SkinImages.h"

#include <png.h>

namespace
{
// Larger images than this are refused rather than allocated.
constexpr png_uint_32 maxSide = 16384;

bool isPng (const juce::MemoryBlock& data)
{
    return data.getSize() >= 8 && png_sig_cmp (static_cast<png_const_bytep> (data.getData()), 0, 8) == 0;
}

juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
        return {};

    if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide)
    {
        png_image_free (&png);
        return {};
    }

    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba (PNG_IMAGE_SIZE (png));
    if (! png_image_finish_read (&png, nullptr, rgba.data(), 0, nullptr))
        return {};

    juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    auto* source = rgba.data();

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x, source += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            pixel->premultiply();
        }
    }
    return image;
}
} // namespace

namespace SkinImages
{
juce::Image decode (const juce::MemoryBlock& data)
{
    if (isPng (data))
        return decodePng (data);
    return juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
}
} // namespace SkinImages
