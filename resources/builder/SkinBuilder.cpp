// Builds the program's skin archive from its sources: the hand-written layout
// (one file per section in layout/, joined in the order of their names),
// one SVG per image (rendered to PNG at the size the SVG declares, without
// an alpha channel where it covers every pixel), the
// typefaces (DejaVu faces converted to serialised custom typefaces) and the
// release notes. The same sources give the same bytes: entries go in a fixed
// order with a fixed time stamp, the layout first. With --icon, it draws the
// program's icon file from one SVG of the skin instead.
//
//   tavrin_skin_builder <skin source folder> <font folder> <output archive>
//   tavrin_skin_builder --icon <SVG> <output .ico>

#include "resources/builder/ProgramIcon.h"
#include "resources/builder/SymbolGlyphs.h"
#include "widgets/skin/SkinTypefaces.h"
#include "widgets/skin/TrueTypeFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const juce::Time entryTime (2026, 0, 1, 0, 0, 0, 0, false);
constexpr int compressionLevel = 9;

// Images and typefaces are compressed already: deflating them again saves
// little room and costs every start the time to inflate them, so they are
// stored as they are.
int compressionLevelFor (const juce::String& entryName)
{
    return entryName.endsWithIgnoreCase (".png") || entryName.endsWithIgnoreCase (".stf") ? 0 : compressionLevel;
}

struct Entry
{
    juce::String name;
    juce::MemoryBlock data;
};

// Every problem found, so that one run reports them all; nothing is written
// while there is one.
juce::StringArray errors;

void fail (const juce::String& message)
{
    errors.add (message);
}

juce::MemoryBlock readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        fail ("cannot read " + file.getFullPathName());
    return data;
}

juce::Array<juce::File> sortedFiles (const juce::File& folder, const juce::String& pattern)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, pattern);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareNatural (b.getFileName()) < 0; });
    return files;
}

// One SVG and the width and height its root declares; null when it has no
// content or no size.
std::unique_ptr<juce::Drawable> loadSvg (const juce::File& svgFile, int& width, int& height)
{
    auto svg = juce::parseXML (svgFile);
    if (svg == nullptr || ! svg->hasTagName ("svg"))
    {
        fail (svgFile.getFileName() + " is not an SVG document");
        return {};
    }

    width = svg->getIntAttribute ("width");
    height = svg->getIntAttribute ("height");
    auto drawable = juce::Drawable::createFromSVG (*svg);
    if (drawable == nullptr || width <= 0 || height <= 0)
    {
        fail (svgFile.getFileName() + " has no drawable content or no size");
        return {};
    }
    return drawable;
}

// The rasteriser leaves the last column of a shape that ends on the image's
// right edge a shade short of whole cover (253 of 255): that counts as covered.
constexpr juce::uint8 coveredAlpha = 0xFD;

bool coversEveryPixel (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() < coveredAlpha)
                return false;
    return true;
}

// Renders one SVG at the width and height its root declares. Art that covers
// every pixel is stored without an alpha channel, as drawn over black: the
// program then knows it opaque without reading its pixels and draws it by
// copying them, not blending them.
Entry renderSvg (const juce::File& svgFile)
{
    int width = 0, height = 0;
    const auto drawable = loadSvg (svgFile, width, height);
    if (drawable == nullptr)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        drawable->draw (g, 1.0f);
    }

    const auto stored = coversEveryPixel (image) ? image.convertedToFormat (juce::Image::RGB) : image;
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (stored, png))
        fail ("cannot write the PNG of " + svgFile.getFileName());
    return { svgFile.getFileNameWithoutExtension() + ".png", png.getMemoryBlock() };
}

float capHeightOf (juce::Typeface& face)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions ("H", glyphs, offsets);
    juce::Path outline;
    face.getOutlineForGlyph (glyphs.getFirst(), outline);
    return outline.getBounds().getHeight();
}

// One typeface from a line of the manifest: entry name, face file, and
// "symbols" when the face carries the program's three symbols.
Entry convertTypeface (const juce::StringArray& fields, const juce::File& fontFolder)
{
    const auto faceData = readFile (fontFolder.getChildFile (fields[1]));
    auto face = TrueTypeFace::open (faceData.getData(), faceData.getSize());
    if (face == nullptr)
    {
        fail (fields[1] + " is not a typeface");
        return {};
    }

    const bool withSymbols = fields[2] == "symbols";
    const juce::juce_wchar symbols[] = { SymbolGlyphs::sendArrow, SymbolGlyphs::lumaspanMark, SymbolGlyphs::downArrow };

    auto characters = SkinTypefaces::getConvertedCharacters();
    if (withSymbols)
        for (auto symbol : symbols)
            characters.removeFirstMatchingValue (symbol);

    juce::CustomTypeface typeface;
    typeface.setCharacteristics (face->getName(), face->getStyle(), face->getAscent(), ' ');
    SkinTypefaces::copyGlyphs (typeface, *face, characters);

    if (withSymbols)
    {
        const auto capHeight = capHeightOf (*face);
        for (auto symbol : symbols)
        {
            float advance = 0.0f;
            const auto outline = SymbolGlyphs::createSymbol (symbol, capHeight, advance);
            typeface.addGlyph (symbol, outline, advance);
        }
    }

    juce::MemoryOutputStream out;
    typeface.writeToStream (out);
    return { fields[0], out.getMemoryBlock() };
}

