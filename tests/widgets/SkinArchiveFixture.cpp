/*
 * Produces test inputs as memory blocks: encoded images, text, typefaces and the zip archives that
 * hold them. The static producers can be used alone or have their blocks passed to add(), which
 * queues them until build() zips the queue. declareSize() works on a finished archive, so it comes
 * after build(). Some producers make data whose headers contradict the content, to reach a
 * reader's checks.
 */
#include "tests/widgets/SkinArchiveFixture.h"

#include <algorithm>

void SkinArchiveFixture::add (const juce::String& name, const juce::MemoryBlock& data)
{
    entries.emplace_back (name, data);
}

juce::MemoryBlock SkinArchiveFixture::build() const
{
    juce::ZipFile::Builder builder;
    // The builder takes ownership of each stream, and the stream copies its data (true), so
    // nothing points back into entries. The fixed time keeps the clock out of the archive's bytes.
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time (2026, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// Patches each directory record whose name matches in full and leaves the compressed data alone. A
// name that isn't found leaves the archive unchanged, without a report.
void SkinArchiveFixture::declareSize (juce::MemoryBlock& archive, const juce::String& entryName, juce::uint32 size)
{
    // Central directory record: "PK\1\2", uncompressed size at 24, name length at 28, name at 46.
    auto* bytes = static_cast<juce::uint8*> (archive.getData());
    const auto name = entryName.toStdString();
    // Adding on the left keeps the unsigned arithmetic from wrapping when the archive is shorter
    // than a record.
    for (size_t i = 0; i + 46 + name.size() <= archive.getSize(); ++i)
    {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2
            && juce::ByteOrder::littleEndianShort (bytes + i + 28) == name.size()
            && std::equal (name.begin(), name.end(), bytes + i + 46))
        {
            // Little-endian: 0x01020304 is stored as 04 03 02 01.
            for (int b = 0; b < 4; ++b)
                bytes[i + 24 + (size_t) b] = (juce::uint8) (size >> (8 * b));
        }
    }
}

juce::MemoryBlock SkinArchiveFixture::png (juce::Colour colour, int width, int height, juce::Image::PixelFormat format)
{
    juce::Image image (format, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock SkinArchiveFixture::text (const juce::String& text)
{
    // The byte count leaves out the terminating null, so the block holds the text alone.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::MemoryBlock SkinArchiveFixture::jpeg (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock SkinArchiveFixture::jpegDeclaring (int width, int height)
{
    auto data = jpeg (juce::Colours::grey, 8, 8);
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    for (size_t i = 0; i + 8 < data.getSize(); ++i)
    {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
        {
            // JPEG stores these big-endian: a height of 300 becomes 01 2C. The scan data still
            // describes 8 by 8 pixels.
            bytes[i + 5] = (juce::uint8) (height >> 8);
            bytes[i + 6] = (juce::uint8) height;
            bytes[i + 7] = (juce::uint8) (width >> 8);
            bytes[i + 8] = (juce::uint8) width;
            return data;
        }
    }
    return {};
}

// The pixel data is fixed: at code size 2 the codes are 3 bits wide, and 4, 0, 5 packed from the
// low bit give 0x144, written as 44 01. Another lzwCodeSize changes the declared size but not
// these bytes.
juce::MemoryBlock SkinArchiveFixture::gif (int width, int height, int lzwCodeSize)
{
    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    for (int byte : { 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0 }) // global table of two colours
        out.writeByte ((char) byte);
    out.writeByte (0x2C); // image descriptor at 0, 0
    out.writeInt (0);
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    out.writeByte (0);
    // Clear, index 0, end, packed at the given code size; then the trailer.
    for (int byte : { lzwCodeSize, 2, 0x44, 0x01, 0, 0x3B })
        out.writeByte ((char) byte);
    return out.getMemoryBlock();
}

juce::MemoryBlock SkinArchiveFixture::svgSquare (juce::Colour colour)
{
    // The colour is written as six digits, without its alpha.
    return text (R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#)"
                 + colour.toDisplayString (false) + R"("/></svg>)");
}

juce::MemoryBlock SkinArchiveFixture::typeface (const juce::String& family, float boxWidth)
{
    juce::CustomTypeface face;
    face.setCharacteristics (family, 0.8f, false, false, ' ');
    juce::Path square;
    // The box stands on the baseline. The advance stays 0.7, so a boxWidth above 0.6 reaches past
    // it.
    square.addRectangle (0.1f, -0.7f, boxWidth, 0.7f);
    face.addGlyph ('A', square, 0.7f);

    juce::MemoryOutputStream out;
    face.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock SkinArchiveFixture::typefaceWithFalseGlyphCount()
{
    juce::MemoryOutputStream out;
    {
        // The inner scope matters: destroying the compressor flushes it into out before the block
        // is taken. The stream ends right after the count.
        juce::GZIPCompressorOutputStream zipped (out);
        zipped.writeString ("Liar");
        zipped.writeBool (false);
        zipped.writeBool (false);
        zipped.writeFloat (0.8f);
        zipped.writeShort (' ');
        zipped.writeInt (0x7fffffff);
    }
    return out.getMemoryBlock();
}

// Attributes are inserted unescaped, so callers pass well-formed XML. The logo.png it refers to
// must be added separately.
juce::String SkinArchiveFixture::layout (const juce::String& rootAttributes, const juce::String& tag)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + tag + " " + rootAttributes + ">\n"
           + "  <MainSkin><Widget name=\"logo\" image=\"logo.png\"/></MainSkin>\n</" + tag + ">\n";
}
