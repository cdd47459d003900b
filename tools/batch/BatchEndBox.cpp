/*
 * Builds a modal message box around a text field sized to the screen. The constructor fixes the
 * width first, measures the wrapped text at that width, caps the height, and only then adds the
 * field and button, since keepButtonBelowText needs both in place. show picks the screen area,
 * centres the finished box and lets it go.
 */
#include "tools/batch/BatchEndBox.h"

namespace
{
// The framework's box takes at most 70 % of the screen's width and puts a
// field of its own at 80 % of the box's; its title, gaps and button need
// about this much height beside the field.
constexpr float boxWidthShare = 0.7f * 0.8f;
constexpr int heightBesideText = 150;
constexpr float buttonHeightShare = 0.95f;
constexpr int gapAboveButton = 10;
} // namespace

BatchEndBox::BatchEndBox (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon, juce::Rectangle<int> screenArea)
    : juce::AlertWindow (title, {}, icon)
{
    textField.setMultiLine (true, true);
    textField.setReadOnly (true);
    textField.setCaretVisible (false);
    textField.setScrollbarsShown (true);
    textField.setWantsKeyboardFocus (false);
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        textField.setColour (id, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::textColourId, findColour (juce::AlertWindow::textColourId));
    textField.setFont (getLookAndFeel().getAlertWindowMessageFont());

    // On an area 800 wide this gives 448 - 40 = 408; on one 1920 wide the result is cut to
    // maxTextWidth.
    const auto width = juce::jmin (maxTextWidth, (int) ((float) screenArea.getWidth() * boxWidthShare) - screenMargin);
    // The height of 10 is a placeholder: the width must be set before the text, because it decides
    // the wrapping that getTextHeight measures.
    textField.setSize (width, 10);
    textField.setText (text, false);
    const auto fullHeight = textField.getTextHeight() + 2 * textField.getFont().getHeight();
    // An area 600 high leaves 600 - 150 - 80 = 370 for the field; longer text scrolls.
    const auto roomForText = screenArea.getHeight() - heightBesideText - 2 * screenMargin;
    textField.setSize (width, juce::jmin (juce::roundToInt (fullHeight), roomForText));

    addCustomComponent (&textField);
    // Return and Escape both press this button.
    addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    setDescription (title + ". " + text);
    keepButtonBelowText();
}

juce::Button* BatchEndBox::getOkButton() const
{
    // Gives the first button among the direct children, so nullptr until addButton has run.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            return button;
    return nullptr;
}

void BatchEndBox::keepButtonBelowText()
{
    // The framework puts its buttons at 95 % of the box's height, which a
    // tall field reaches: the box grows until the button lies below it.
    auto* button = getOkButton();
    // With the field ending at 400 and a button 28 high, 438 / 0.95 gives 461; the button's lower
    // edge then lies at 438, ten below the field.
    const auto needed = juce::roundToInt ((float) (textField.getBottom() + gapAboveButton + button->getHeight()) / buttonHeightShare);
    if (needed <= getHeight())
        return;
    setSize (getWidth(), needed);
    button->setTopLeftPosition (button->getX(), proportionOfHeight (buttonHeightShare) - button->getHeight());
}

void BatchEndBox::show (const juce::String& title, const juce::String& text, bool isError, const juce::Component* dialog)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // A dialog that is null or not showing has no useful position, so the primary display stands
    // in.
    const auto* display = dialog != nullptr && dialog->isShowing() ? displays.getDisplayForRect (dialog->getScreenBounds()) : displays.getPrimaryDisplay();
    const auto area = display != nullptr ? display->userArea : juce::Rectangle<int> (800, 600);

    auto* box = new BatchEndBox (title, text, isError ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon, area);
    box->setBounds (box->getBounds().withCentre (area.getCentre()));
    // The last argument makes the box delete itself when dismissed, so nothing here keeps or frees
    // the pointer.
    box->enterModalState (true, nullptr, true);
}
