/*
 * Builds a tool's list and its search field from skin elements, and links the two when the field
 * reports a change. createToolList() reads all the list properties once, then passes them on with
 * a fallback for each optional one. The link keeps no state: it acts on the field's latest event
 * code.
 */
#include "tools/cabs/ToolListSkin.h"

#include "widgets/FontHeight.h"
#include "widgets/skin/SkinManager.h"

namespace
{
// A search takes what the user types, up to this many characters.
constexpr int searchMaxLength = 31;
} // namespace

std::unique_ptr<ZebScrollableListCtrl> createToolList (const SkinManager& skin, const juce::XmlElement& element, int rowsPerColumn, const ToolListColours& defaults)
{
    const auto look = skin.readListProperties (&element);
    const auto bounds = look.bounds;
    auto list = std::make_unique<ZebScrollableListCtrl> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    list->setGridLayout (ZebScrollableListCtrl::fixedRows, rowsPerColumn);
    list->setCellSize (look.cellWidth.value_or (0), look.cellHeight.value_or (0));
    list->setColumnWidthSpacer (look.columnWidthSpacer.value_or (0));

    // Styles are indexed regular, bold, italic, bold italic; one the skin leaves out becomes
    // JUCE's default font.
    const auto font = [&look] (size_t style)
    { return look.nameFonts[style].value_or (juce::Font()); };
    list->setNumberFont (look.numberFont.value_or (juce::Font()), look.numbersFontSize.value_or (0.0f), look.numbersColour.value_or (defaults.numbers));
    // Named locals are needed because setNameFonts() takes the fonts by address.
    const auto regular = font (0), bold = font (1), italic = font (2), boldItalic = font (3);
    list->setNameFonts (&regular, &bold, &italic, &boldItalic, look.namesFontSize.value_or (0.0f), look.namesColour.value_or (juce::Colours::black));
    // What an empty list says (when its owner gives it something to say) reads as its names do.
    list->emptyListFont = regular.withHeight (clampFontHeight (look.namesFontSize.value_or (0.0f)));
    list->emptyListColour = look.namesColour.value_or (juce::Colours::black);
    list->setHighlightColours (look.mouseOverColour.value_or (defaults.mouseOver),
                               look.selectionColour.value_or (defaults.selection),
                               look.overlapColour.value_or (defaults.overlapping));
    // Without a skin colour the setter is not called at all, so the list keeps its own background
    // setting.
    if (look.backgroundColour.has_value())
        list->setBackgroundColour (*look.backgroundColour);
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
    // A confirmed text also counts as not focused: the filter runs, the button returns and the
    // list takes the keyboard.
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
    // JUCE expects a component to be showing when it grabs the focus, so a hidden list is passed
    // over.
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}
