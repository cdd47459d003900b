/*
 * Handles a search field's change message in one pass: filter first, then the clear button, then
 * the keyboard focus.
 */
#include "tools/cabs/ToolListSearch.h"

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
    // JUCE expects a component to be showing when it grabs the focus, hence the test.
    if (list != nullptr && list->isShowing())
        list->grabKeyboardFocus();
}
