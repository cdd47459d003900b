#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Decoding of the skin archive's images. A skin archive can come from disk,
    so every entry is treated as hostile: the entry's name decides the format,
    the data must start with that format's full signature, and the dimensions
    are read before any pixel memory is asked for.

    PNG is decoded through libpng's simplified reader and JPEG through libjpeg
    with an error handler that leaves the decoder: the framework's own readers
    of both return from their error handlers and carry on decoding damaged
    data. GIF is refused: the framework's GIF reader is the only one there is
    here, and it writes out of bounds on a damaged LZW stream. The program's
    own skin holds PNG only.

    An image without an alpha channel (a PNG without one, any JPEG) is opaque
    and becomes an RGB image, which is drawn by copying its pixels rather
    than blending them; every other image is ARGB. The skin's builder stores
    its opaque art so.

    A skin's images are opened at load and decoded when first drawn, so that
    start-up decodes only the art of the window it shows. */
namespace SkinImages
{
/** Images wider or taller than this are refused before they are decoded. */
static constexpr int maxSide = 16384;

/** Whether an entry's name marks it as an image (".png", ".jpg", ".jpeg",
    ".gif", in any case). Other entries are never decoded as images. */
bool isImageName (const juce::String& entryName);

/** The image an entry holds, or a null image when the entry is refused: a
    name that is not an image's, a signature that differs from the name's
    format, a side over maxSide, a GIF, or data that does not decode. */
juce::Image decode (const juce::String& entryName, const juce::MemoryBlock& data);

/** The image an entry holds, refused as decode refuses it but read no further
    than its header: the pixels are decoded on first use (drawn, read or
    copied), on whichever thread comes first. A null image when the name, the
    signature or the header is refused. Data that proves damaged past the
    header leaves the image transparent and is named once in the log. */
juce::Image open (const juce::String& entryName, juce::MemoryBlock data);
} // namespace SkinImages
