/*
 * Checks how image entries of a skin become images: which ones are refused, and which pixel format
 * and colours come out of the accepted ones. Entries are made in memory and go in as a name and a
 * block of bytes, and the tests look at the size, format and pixels that come back. Both tests run
 * a table of cases and label failures with the entry's name.
 */
#include "widgets/skin/SkinImages.h"
#include "tests/widgets/SkinArchiveFixture.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock withBitFlipped (juce::MemoryBlock data, size_t byte, int bit)
{
    // The block came in by value, so the flip leaves the caller's copy whole and one PNG can serve
    // several cases. Byte 0 with bit 0 turns the signature's 0x89 into 0x88; byte 7 with bit 7
    // turns its 0x0A into 0x8A.
    data[byte] = (char) (data[byte] ^ (1 << bit));
    return data;
}
} // namespace

TEST (SkinImages, DecodesOnlyWhatTheNameTheFullSignatureAndTheSizeAgreeOn)
{
    const auto png = SkinArchiveFixture::png (juce::Colours::red, 3, 2);
    const auto jpeg = SkinArchiveFixture::jpeg (juce::Colours::blue, 3, 2);
    // Art of exactly this side passes and one pixel more is refused, in width and in height alike.
    const auto limit = SkinImages::maxSide;

    const struct
    {
        const char* name;
        juce::MemoryBlock data;
        int width; // 0: refused
        int height;
    } cases[] = {
        { "a.png", png, 3, 2 },
        { "A.PNG", png, 3, 2 },
        { "a.jpg", jpeg, 3, 2 },
        { "a.JPEG", jpeg, 3, 2 },
        { "wide.png", SkinArchiveFixture::png (juce::Colours::red, limit, 1), limit, 1 },
        { "tall.jpg", SkinArchiveFixture::jpeg (juce::Colours::red, 1, limit), 1, limit },
        { "wider.png", SkinArchiveFixture::png (juce::Colours::red, limit + 1, 1), 0, 0 },
        { "taller.png", SkinArchiveFixture::png (juce::Colours::red, 1, limit + 1), 0, 0 },
        { "wider.jpg", SkinArchiveFixture::jpeg (juce::Colours::red, limit + 1, 1), 0, 0 },
        { "declared.jpg", SkinArchiveFixture::jpegDeclaring (4, 3), 4, 3 },
        { "huge.jpg", SkinArchiveFixture::jpegDeclaring (65500, 65500), 0, 0 },
        { "first-bit.png", withBitFlipped (png, 0, 0), 0, 0 },
        { "last-bit.png", withBitFlipped (png, 7, 7), 0, 0 },
        { "short.png", juce::MemoryBlock (png.getData(), 7), 0, 0 },
        { "soi-only.jpg", juce::MemoryBlock (jpeg.getData(), 3), 0, 0 },
        { "jpeg.png", jpeg, 0, 0 },
        { "png.jpg", png, 0, 0 },
        { "small.gif", SkinArchiveFixture::gif (1, 1), 0, 0 },
        { "png.txt", png, 0, 0 },
        { "png", png, 0, 0 },
        { "empty.png", {}, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto image = SkinImages::decode (c.name, c.data);
        // A null image has width and height 0, so the same two comparisons serve both refused and
        // decoded entries.
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

TEST (SkinImages, OpaqueArtIsRgbAndOtherArtPremultipliedArgbAsItsHeaderSays)
{
    // Read back through the framework, which takes its pixels as premultiplied.
    const auto expectNear = [] (juce::Colour actual, juce::Colour expected, const juce::String& where)
    {
        EXPECT_EQ (actual.getAlpha(), expected.getAlpha()) << where;
        // Colours may be off by 3 because JPEG is lossy and premultiplying rounds: green 0x40 at
        // alpha 0x80 is stored as 64 * 128 / 255, about 32, and comes back as 32 * 255 / 128,
        // about 63.
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << where;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << where;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << where;
    };

    const auto opaque = juce::Colour (0x80, 0x40, 0xC0);
    const auto translucent = opaque.withAlpha ((juce::uint8) 0x80);
    const struct
    {
        const char* name;
        juce::MemoryBlock data;
        juce::Colour colour;
        juce::Image::PixelFormat format;
    } cases[] = {
        { "c.jpg", SkinArchiveFixture::jpeg (opaque, 16, 8), opaque, juce::Image::RGB },
        { "o.png", SkinArchiveFixture::png (opaque, 16, 8, juce::Image::RGB), opaque, juce::Image::RGB },
        // An alpha channel makes art ARGB, even where every pixel is opaque.
        { "a.png", SkinArchiveFixture::png (opaque, 16, 8), opaque, juce::Image::ARGB },
        { "t.png", SkinArchiveFixture::png (translucent, 16, 8), translucent, juce::Image::ARGB },
    };

    for (const auto& c : cases)
    {
        // An opened image tells its format from the header, before it decodes,
        // and the decoded pixels must agree with it.
        const auto opened = SkinImages::open (c.name, c.data);
        EXPECT_EQ (opened.getFormat(), c.format) << c.name;
        for (const auto& image : { SkinImages::decode (c.name, c.data), opened })
        {
            EXPECT_EQ (image.getFormat(), c.format) << c.name;
            expectNear (image.getPixelAt (0, 0), c.colour, juce::String (c.name) + ", first pixel");
            expectNear (image.getPixelAt (15, 7), c.colour, juce::String (c.name) + ", last pixel");
        }
    }
}
