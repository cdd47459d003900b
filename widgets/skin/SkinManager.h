#pragma once

#include "widgets/skin/ImageDecodeAhead.h"
#include "widgets/skin/KnobSkinSettings.h"
#include "widgets/skin/PanelSkinRecords.h"
#include "widgets/skin/SliderSkinSettings.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class VortanReadout;
class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBLedComponent;
class ZEBMultiLineLabelComponent;
class ZEBOverlay;
class ZEBPaintedButton;
class ZEBProgressBar;
class ZEBSpinControl;
class ZEBToggleButton;
class ZebScrollableListCtrl;

/** Owns the parsed skin layout and the resources of the skin archive: images
    (kept in the framework's image cache under the 64-bit hash of their entry
    names, decoded when first drawn), drawables from SVG entries and serialised typefaces. Every window
    reads its own section of the layout and fetches its art from here.

    A skin can also be opened from a layout file on disk with its archive
    beside it; loading never writes anything, and saving always fails.
    Message thread only. */
class SkinManager : public juce::FileBasedDocument
{
public:
    SkinManager();
    ~SkinManager() override;

    /** Parses a layout and checks its root and engine version. */
    void loadFromMemory (juce::Result& result, const juce::String& layoutText, double expectedEngineVersion);

    /** Loads a whole skin from an opened archive: its layout entry
        "_layout.xml" for the engine version, then its resources. The program,
        the tests and the benchmark all load a skin this way; the result is the
        first failure, if any. */
    juce::Result loadArchive (juce::ZipFile& archive, double expectedEngineVersion);

    /** Registers every image, drawable and typeface of an opened archive. Every
        entry that reads is kept; entries that are named as art but are refused
        or do not read are named in a failed result, while the rest of the skin
        stays usable. Only entries named as images are read as images, and an
        image is read here only as far as its header: its pixels are decoded
        when it is first drawn (see SkinImages::open), so a start decodes only
        the art it shows. */
    void loadResources (juce::Result& result, juce::ZipFile& archive);

    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override { return {}; }
    void setLastDocumentOpened (const juce::File&) override {}

    juce::XmlElement* getSkinRoot() const { return skinRoot.get(); }
    bool isLoaded() const { return loaded; }

    /** The first child of the root whose tag is the section's name, compared
        without regard to case; null when there is none. */
    juce::XmlElement* getSection (const juce::String& name) const;

    /** The image under the hash of an entry name, else the skin's fallback image,
        else a null image. */
    juce::Image getImage (juce::int64 key) const;
    juce::Image getImage (const juce::String& entryName) const;

    juce::Drawable* getDrawable (const juce::String& name) const;
    juce::Typeface::Ptr findTypeface (const juce::String& name) const;

    /** The typeface of an entry name, else the skin's fallback typeface, else null. */
    juce::Typeface::Ptr getTypeface (const juce::String& name) const;

    static juce::int64 getImageKey (const juce::String& entryName);

    /** The `Widget` element of that name in the named section, for a window
        that expects it. A section or element the skin lacks gives null and is
        reported once by its name ("Section/widget"), however often it is
        asked for: in getMissingElements and in the log. */
    const juce::XmlElement* findWidget (const juce::String& sectionName, const juce::String& widgetName) const;
    const juce::StringArray& getMissingElements() const noexcept { return missingElements; }

