#include "widgets/skin/SkinArchive.h"

#include "base/ThreadCheck.h"

#include "widgets/skin/CarriedFaces.h"
#include "widgets/skin/SkinImages.h"
#include "widgets/skin/SkinTypefaces.h"

#include <vector>

namespace
{
const char* const notValidSkin = "Not a valid Skin file";

// An archive from disk may declare any size for an entry, and inflate to more
// than it declares: no entry is read past this, far more than any of the
// skin's images or typefaces takes.
constexpr juce::int64 maxEntryBytes = 64 << 20;

// Whether a name the layout gives is a file of the layout's own folder: no
// path of either system's form, and not the folder itself or its parent.
bool isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\") && name != "." && name != "..";
}

bool hasExtension (const juce::String& name, const char* extension)
{
    return name.endsWithIgnoreCase (extension);
}

// Each typeface is known to the framework by a family name of its own, so
// that faces sharing a family inside the archive keep their own glyphs.
juce::String typefaceFamilyFor (const juce::String& entryName)
{
    return "Skin " + entryName;
}

// Whether an entry is art or a typeface; the layout and any other entry are
// not read as resources.
bool isResourceName (const juce::String& name)
{
    return SkinImages::isImageName (name) || hasExtension (name, ".svg") || hasExtension (name, ".stf") || hasExtension (name, ".ttf");
}

// The entry's bytes, read no further than the limit; false when it declares
// more or inflates to more.
bool readEntry (juce::ZipFile& archive, int index, juce::MemoryBlock& data)
{
    if (archive.getEntry (index)->uncompressedSize > maxEntryBytes)
        return false;
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (index));
    if (stream == nullptr)
        return false;

    // The reader sets aside the size the entry declares; what inflates beyond
    // it is cut at the limit and refused.
    stream->readIntoMemoryBlock (data, maxEntryBytes + 1);
    return (juce::int64) data.getSize() <= maxEntryBytes;
}
} // namespace

SkinArchive::SkinArchive() = default;

SkinArchive::~SkinArchive()
{
    // The cache keeps an image for a while after its last user lets go; drop
    // ours now so that a later skin does not find them under its names.
    images.clear();
    juce::ImageCache::releaseUnusedImages();
}

bool SkinArchive::checkLayout (juce::Result& result, std::unique_ptr<juce::XmlElement> layout)
{
    skinRoot = std::move (layout);

    if (skinRoot == nullptr || ! skinRoot->getTagName().equalsIgnoreCase ("SKIN"))
    {
        skinRoot.reset();
        result = juce::Result::fail (notValidSkin);
        return false;
    }

    archiveName = skinRoot->getStringAttribute ("skin");
    fileVersion = skinRoot->getStringAttribute ("skinEngineVersion").getDoubleValue();

    if (fileVersion != engineVersion)
    {
        skinRoot.reset();
        result = juce::Result::fail ("Wrong Skin Engine Version; " + juce::String (fileVersion)
                                     + " != " + juce::String (engineVersion));
        return false;
    }

    if (archiveName.isEmpty())
    {
        skinRoot.reset();
        result = juce::Result::fail (notValidSkin);
        return false;
    }
    return true;
}

void SkinArchive::loadFromMemory (juce::Result& result, const juce::String& layoutText, double expectedEngineVersion)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    result = juce::Result::ok();
    engineVersion = expectedEngineVersion;
    checkLayout (result, juce::parseXML (layoutText));
    loaded = result.wasOk();
}

std::unique_ptr<juce::XmlElement> SkinArchive::parseLayout (juce::ZipFile& archive)
{
    auto* layoutEntry = archive.getEntry ("_layout.xml");
    std::unique_ptr<juce::InputStream> layout (layoutEntry != nullptr ? archive.createStreamForEntry (*layoutEntry) : nullptr);
    return layout != nullptr ? juce::parseXML (layout->readEntireStreamAsString()) : nullptr;
}

juce::Result SkinArchive::loadArchive (juce::ZipFile& archive, double expectedEngineVersion)
{
    return loadArchive (archive, parseLayout (archive), expectedEngineVersion);
}

juce::Result SkinArchive::loadArchive (juce::ZipFile& archive, std::unique_ptr<juce::XmlElement> parsedLayout, double expectedEngineVersion)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    auto result = juce::Result::ok();
    engineVersion = expectedEngineVersion;
    loaded = checkLayout (result, std::move (parsedLayout));
    if (loaded)
        loadResources (result, archive);
    return result;
}

void SkinArchive::loadResources (juce::Result& result, juce::ZipFile& archive)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    result = juce::Result::ok();
    if (archive.getNumEntries() == 0)
    {
        result = juce::Result::fail (notValidSkin);
        return;
    }

    std::vector<bool> undecodable ((size_t) archive.getNumEntries(), false);
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        juce::MemoryBlock data;
        if (isResourceName (name) && (! readEntry (archive, i, data) || ! loadEntry (name, data)))
            undecodable[(size_t) i] = true;
    }

    juce::StringArray undecodableNames;
    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (undecodable[(size_t) i])
            undecodableNames.add (archive.getEntry (i)->filename);
    if (! undecodableNames.isEmpty())
        result = juce::Result::fail ("Skin entries that could not be read: " + undecodableNames.joinIntoString (", "));
}

