#include "widgets/skin/SkinImages.h"

#include "widgets/skin/DeferredSkinImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <initializer_list>

#include <jpeglib.h>
#include <png.h>

namespace
{
enum class Format
{
    none,
    png,
    jpeg,
    gif
};

Format formatOfName (const juce::String& name)
{
    if (name.endsWithIgnoreCase (".png"))
        return Format::png;
    if (name.endsWithIgnoreCase (".jpg") || name.endsWithIgnoreCase (".jpeg"))
        return Format::jpeg;
    if (name.endsWithIgnoreCase (".gif"))
        return Format::gif;
    return Format::none;
}

bool startsWith (const juce::MemoryBlock& data, std::initializer_list<unsigned char> signature)
{
    return data.getSize() >= signature.size()
           && std::equal (signature.begin(), signature.end(), static_cast<const unsigned char*> (data.getData()));
}

bool fits (unsigned int width, unsigned int height)
{
    constexpr auto limit = (unsigned int) SkinImages::maxSide;
    return width > 0 && height > 0 && width <= limit && height <= limit;
}

// Both decoders write straight into the image's pixels, in the framework's
// layouts, which lie in memory as B, G, R, A and B, G, R here.
static_assert (juce::PixelARGB::indexA == 3 && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexB == 0,
               "the framework's ARGB pixels are stored as B, G, R, A here");
static_assert (juce::PixelRGB::indexR == 2 && juce::PixelRGB::indexB == 0,
               "the framework's RGB pixels are stored as B, G, R here");

// An image without an alpha channel is opaque: drawing it copies its pixels
// instead of blending them, and each takes three bytes instead of four.
juce::Image::PixelFormat formatFor (bool opaque)
{
    return opaque ? juce::Image::RGB : juce::Image::ARGB;
}

int pixelStrideOf (juce::Image::PixelFormat format)
{
    return format == juce::Image::RGB ? 3 : 4;
}

juce::Image blankImage (juce::Image::PixelFormat format, unsigned int width, unsigned int height)
{
    return juce::Image (format, (int) width, (int) height, false, juce::SoftwareImageType());
}

struct Header
{
    unsigned int width = 0;
    unsigned int height = 0;
    bool opaque = false;
};

bool isOpaquePng (const png_image& png)
{
    return (png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
}

/** What a PNG's header gives, read through the chunks before its pixel data
    (a transparency chunk gives the image an alpha channel); an empty size
    when they are refused or the size does not fit. */
Header readPngHeader (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
        return {};
    const Header header { png.width, png.height, isOpaquePng (png) };
    png_image_free (&png);
    return fits (header.width, header.height) ? header : Header {};
}

void premultiply (const juce::Image::BitmapData& pixels)
{
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < pixels.width; ++x)
            pixel[x].premultiply();
    }
}

juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
        return {};

    if (! fits (png.width, png.height))
    {
        png_image_free (&png);
        return {};
    }

    const bool opaque = isOpaquePng (png);
    png.format = opaque ? PNG_FORMAT_BGR : PNG_FORMAT_BGRA;
    auto image = blankImage (formatFor (opaque), png.width, png.height);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        if (pixels.pixelStride != pixelStrideOf (image.getFormat()))
        {
            png_image_free (&png);
            return {};
        }
        // The reader frees its state itself, whether it succeeds or not.
        if (! png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr))
            return {};

        if (! opaque)
            premultiply (pixels);
    }
    return image;
}

/** libjpeg's decompressor with an error handler that leaves it: a fatal error
    jumps back to the jump target of the call that is running, and so does a
    warning, which libjpeg gives for damaged or truncated data that it would
    otherwise fill in with grey. The functions that set a jump target hold no
    object with a destructor, so the jump skips none. */
