// The skin manager's property readers for the smaller widget kinds and for
// faders: each reads one `Widget` element into its widget's record, and the
// factories build the widget from the record.

#include "widgets/skin/SkinManager.h"

#include "widgets/FontHeight.h"
#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/ZEBSpinControl.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinValues.h"

namespace
{
// Fader colours are plain AARRGGBB numbers: the skin's colour names do not apply.
juce::Colour readHexColour (const juce::XmlElement& e, const char* attribute)
{
    // getHexValue32 skips characters that are not hex digits, and a missing attribute reads as an
    // empty string, which gives 0, transparent black. The alpha digits have to be written out:
    // "FFFF8000" is an opaque orange, while "FF8000" becomes 0x00FF8000, whose alpha is 0, so it
    // is invisible.
    return juce::Colour ((juce::uint32) e.getStringAttribute (attribute).getHexValue32());
}

/** The first of the attributes the element gives, else the last. */
const char* firstGiven (const juce::XmlElement& e, std::initializer_list<const char*> attributes)
{
    // The order of the list is the order of preference: an element with both "bounds" and "rect"
    // is read by "bounds". Presence decides, not content, so an attribute given as an empty string
    // still wins over a filled one later in the list.
    for (auto* attribute : attributes)
        if (e.hasAttribute (attribute))
            return attribute;
    // With none of them given, the caller reads an absent attribute and so gets its reader's value
    // for a missing one. The list must hold at least one name, since an empty one has no last
    // element to take.
    return *(attributes.end() - 1);
}
} // namespace

// Builds the record from plain values, so a spin control can be described with or without a skin.
// The bounds are not among the parameters: the record keeps its own until the caller sets them, as
// readSpinControlProperties does.
SpinControlSkinProperties makeSpinControlSkinProperties (const SkinManager* skin, int width, int minimum, int maximum, int interval, const juce::String& initialText)
{
    SpinControlSkinProperties record;
    record.width = width;
    record.minimum = minimum;
    record.maximum = maximum;
    record.interval = interval;
    record.initialText = initialText;
    // The presence of a skin decides this, not whether the images below are found: getImage may
    // answer with the skin's fallback image or a null one, and the flag stays true.
    record.hasStepButtons = skin != nullptr;
    if (skin != nullptr)
    {
        // The four names are fixed here rather than read from an element, so the spin controls of
        // one skin share the same button art.
        record.increment = skin->getImage ("plus.png");
        record.incrementDown = skin->getImage ("plus-down.png");
        record.decrement = skin->getImage ("minus.png");
        record.decrementDown = skin->getImage ("minus-down.png");
    }
    // Valid without a skin too: the numbers and the text are enough for a control without step
    // buttons.
    record.valid = true;
    return record;
}

// Fills the image kind of overlay. The panel fields (colour, width and height) keep the record's
// defaults, as they belong to the other kind, which readOverlayProperties fills itself.
OverlaySkinProperties makeOverlaySkinProperties (const SkinManager* skin,
                                                 const juce::String& name,
                                                 const juce::Image& image,
                                                 juce::Point<int> position,
                                                 const juce::String& fontName,
                                                 juce::Colour textColour,
                                                 float fontSize,
                                                 juce::Rectangle<int> textRect,
                                                 int justification)
{
    OverlaySkinProperties record;
    // Marks the kind of overlay, not the success of a lookup: it stays true when the image handed
    // in is null.
    record.hasImage = true;
    record.name = name;
    record.image = image;
    record.position = position;
    // The size travels separately in fontSize. The font set here keeps the height makeFont gave
    // it, so whoever draws the text has to combine the two.
    record.font = skin != nullptr ? skin->makeFont (fontName) : juce::Font();
    record.textColour = textColour;
    record.fontSize = fontSize;
    record.textRect = textRect;
    record.justification = justification;
    record.valid = true;
    return record;
}

MultiLineLabelSkinProperties makeMultiLineLabelSkinProperties (const SkinManager* skin,
                                                               juce::Rectangle<int> bounds,
                                                               const juce::String& name,
                                                               const juce::String& text,
                                                               juce::Colour backgroundColour,
                                                               juce::Colour textColour,
                                                               const juce::String& fontName)
{
    MultiLineLabelSkinProperties record;
    record.bounds = bounds;
    record.name = name;
    record.text = text;
    record.backgroundColour = backgroundColour;
    record.textColour = textColour;
    // Without a name or a skin the record keeps its own font. The name is tested first because
    // makeFont would answer an empty one with the framework's default font and so replace the
    // record's.
    if (fontName.isNotEmpty() && skin != nullptr)
        record.font = skin->makeFont (fontName);
    record.valid = true;
    return record;
}