std::vector<Entry> convertTypefaces (const juce::File& manifest, const juce::File& fontFolder)
{
    std::vector<Entry> entries;
    juce::StringArray lines;
    lines.addLines (manifest.loadFileAsString());

    for (auto& line : lines)
    {
        const auto text = line.upToFirstOccurrenceOf ("#", false, false).trim();
        if (text.isEmpty())
            continue;
        auto fields = juce::StringArray::fromTokens (text, " \t", "");
        fields.removeEmptyStrings();
        if (fields.size() < 2 || ! fields[0].endsWith (".stf"))
        {
            fail ("bad typeface line: " + line);
            continue;
        }
        entries.push_back (convertTypeface (fields, fontFolder));
    }

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
               { return a.name.compare (b.name) < 0; });
    return entries;
}

// The sections' files, each ending with its line break, joined in name order
// into the one layout the program reads.
juce::MemoryBlock joinLayout (const juce::File& folder)
{
    juce::MemoryBlock layout;
    const auto parts = sortedFiles (folder, "*.xml");
    if (parts.isEmpty())
        fail ("no layout sections in " + folder.getFullPathName());
    for (auto& part : parts)
    {
        const auto data = readFile (part);
        layout.append (data.getData(), data.getSize());
    }
    return layout;
}

std::vector<Entry> collectEntries (const juce::File& source, const juce::File& fontFolder)
{
    std::vector<Entry> entries;
    entries.push_back ({ "_layout.xml", joinLayout (source.getChildFile ("layout")) });

    for (auto& svg : sortedFiles (source.getChildFile ("art"), "*.svg"))
        entries.push_back (renderSvg (svg));

    for (auto& typeface : convertTypefaces (source.getChildFile ("typefaces.txt"), fontFolder))
        entries.push_back (std::move (typeface));

    for (auto& notes : sortedFiles (source.getChildFile ("notes"), "*.txt"))
        entries.push_back ({ notes.getFileName(), readFile (notes) });
    return entries;
}

// Writes a temporary sibling and renames it over the output, so that a
// failed run leaves the last good file.
bool writeWhole (const juce::File& output, const std::function<bool (juce::OutputStream&)>& write)
{
    output.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary (output);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! write (out))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

bool writeArchive (const std::vector<Entry>& entries, const juce::File& output)
{
    juce::ZipFile::Builder builder;
    for (auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.data, true), compressionLevelFor (entry.name), entry.name, entryTime);
    return writeWhole (output, [&builder] (juce::OutputStream& out)
                       { return builder.writeToStream (out, nullptr); });
}

void writeIcon (const juce::File& svgFile, const juce::File& output)
{
    int width = 0, height = 0;
    const auto drawable = loadSvg (svgFile, width, height);
    if (drawable == nullptr)
        return;
    const auto icon = ProgramIcon::draw (*drawable);
    if (icon.isEmpty() || ! writeWhole (output, [&icon] (juce::OutputStream& out)
                                        { return out.write (icon.getData(), icon.getSize()); }))
        fail ("cannot write " + output.getFullPathName());
}
} // namespace

int main (int argc, char* argv[])
{
    const bool icon = argc == 4 && juce::String (argv[1]) == "--icon";
    if (argc != 4)
    {
        std::cerr << "usage: tavrin_skin_builder <skin source folder> <font folder> <output archive>\n"
                     "       tavrin_skin_builder --icon <SVG> <output .ico>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI initialiser;
    if (icon)
    {
        writeIcon (juce::File (argv[2]), juce::File (argv[3]));
    }
    else
    {
        const auto entries = collectEntries (juce::File (argv[1]), juce::File (argv[2]));
        if (errors.isEmpty() && ! writeArchive (entries, juce::File (argv[3])))
            fail ("cannot write " + juce::String (argv[3]));
    }

    for (auto& error : errors)
        std::cerr << "tavrin_skin_builder: " << error << "\n";
    return errors.isEmpty() ? 0 : 1;
}