class JpegReader
{
public:
    JpegReader()
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = leave;
        errors.manager.emit_message = leaveOnWarning;
        errors.manager.output_message = [] (j_common_ptr) {};
    }

    ~JpegReader() { jpeg_destroy_decompress (&info); }

    /** Reads the markers up to the first scan: the dimensions, nothing decoded. */
    bool readHeader (const juce::MemoryBlock& data)
    {
        if (setjmp (errors.target) != 0)
            return false;
        jpeg_create_decompress (&info);
        // No working memory beyond what the largest accepted image would take.
        info.mem->max_memory_to_use = (long) SkinImages::maxSide * SkinImages::maxSide * 4;
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data.getData()), (unsigned long) data.getSize());
        return jpeg_read_header (&info, TRUE) == JPEG_HEADER_OK;
    }

    unsigned int width() const { return info.image_width; }
    unsigned int height() const { return info.image_height; }

    /** Decodes into rows of B, G, R bytes with the given stride. */
    bool readPixels (const juce::Image::BitmapData& pixels)
    {
        if (setjmp (errors.target) != 0)
            return false;
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress (&info);
        if (info.output_width != (unsigned int) pixels.width || info.output_height != (unsigned int) pixels.height)
            return false;

        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.getLinePointer ((int) info.output_scanline);
            if (jpeg_read_scanlines (&info, &row, 1) != 1)
                return false;
        }
        return jpeg_finish_decompress (&info) == TRUE;
    }

private:
    // The manager comes first: libjpeg hands its handlers a pointer to it.
    struct Errors
    {
        jpeg_error_mgr manager;
        std::jmp_buf target;
    };

    [[noreturn]] static void leave (j_common_ptr common)
    {
        std::longjmp (reinterpret_cast<Errors*> (common->err)->target, 1);
    }

    static void leaveOnWarning (j_common_ptr common, int level)
    {
        if (level < 0)
            leave (common);
    }

    jpeg_decompress_struct info {};
    Errors errors {};
};

// A JPEG has no alpha channel: it is always opaque.
Header readJpegHeader (const juce::MemoryBlock& data)
{
    JpegReader reader;
    if (! reader.readHeader (data) || ! fits (reader.width(), reader.height()))
        return {};
    return { reader.width(), reader.height(), true };
}

juce::Image decodeJpeg (const juce::MemoryBlock& data)
{
    JpegReader reader;
    if (! reader.readHeader (data) || ! fits (reader.width(), reader.height()))
        return {};

    auto image = blankImage (juce::Image::RGB, reader.width(), reader.height());
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        if (pixels.pixelStride != pixelStrideOf (juce::Image::RGB) || ! reader.readPixels (pixels))
            return {};
    }
    return image;
}

const std::initializer_list<unsigned char> pngSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
const std::initializer_list<unsigned char> jpegSignature { 0xFF, 0xD8, 0xFF };

Header readHeader (const juce::String& entryName, const juce::MemoryBlock& data)
{
    switch (formatOfName (entryName))
    {
        case Format::png:
            return startsWith (data, pngSignature) ? readPngHeader (data) : Header {};
        case Format::jpeg:
            return startsWith (data, jpegSignature) ? readJpegHeader (data) : Header {};
        case Format::gif:
        case Format::none:
            break;
    }
    return {};
}
} // namespace

namespace SkinImages
{
bool isImageName (const juce::String& entryName)
{
    return formatOfName (entryName) != Format::none;
}

juce::Image decode (const juce::String& entryName, const juce::MemoryBlock& data)
{
    switch (formatOfName (entryName))
    {
        case Format::png:
            return startsWith (data, pngSignature) ? decodePng (data) : juce::Image();
        case Format::jpeg:
            return startsWith (data, jpegSignature) ? decodeJpeg (data) : juce::Image();
        case Format::gif:
        case Format::none:
            break;
    }
    return {};
}

juce::Image open (const juce::String& entryName, juce::MemoryBlock data)
{
    const auto header = readHeader (entryName, data);
    if (header.width == 0)
        return {};
    return juce::Image (juce::ImagePixelData::Ptr (new DeferredSkinImage (entryName, std::move (data), formatFor (header.opaque), (int) header.width, (int) header.height)));
}
} // namespace SkinImages