void SkinManager::readSliderSettings (const juce::XmlElement* element, SliderSkinSettings& settings) const
{
    // The record is left untouched, its valid flag included: one filled by an earlier call stays
    // valid with its old values.
    if (element == nullptr)
        return;

    const auto& e = *element;
    settings.position = getSkinPoint (e);
    // Both control rectangles start at the origin and carry a size alone; where the fader goes is
    // in position.
    settings.controlBounds = { 0, 0, getSkinInt (e, "controlWidth"), getSkinInt (e, "controlHeight") };
    settings.controlBoundsWithoutUnits = { 0, 0, getSkinInt (e, "controlWidthNoUnits"), getSkinInt (e, "controlHeightNoUnits") };
    settings.background = readImage (e, "background");
    settings.backgroundPosition = getSkinPoint (e, "positionBackgroundX", "positionBackgroundY");
    settings.thumb = readImage (e, "knob");
    settings.thumbPosition = getSkinPoint (e, "knobX", "knobY");
    settings.thumbMinPosition = getSkinInt (e, "knobMinPosition");
    settings.thumbMaxPosition = getSkinInt (e, "knobMaxPosition");
    settings.fieldBackground = readImage (e, "fieldBackground");
    settings.fieldPosition = getSkinPoint (e, "fieldPositionX", "fieldPositionY");
    settings.fieldFont = e.getStringAttribute ("fieldFont");
    // The name is kept as written, but the face may be another one: getTypeface falls back to the
    // skin's fallback typeface and then to null.
    settings.fieldTypeface = getTypeface (settings.fieldFont);
    settings.fieldFontColour = readHexColour (e, "fieldFontColor");
    settings.fieldFontSize = (float) getSkinReal (e, "fieldFontSize");
    settings.fieldTextRect = getSkinRectangle (e, "fieldTextRect");
    // Taken as the plain number in the layout, whereas an overlay's "textJustify" goes through
    // getSkinJustification.
    settings.fieldTextJustify = getSkinInt (e, "fieldTextJustify");
    settings.valid = true;
}

OverlaySkinProperties SkinManager::readOverlayProperties (const juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    // An absent "image" and an empty one read the same, and both make a plain coloured panel. Such
    // a record carries no name, font or text rectangle, so the name passed in is dropped. An
    // element that names an image takes the other path even if the skin lacks that image.
    if (e.getStringAttribute ("image").isEmpty())
    {
        OverlaySkinProperties record;
        record.panelColour = getSkinColour (e, "color");
        record.position = getSkinPoint (e);
        record.width = getSkinInt (e, "width");
        record.height = getSkinInt (e, "height");
        record.valid = true;
        return record;
    }

    // The text rectangle comes from four separate attributes as x, y, width and height: 10, 4, 80
    // and 16 cover x from 10 to 90 and y from 4 to 20.
    return makeOverlaySkinProperties (this,
                                      name,
                                      readImage (e, "image"),
                                      getSkinPoint (e),
                                      e.getStringAttribute ("font"),
                                      getSkinColour (e, "fontColor"),
                                      (float) getSkinReal (e, "fontSize"),
                                      { getSkinInt (e, "textPositionX"), getSkinInt (e, "textPositionY"), getSkinInt (e, "textWidth"), getSkinInt (e, "textHeight") },
                                      getSkinJustification (e, "textJustify"));
}

MultiLineLabelSkinProperties SkinManager::readMultiLineLabelProperties (const juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    // The text is left empty because the layout does not supply it here; createMultiLineLabel puts
    // in its caller's text afterwards.
    return makeMultiLineLabelSkinProperties (this,
                                             getSkinPosition (e),
                                             name,
                                             {},
                                             getSkinColour (e, "backgroundColor"),
                                             getSkinColour (e, "fontColor"),
                                             e.getStringAttribute ("font"));
}

SpinControlSkinProperties SkinManager::readSpinControlProperties (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    // "width" is a value of its own, independent of the width inside "bounds", and changing one
    // does not change the other. The initial value is passed on as text, not parsed as a number.
    auto record = makeSpinControlSkinProperties (this, getSkinInt (e, "width"), getSkinInt (e, "minVal"), getSkinInt (e, "maxVal"), getSkinInt (e, "interval"), e.getStringAttribute ("initialValue"));
    record.bounds = getSkinRectangle (e, "bounds");
    return record;
}