    /** Widget readers: each builds one widget from a `Widget` element of the
        layout, new and owned by the caller, not yet added to a parent and not
        yet visible; null for a null element. */
    std::unique_ptr<ZEBLabelComponent> createLabel (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<VortanReadout> createReadout (const juce::XmlElement* element, const juce::String& name, juce::ChangeListener* listener) const;
    std::unique_ptr<ZEBLedComponent> createLed (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<ZEBOverlay> createOverlay (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<ZEBDrawableButton> createDrawableButton (const juce::XmlElement* element, const juce::String& name, juce::Button::Listener* listener) const;
    std::unique_ptr<ZEBPaintedButton> createPaintedButton (const juce::XmlElement* element, bool wantsKeyboardFocus) const;
    std::unique_ptr<ZEBToggleButton> createToggleButton (const juce::XmlElement* element) const;
    std::unique_ptr<ZEBToggleButton> createLabelledToggleButton (const juce::XmlElement* element) const;

    std::unique_ptr<ZEBMultiLineLabelComponent> createMultiLineLabel (const juce::XmlElement* element, const juce::String& name, const juce::String& text) const;
    std::unique_ptr<ZEBSpinControl> createSpinControl (const juce::XmlElement* element) const;
    std::unique_ptr<ZEBProgressBar> createProgressBar (const juce::XmlElement* element) const;
    std::unique_ptr<ZebScrollableListCtrl> createScrollableList (const juce::XmlElement* element) const;

    /** Fills the record from a knob element and marks it valid; images and
        justifications the element does not name keep the record's values.
        Knobs are then built from the record by makeSkinnedKnob. */
    void readKnobSettings (const juce::XmlElement* element, KnobSkinSettings& settings) const;

    /** Fills the record from a fader element and marks it valid; faders are
        then built from it by makeSkinnedSlider. */
    void readSliderSettings (const juce::XmlElement* element, SliderSkinSettings& settings) const;

    /** Property readers: each reads one element into its widget's record;
        a null element gives a record that is not valid. */
    OverlaySkinProperties readOverlayProperties (const juce::XmlElement* element, const juce::String& name) const;
    MultiLineLabelSkinProperties readMultiLineLabelProperties (const juce::XmlElement* element, const juce::String& name) const;
    SpinControlSkinProperties readSpinControlProperties (const juce::XmlElement* element) const;
    ProgressBarSkinProperties readProgressBarProperties (const juce::XmlElement* element) const;
    ListSkinProperties readListProperties (const juce::XmlElement* element) const;
    ToggleSkinProperties readToggleProperties (const juce::XmlElement& element) const;
    TextBoxSkinProperties readTextBoxProperties (const juce::XmlElement& element) const;
    BubbleSkinProperties readBubbleProperties (const juce::XmlElement& element) const;
    ViewportSkinProperties readViewportProperties (const juce::XmlElement& element) const;

    /** Panel readers (PanelSkinRecords.h): each reads one element, a section
        or a `Widget`, into its record. */
    PanelBoxSkinProperties readPanelBox (const juce::XmlElement& element) const;
    PlotSkinProperties readPlotProperties (const juce::XmlElement& element) const;
    EditableNameSkinProperties readEditableNameProperties (const juce::XmlElement& element) const;
    PlainLabelSkinProperties readPlainLabelProperties (const juce::XmlElement& element) const;
    MetaRowSkinProperties readMetaRowProperties (const juce::XmlElement& element) const;

    /** The image an attribute names; a null image for an empty name. */
    juce::Image readImage (const juce::XmlElement& element, const char* attribute) const;

    /** Starts decoding an image's pixels on the skin's worker thread: for the
        large art a window shows as soon as it opens, so that its first paint
        does not decode it. */
    void decodeAhead (const juce::Image& image) { aheadOfFirstPaint.add (image); }

    /** The typeface an attribute names, as getTypeface gives it. */
    juce::Typeface::Ptr readTypeface (const juce::XmlElement& element, const char* attribute) const;

    /** The font of the typeface an attribute names, as makeFont gives it. */
    juce::Font readFont (const juce::XmlElement& element, const char* attribute) const;

    /** A font of the named typeface, or the framework's default font when the
        name is empty or unknown. */
    juce::Font makeFont (const juce::String& typefaceName) const;

    static constexpr const char* missingImageName = "missing_image_release.png";
    static constexpr const char* missingTypefaceName = "_missing_font.stf";

private:
    bool checkLayout (juce::Result& result, const juce::String& layoutText);
    bool loadEntry (juce::ZipFile& archive, int index);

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
    mutable juce::StringArray missingElements;
    ImageDecodeAhead aheadOfFirstPaint;

    JUCE_DECLARE_NON_COPYABLE (SkinManager)
};
