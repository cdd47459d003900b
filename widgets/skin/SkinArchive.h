#pragma once

#include "widgets/skin/ImageDecodeAhead.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A skin as loaded: its parsed layout and the resources of its archive,
    images (kept in the framework's image cache under the 64-bit hash of their
    entry names, decoded when first drawn), drawables from SVG entries and
    serialised typefaces. Loading never writes anything. The readers and
    factories that turn its elements into records and widgets are
    SkinManager's.

    Message thread only. */
class SkinArchive
{
public:
    SkinArchive();
    ~SkinArchive();

    /** Parses a layout and checks its root and engine version. */
    void loadFromMemory (juce::Result& result, const juce::String& layoutText, double expectedEngineVersion);

    /** Loads a whole skin from an opened archive: its layout entry
        "_layout.xml" for the engine version, then its resources. The program,
        the tests and the benchmark all load a skin this way; the result is the
        first failure, if any. */
    juce::Result loadArchive (juce::ZipFile& archive, double expectedEngineVersion);

    /** The same with the archive's layout parsed already (parseLayout): a
        null layout is not a valid skin. */
    juce::Result loadArchive (juce::ZipFile& archive, std::unique_ptr<juce::XmlElement> parsedLayout, double expectedEngineVersion);

    /** The archive's layout entry "_layout.xml", parsed; null when there is
        none or it does not parse. Reads nothing but the archive and keeps
        nothing, so it may run on any thread. */
    static std::unique_ptr<juce::XmlElement> parseLayout (juce::ZipFile& archive);

    /** Registers every image, drawable and typeface of an opened archive. Every
        entry that reads is kept; entries that are named as art but are refused
        or do not read are named in a failed result, while the rest of the skin
        stays usable. Only entries named as images are read as images, and an
        image is read here only as far as its header: its pixels are decoded
        when it is first drawn (see SkinImages::open), and a serialised
        typeface only as far as its header, its glyphs read when a text first
        needs one (see SkinTypefaces::readSerialised), so a start decodes only
        the art it shows and reads only the faces it draws. */
    void loadResources (juce::Result& result, juce::ZipFile& archive);

    /** Reads a whole file from disk into out: true only for a regular file
        of at most maxBytes, false with out empty for anything else (no such
        file, a folder, a FIFO or a device, a longer file). The layers above,
        which may read a user's files, hand in theirs (the platform's
        readRegularFile). */
    using FileReader = std::function<bool (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)>;

    /** The most a skin on disk may take, far above what the built-in skin
        takes (a layout of about 120 kB, an archive of 2.8 MB). */
    static constexpr size_t maxLayoutBytes = 4 << 20;
    static constexpr size_t maxArchiveBytes = 64 << 20;

    /** Loads a skin from a layout file on disk with the archive it names
        beside it, for the engine version loadFromMemory last stored; both are
        read through read. The archive's name is a plain file name in the
        layout's folder: a name that leads anywhere else is not a valid skin. */
    juce::Result loadLayoutFile (const juce::File& file, const FileReader& read);

    juce::XmlElement* getSkinRoot() const { return skinRoot.get(); }
    bool isLoaded() const { return loaded; }

    /** The first child of the root whose tag is the section's name, compared
        without regard to case; null when there is none. */
    juce::XmlElement* getSection (const juce::String& name) const;

    /** The `Widget` element of that name in the named section, for a window
        that expects it. A section or element the skin lacks gives null and is
        reported once by its name ("Section/widget"), however often it is
        asked for: in getMissingElements and in the log. */
    const juce::XmlElement* findWidget (const juce::String& sectionName, const juce::String& widgetName) const;
    const juce::StringArray& getMissingElements() const noexcept { return missingElements; }

    /** The image under the hash of an entry name, else the skin's fallback image,
        else a null image. */
    juce::Image getImage (juce::int64 key) const;
    juce::Image getImage (const juce::String& entryName) const;

    juce::Drawable* getDrawable (const juce::String& name) const;
    juce::Typeface::Ptr findTypeface (const juce::String& name) const;

    /** The typeface of an entry name, else the skin's fallback typeface, else null. */
    juce::Typeface::Ptr getTypeface (const juce::String& name) const;

    /** The face a font is drawn in, whatever face it names, and never one of
        the machine's: a bold, italic or monospaced font takes the skin's face
        of that style (a skin face made bold, the skin's bold face of its own
        width), any other the carried text face (CarriedFaces::textFaceName).
        With no face carried at all, a face without letters. For a look's
        getTypefaceForFont. */
    juce::Typeface::Ptr typefaceForFont (const juce::Font& font) const;

    static juce::int64 getImageKey (const juce::String& entryName);

    /** Starts decoding an image's pixels on the skin's worker thread: for the
        large art a window shows as soon as it opens, so that its first paint
        does not decode it. Asking changes nothing the skin shows. */
    void decodeAhead (const juce::Image& image) const { aheadOfFirstPaint.add (image); }

    static constexpr const char* missingImageName = "missing_image_release.png";
    static constexpr const char* missingTypefaceName = "_missing_font.stf";

private:
    bool checkLayout (juce::Result& result, std::unique_ptr<juce::XmlElement> layout);
    juce::Typeface::Ptr styledTypefaceFor (const juce::Font& font) const;
    bool loadEntry (const juce::String& name, juce::MemoryBlock& data);

    std::unique_ptr<juce::XmlElement> skinRoot;
    juce::String archiveName;
    double engineVersion = 0.0;
    double fileVersion = 0.0;
    bool loaded = false;
    juce::StringArray drawableNames;
    juce::OwnedArray<juce::Drawable> drawables;
    juce::Array<juce::Image> images;
    juce::StringArray typefaceNames;
    juce::ReferenceCountedArray<juce::CustomTypeface> typefaces;
    juce::Typeface::Ptr noCarriedFace { new juce::CustomTypeface() };
    mutable juce::StringArray missingElements;
    mutable ImageDecodeAhead aheadOfFirstPaint;

    JUCE_DECLARE_NON_COPYABLE (SkinArchive)
};
