// Reads a label's skin element into its record.

#include "widgets/skin/LabelSkinProperties.h"

#include "widgets/FontHeight.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinValues.h"

namespace
{
// The three words match in any case, so "UP" and "up" both give groupLinesUp; other text, such as
// "2", is read as a number.
int readGroupLinesStyle (const juce::String& text)
{
    if (text.equalsIgnoreCase ("none"))
        return ZEBLabelComponent::groupLinesNone;
    if (text.equalsIgnoreCase ("up"))
        return ZEBLabelComponent::groupLinesUp;
    if (text.equalsIgnoreCase ("down"))
        return ZEBLabelComponent::groupLinesDown;
    return parseSkinInt (text);
}
} // namespace

// The order of the reads matters: a general colour fills several fields first, and the attributes
// of single states then replace their own.
LabelSkinProperties readLabelSkinProperties (const SkinManager* skinManager, const juce::XmlElement* element)
{
    LabelSkinProperties record;

    if (skinManager == nullptr || element == nullptr)
        return record;

    const auto& e = *element;
    const auto has = [&e] (const char* attribute)
    { return e.hasAttribute (attribute); };

    record.bounds = getSkinPosition (e);
    record.text = e.getStringAttribute ("text");
    record.tooltip = e.getStringAttribute ("tooltip");

    const auto fontName = e.getStringAttribute ("font");
    // Assigning the typeface replaces the whole font, so this comes before the height is set. A
    // null typeface leaves the record's default font.
    if (fontName.isNotEmpty())
        if (auto typeface = skinManager->getTypeface (fontName))
            record.font = juce::Font (typeface);

    if (has ("fontSize"))
    {
        // The record keeps the size as the skin gives it; only the font takes the clamped height.
        record.fontSize = (float) getSkinReal (e, "fontSize");
        record.font.setHeight (clampFontHeight (record.fontSize));
    }

    const auto setTextColours = [&record] (juce::Colour colour)
    {
        record.hasFontColour = true;
        record.fontColour = record.normalText = record.selectedText = record.mouseOverText = colour;
    };

    if (has ("fontColor"))
        setTextColours (getSkinColour (e, "fontColor"));

    record.justification = getSkinJustification (e, "textJustify");
    record.minHorzScale = getSkinReal (e, "minHorzScale", 0.7);

    // The colour alone turns the group lines on. Width and style are read either way, but do not
    // set the flag.
    if (has ("groupLinesColor"))
    {
        record.groupLines = true;
        record.groupLinesColour = getSkinColour (e, "groupLinesColor");
    }
    record.groupLinesWidth = (float) getSkinReal (e, "groupLinesWidth");
    record.groupLinesStyle = has ("groupLinesStyle") ? readGroupLinesStyle (e.getStringAttribute ("groupLinesStyle")) : 0;

    record.maxLineCount = getSkinInt (e, "maxLineCount", -1);
    record.borderSize = getSkinInt (e, "borderSize", -1);

    // Replaces what fontColor set, for all the states: with a red fontColor and a blue
    // normalTextColor, all four text colours are blue. It must therefore come before the selected
    // and mouse-over colours, which each change one field.
    if (has ("normalTextColor"))
    {
        setTextColours (getSkinColour (e, "normalTextColor"));
        record.stateColours = true;
    }
    if (has ("selectedTextColor"))
    {
        record.selectedText = getSkinColour (e, "selectedTextColor");
        record.stateColours = true;
    }
    if (has ("mouseOverTextColor"))
    {
        record.mouseOverText = getSkinColour (e, "mouseOverTextColor");
        record.stateColours = true;
    }

    // Unlike the state backgrounds below, this one has its own flag and leaves stateColours alone.
    if (has ("backgroundColor"))
    {
        record.hasBackgroundColour = true;
        record.backgroundColour = getSkinColour (e, "backgroundColor");
    }

    // Stands for all three states until the next two blocks replace their own. An element with
    // only selectedBgColor still sets stateColours, and its other two backgrounds keep the default
    // colour.
    if (has ("normalBgColor"))
    {
        record.normalBackground = record.selectedBackground = record.mouseOverBackground = getSkinColour (e, "normalBgColor");
        record.stateColours = true;
    }
    if (has ("selectedBgColor"))
    {
        record.selectedBackground = getSkinColour (e, "selectedBgColor");
        record.stateColours = true;
    }
    if (has ("mouseOverBgColor"))
    {
        record.mouseOverBackground = getSkinColour (e, "mouseOverBgColor");
        record.stateColours = true;
    }

    record.useAlpha = getSkinBool (e, "useAlpha");
    // Read whether or not useAlpha is set; left out, it is 1, as are the two other alphas below.
    record.alpha = (float) getSkinReal (e, "alpha", 1.0);
    record.useCharMask = getSkinBool (e, "useCharMask");
    record.charMaskIndex = getSkinInt (e, "charMaskIndex");
    record.charMaskAlpha = (float) getSkinReal (e, "charMaskAlpha", 1.0);
    record.emptyText = e.getStringAttribute ("emptyText");
    record.emptyTextAlpha = (float) getSkinReal (e, "emptyTextAlpha", 1.0);

    if (has ("backgroundSvg"))
        record.backgroundDrawable = skinManager->getDrawable (e.getStringAttribute ("backgroundSvg"));
    if (has ("backgroundSvgPlacement"))
        record.backgroundPlacement = getSkinRectangle (e, "backgroundSvgPlacement");
    if (has ("backgroundImage"))
        record.backgroundImage = skinManager->getImage (e.getStringAttribute ("backgroundImage"));
    // Shares its field with the SVG's placement and is read later, so an element that gives both
    // keeps this rectangle.
    if (has ("backgroundImagePlacement"))
        record.backgroundPlacement = getSkinRectangle (e, "backgroundImagePlacement");

    record.valid = true;
    return record;
}
