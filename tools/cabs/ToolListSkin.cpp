#include "tools/cabs/ToolListSkin.h"

#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinValues.h"

namespace
{
// A search takes what the user types, up to this many characters.
constexpr int searchMaxLength = 31;
} // namespace

std::unique_ptr<ZebScrollableListCtrl> createToolList (const SkinManager& skin, const juce::XmlElement& element, int rowsPerColumn, const ToolListColours& defaults)
{
    const auto bounds = getSkinRectangle (element, "viewportRect");
    auto list = std::make_unique<ZebScrollableListCtrl> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    list->setGridLayout (ZebScrollableListCtrl::fixedRows, rowsPerColumn);
    list->setCellSize (getSkinInt (element, "cellWidth"), getSkinInt (element, "cellHeight"));
    list->setColumnWidthSpacer (getSkinInt (element, "columnWidthSpacer"));

    const auto font = [&skin, &element] (const char* attribute)
    { return skin.readFont (element, attribute); };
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

std::unique_ptr<VortanReadout> createToolSearchField (const SkinManager& skin, const juce::XmlElement& element, juce::ChangeListener* listener)
{
    auto field = skin.createReadout (&element, element.getStringAttribute ("name"), listener);
    field->setInputRestrictions (searchMaxLength, {});
    field->updateLabelBounds();
    return field;
}

void followToolSearchField (VortanReadout& field, juce::Component* clearButton, ZebScrollableListCtrl* list, const std::function<void (const juce::String&)>& filter)
{
    const auto event = field.getEventCode();
    if (event == ZEBEffectParam::valueTyped)
        filter (field.getText());
    const bool focused = event == ZEBEffectParam::pressed;
    if (clearButton != nullptr)
        clearButton->setVisible (! focused);
    if (! focused)
        focusToolList (list);
}

void focusToolList (ZebScrollableListCtrl* list)
{
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}