bool SkinArchive::loadEntry (const juce::String& name, juce::MemoryBlock& data)
{
    if (SkinImages::isImageName (name))
    {
        auto image = SkinImages::open (name, std::move (data));
        if (image.isNull())
            return false;
        images.add (image);
        juce::ImageCache::addImageToCache (image, getImageKey (name));
        return true;
    }

    if (hasExtension (name, ".svg"))
    {
        // Read as the layout is: UTF-8, UTF-16 after its mark, or else an
        // eight-bit code, never bytes taken for UTF-8 that are not.
        juce::XmlDocument document (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
        auto svg = document.getDocumentElement();
        auto drawable = svg != nullptr && document.getLastParseError().isEmpty() ? juce::Drawable::createFromSVG (*svg) : nullptr;
        if (drawable == nullptr)
            return false;
        drawableNames.add (name);
        drawables.add (std::move (drawable));
        return true;
    }

    if (hasExtension (name, ".stf"))
    {
        auto typeface = SkinTypefaces::readSerialised (data, typefaceFamilyFor (name));
        if (typeface == nullptr)
            return false;
        typefaceNames.add (name);
        typefaces.add (typeface);
        return true;
    }

    // A TrueType entry, the one other kind isResourceName lets through.
    const auto baseName = name.dropLastCharacters (4);
    auto typeface = SkinTypefaces::convertTrueType (data, typefaceFamilyFor (baseName + ".stf"));
    if (typeface == nullptr)
        return false;
    typefaceNames.add (baseName + ".stf");
    typefaces.add (typeface);
    return true;
}

juce::Result SkinArchive::loadLayoutFile (const juce::File& file, const FileReader& read)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    auto result = juce::Result::ok();
    loaded = false;
    // A layout the reader refuses is read as no text at all.
    juce::MemoryBlock layoutBytes;
    read (file, maxLayoutBytes, layoutBytes);
    if (! checkLayout (result, juce::parseXML (juce::String::createStringFromData (layoutBytes.getData(), (int) layoutBytes.getSize()))))
        return result;

    // An archive refused by the reader, or named outside the layout's folder,
    // reads as one without entries.
    juce::MemoryBlock archiveBytes;
    if (isPlainFileName (archiveName))
    {
        const auto fullPath = file.getFullPathName();
        const auto folder = fullPath.substring (0, fullPath.lastIndexOfChar (juce::File::getSeparatorChar()) + 1);
        read (juce::File (folder + archiveName), maxArchiveBytes, archiveBytes);
    }

    juce::MemoryInputStream archiveStream (archiveBytes, false);
    juce::ZipFile archive (archiveStream);
    loadResources (result, archive);

    // Entries that did not decode are reported, but the skin itself is usable
    // as long as its archive had entries.
    loaded = archive.getNumEntries() > 0;
    return result;
}

juce::XmlElement* SkinArchive::getSection (const juce::String& name) const
{
    if (skinRoot == nullptr)
        return nullptr;
    for (auto* section : skinRoot->getChildIterator())
        if (section->getTagName().equalsIgnoreCase (name))
            return section;
    return nullptr;
}

juce::int64 SkinArchive::getImageKey (const juce::String& entryName)
{
    return entryName.hashCode64();
}

juce::Image SkinArchive::getImage (juce::int64 key) const
{
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull())
        image = juce::ImageCache::getFromHashCode (getImageKey (missingImageName));
    return image;
}

juce::Image SkinArchive::getImage (const juce::String& entryName) const
{
    return getImage (getImageKey (entryName));
}

juce::Drawable* SkinArchive::getDrawable (const juce::String& name) const
{
    const auto index = drawableNames.indexOf (name, false);
    return index >= 0 ? drawables[index] : nullptr;
}

juce::Typeface::Ptr SkinArchive::findTypeface (const juce::String& name) const
{
    const auto index = typefaceNames.indexOf (name, false);
    return index >= 0 ? juce::Typeface::Ptr (typefaces[index].get()) : nullptr;
}

juce::Typeface::Ptr SkinArchive::styledTypefaceFor (const juce::Font& font) const
{
    if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName())
        return findTypeface ("_BGM.stf");
    if (! font.isBold() && ! font.isItalic())
        return nullptr;
    // A skin face made bold takes the bold face of its name ("_lug.stf",
    // the condensed face, takes "_lugb.stf").
    if (font.isBold() && ! font.isItalic())
        for (int i = 0; i < typefaces.size(); ++i)
            if (typefaces[i]->getName() == font.getTypefaceName())
                if (auto bold = findTypeface (typefaceNames[i].replace (".stf", "b.stf")))
                    return bold;
    return findTypeface (font.isBold() ? (font.isItalic() ? "_ssbi.stf" : "_sb.stf") : "_si.stf");
}

juce::Typeface::Ptr SkinArchive::typefaceForFont (const juce::Font& font) const
{
    if (auto typeface = styledTypefaceFor (font))
        return typeface;
    if (auto typeface = CarriedFaces::find (CarriedFaces::textFaceName))
        return typeface;
    // Without letters, this face asks nothing of the system either: a
    // character it lacks is looked for in the fallback face, which is itself.
    return noCarriedFace;
}

juce::Typeface::Ptr SkinArchive::getTypeface (const juce::String& name) const
{
    if (auto typeface = findTypeface (name))
        return typeface;
    return findTypeface (missingTypefaceName);
}

const juce::XmlElement* SkinArchive::findWidget (const juce::String& sectionName, const juce::String& widgetName) const
{
    auto* section = getSection (sectionName);
    auto* widget = section != nullptr ? section->getChildByAttribute ("name", widgetName) : nullptr;
    if (widget != nullptr && widget->hasTagName ("Widget"))
        return widget;

    const auto missing = sectionName + "/" + widgetName;
    if (missingElements.addIfNotAlreadyThere (missing))
        juce::Logger::writeToLog ("Skin element missing: " + missing);
    return nullptr;
}
