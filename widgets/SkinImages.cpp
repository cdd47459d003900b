/*
 * Turns a block of encoded image bytes into a juce::Image, choosing the decoder by the leading
 * bytes alone. PNG data goes to decodePng, which has libpng write straight into the image's own
 * memory and then converts the pixels in place; other data goes to the framework's loader. Each
 * way out of decodePng that fails gives a null image.
 */
#include "widgets/SkinImages.h"

#include <png.h>

namespace
{
// Larger images than this are refused rather than allocated.
constexpr png_uint_32 maxSide = 16384;

// The size is tested first because png_sig_cmp reads eight bytes; a shorter block is not taken for
// PNG.
bool isPng (const juce::MemoryBlock& data)
{
    return data.getSize() >= 8 && png_sig_cmp (static_cast<png_const_bytep> (data.getData()), 0, 8) == 0;
}

// libpng's layout of a pixel that matches the framework's in memory.
constexpr png_uint_32 framePixelFormat()
{
    static_assert (juce::PixelARGB::indexA == 3 && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexB == 0,
                   "the framework's ARGB pixels are stored as B, G, R, A here");
    return PNG_FORMAT_BGRA;
}

juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
        return {};

    // Only the header has been read so far, so the size is checked before pixel memory is
    // allocated.
    if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide)
    {
        png_image_free (&png);
        return {};
    }

    // Decoded straight into the image's own pixels, then premultiplied there.
    png.format = framePixelFormat();
    juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        if (pixels.pixelStride != 4)
        {
            png_image_free (&png);
            return {};
        }
        // libpng releases its own state here, on failure too, so no png_image_free follows.
        if (! png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr))
            return {};

        // libpng delivers colours not multiplied by alpha, but the framework blends multiplied
        // ones: white at alpha 128 ends near 128 in each channel.
        for (int y = 0; y < pixels.height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < pixels.width; ++x)
                pixel[x].premultiply();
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
