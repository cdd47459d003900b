#include "tools/cabs/ToolListSkin.h"

#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinValues.h"

std::unique_ptr<ZebScrollableListCtrl> createToolList (const SkinManager& skin, const juce::XmlElement& element, int rowsPerColumn, const ToolListColours& defaults)
{
    const auto bounds = getSkinRectangle (element, "viewportRect");
    auto list = std::make_unique<ZebScrollableListCtrl> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    list->setGridLayout (ZebScrollableListCtrl::fixedRows, rowsPerColumn);
    list->setCellSize (getSkinInt (element, "cellWidth"), getSkinInt (element, "cellHeight"));
    list->setColumnWidthSpacer (getSkinInt (element, "columnWidthSpacer"));

    const auto font = [&skin, &element] (const char* attribute)
    { return skin.makeFont (element.getStringAttribute (attribute)); };
    const auto numbers = getSkinColour (element, "numbersColor", defaults.numbers);
    list->setNumberFont (font ("fontNumber"), (float) getSkinReal (element, "numbersFontSize"), numbers);
    const auto regular = font ("fontPresetName"), bold = font ("fontBold"), italic = font ("fontItalic"), boldItalic = font ("fontItalicBold");
    list->setNameFonts (&regular, &bold, &italic, &boldItalic, (float) getSkinReal (element, "namesFontSize"), getSkinColour (element, "namesColor", juce::Colours::black));
    list->setHighlightColours (getSkinColour (element, "mouseOverColor", defaults.mouseOver),
                               getSkinColour (element, "selectionColor", defaults.selection),
                               getSkinColour (element, "overlappingColor", defaults.overlapping));
    if (element.hasAttribute ("backgroundColor"))
        list->setBackgroundColour (getSkinColour (element, "backgroundColor"));
    return list;
}