ProgressBarSkinProperties SkinManager::readProgressBarProperties (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    ProgressBarSkinProperties record;
    record.bounds = getSkinRectangle (e, "bounds");
    record.foregroundColour = getSkinColour (e, "foregroundColor");
    record.backgroundColour = getSkinColour (e, "backgroundColor");
    // Testing for presence keeps two cases apart: without the attribute the record's default text
    // stays, while an empty one replaces it with no text.
    if (e.hasAttribute ("text"))
        record.text = e.getStringAttribute ("text");
    record.valid = true;
    return record;
}

ListSkinProperties SkinManager::readListProperties (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    ListSkinProperties record;
    record.bounds = getSkinRectangle (e, "bounds");
    // A rectangle counts as empty as soon as its width or height is zero or less, so "bounds" with
    // a width of 0 and a height of 200 also gives way to "viewportRect".
    if (record.bounds.isEmpty())
        record.bounds = getSkinRectangle (e, "viewportRect");
    // An absent attribute stays distinct from a zero: a "cellWidth" of 0 gives an optional holding
    // 0, no attribute an empty optional. Reading the number directly would lose that difference.
    const auto intIfGiven = [&e] (const char* attribute) -> std::optional<int>
    {
        if (! e.hasAttribute (attribute))
            return {};
        return getSkinInt (e, attribute);
    };
    const auto sizeIfGiven = [&e] (const char* attribute) -> std::optional<float>
    {
        if (! e.hasAttribute (attribute))
            return {};
        return (float) getSkinReal (e, attribute);
    };
    record.cellWidth = intIfGiven ("cellWidth");
    record.cellHeight = intIfGiven ("cellHeight");
    record.columnWidthSpacer = intIfGiven ("columnWidthSpacer");
    record.numbersFontSize = sizeIfGiven ("numbersFontSize");
    record.namesFontSize = sizeIfGiven ("namesFontSize");

    // Fonts are tested by name, not by presence, so an empty attribute counts as not given. A name
    // the skin does not know still gives a font, the framework's default, because makeFont answers
    // it that way.
    const auto fontIfGiven = [this, &e] (const char* attribute) -> std::optional<juce::Font>
    {
        const auto name = e.getStringAttribute (attribute);
        if (name.isEmpty())
            return {};
        return makeFont (name);
    };
    record.numberFont = fontIfGiven ("fontNumber");
    // The position in this list tells the faces apart: the plain name font, then bold, italic and
    // bold italic. Reordering them would swap the styles without any error.
    record.nameFonts = { fontIfGiven ("fontPresetName"), fontIfGiven ("fontBold"), fontIfGiven ("fontItalic"), fontIfGiven ("fontItalicBold") };

    record.mouseOverColour = getSkinColourIfGiven (e, "mouseOverColor");
    record.selectionColour = getSkinColourIfGiven (e, "selectionColor");
    record.overlapColour = getSkinColourIfGiven (e, "overlappingColor");
    record.numbersColour = getSkinColourIfGiven (e, "numbersColor");
    record.namesColour = getSkinColourIfGiven (e, "namesColor");
    record.backgroundColour = getSkinColourIfGiven (e, "backgroundColor");
    record.icon = readImage (e, "imageLike");
    record.valid = true;
    return record;
}

ToggleSkinProperties SkinManager::readToggleProperties (const juce::XmlElement& e) const
{
    ToggleSkinProperties record;
    record.name = e.getStringAttribute ("name");
    record.text = e.getStringAttribute ("text");
    record.tooltip = e.getStringAttribute ("toolTip");
    // Windows laid out earlier place their boxes by "toggleRect" or "rect"
    // and spell the outline colour the British way or as its colour id.
    record.bounds = getSkinRectangle (e, firstGiven (e, { "bounds", "toggleRect", "rect" }));
    // The names are tried from left to right, so an element that has just "focusedOutlineColour"
    // fails the first test and is read by the second.
    record.focusedOutlineColour = getSkinColour (e, firstGiven (e, { "focusedOutlineColor", "focusedOutlineColour", "focusedOutlineColourId" }));
    record.buttonColour = getSkinColour (e, "buttonColor");
    record.textColour = getSkinColourIfGiven (e, "textColor");
    record.valid = true;
    return record;
}

TextBoxSkinProperties SkinManager::readTextBoxProperties (const juce::XmlElement& e) const
{
    TextBoxSkinProperties record;
    record.name = e.getStringAttribute ("name");
    record.bounds = getSkinRectangle (e, "bounds");
    record.backgroundColour = getSkinColourIfGiven (e, "backgroundColor");
    record.textColour = getSkinColourIfGiven (e, "textColor");
    record.outlineColour = getSkinColourIfGiven (e, "outlineColor");
    record.valid = true;
    return record;
}

BubbleSkinProperties SkinManager::readBubbleProperties (const juce::XmlElement& e) const
{
    BubbleSkinProperties record;
    // The record's own height stands in for a missing "fontSize", and the result is clamped before
    // it becomes a font. The three font steps build on each other: height, then typeface, then
    // bold.
    record.font = juce::Font (clampFontHeight ((float) getSkinReal (e, "fontSize", record.font.getHeight())));
    // A font made from a typeface starts at the framework's default height, so the height set
    // above is carried over. Without a typeface the font from the step above stays.
    if (auto typeface = readTypeface (e, "font"))
        record.font = juce::Font (typeface).withHeight (record.font.getHeight());
    // Bold comes last because the step above replaces the whole font and would discard a style set
    // before it.
    if (getSkinInt (e, "fontBold") != 0)
        record.font = record.font.boldened();
    // The record's defaults are passed as fallbacks here and below, so an element overrides just
    // the attributes it names.
    record.textColour = getSkinColour (e, "fontColor", record.textColour);
    record.backgroundColour = getSkinColour (e, "backgroundColor", record.backgroundColour);
    record.popTimeMs = getSkinInt (e, "bubblePopTime", record.popTimeMs);
    return record;
}

ViewportSkinProperties SkinManager::readViewportProperties (const juce::XmlElement& e) const
{
    ViewportSkinProperties record;
    record.position = getSkinPoint (e);
    record.height = getSkinInt (e, "height");
    record.scrollBarPadding = getSkinInt (e, "scrollBarPadding");
    record.scrollBarThickness = getSkinInt (e, "scrollBarThickness");
    record.scrollBarBackground = getSkinColour (e, "scrollBarBackgroundColor");
    record.scrollBarThumb = getSkinColour (e, "scrollBarThumbColor");
    record.scrollBarTrack = getSkinColour (e, "scrollBarTrackColor");
    record.valid = true;
    return record;
}

std::unique_ptr<ZEBMultiLineLabelComponent> SkinManager::createMultiLineLabel (const juce::XmlElement* element, const juce::String& name, const juce::String& text) const
{
    // Checked here although the reader accepts null: the reader would return an invalid record,
    // and a label would be built from it. The other factories below check for the same reason.
    if (element == nullptr)
        return {};
    auto record = readMultiLineLabelProperties (element, name);
    // Set after reading, since the reader leaves the text empty.
    record.text = text;
    return std::make_unique<ZEBMultiLineLabelComponent> (record);
}

std::unique_ptr<ZEBSpinControl> SkinManager::createSpinControl (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};
    const auto record = readSpinControlProperties (element);
    auto control = std::make_unique<ZEBSpinControl> (record);
    // The component is placed by the element's "bounds"; the record's width does not take part in
    // this.
    control->setBounds (record.bounds);
    return control;
}

std::unique_ptr<ZEBProgressBar> SkinManager::createProgressBar (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};
    auto bar = std::make_unique<ZEBProgressBar>();
    bar->applySkinProperties (readProgressBarProperties (element));
    return bar;
}

std::unique_ptr<ZebScrollableListCtrl> SkinManager::createScrollableList (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};
    const auto record = readListProperties (element);
    // The list is created at the bounds already resolved by the reader, which may come from
    // "viewportRect"; the cell sizes, fonts and colours follow with the whole record.
    auto list = std::make_unique<ZebScrollableListCtrl> (record.bounds.getX(), record.bounds.getY(), record.bounds.getWidth(), record.bounds.getHeight());
    list->applySkinProperties (record);
    return list;
}

std::unique_ptr<ZEBOverlay> SkinManager::createOverlay (const juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return {};
    // One widget class serves both kinds of overlay: the record tells it whether to show an image
    // or a coloured panel.
    return std::make_unique<ZEBOverlay> (readOverlayProperties (element, name));
}
