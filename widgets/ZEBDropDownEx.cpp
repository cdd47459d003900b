/*
 * Keeps one current position in a list and lets buttons, keys, popup menus and device values move
 * it. A choice is stored first and reported with sendEvent() second, because listeners read the
 * value back through the getters. Device updates move the same position but send no event. Apart
 * from Return, the keyboard shortcuts go through the child buttons' click path, and menus are
 * asynchronous: their result arrives in a callback after the opening method has returned.
 */
#include "widgets/ZEBDropDownEx.h"

#include "widgets/FontHeight.h"

// The buttons are destroyed after this body has run, so they are detached while the listener side
// of this object is still whole.
ZEBDropDownEx::~ZEBDropDownEx()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

void ZEBDropDownEx::setButton (ButtonRole role, std::unique_ptr<juce::Button> button)
{
    auto& slot = buttons[(size_t) role];
    // The assignment below destroys the old button, so it is detached first. An empty pointer
    // leaves the role without a button.
    if (slot != nullptr)
        slot->removeListener (this);

    slot = std::move (button);
    if (slot == nullptr)
        return;

    buttonSkinBounds[(size_t) role] = slot->getBounds();
    slot->addListener (this);
    addAndMakeVisible (*slot);
}

// A role without a button counts as usable, so its action still works when called directly; only a
// disabled button blocks it.
bool ZEBDropDownEx::usable (ButtonRole role) const
{
    const auto* button = getButton (role);
    return button == nullptr || button->isEnabled();
}

// Neither checks the range nor sends an event; both are left to the caller.
void ZEBDropDownEx::setCurrentIndex (int index)
{
    currentIndex = index;
    repaint();
}

void ZEBDropDownEx::selectPrevious()
{
    if (! usable (previousButton))
        return;

    // Wraps backwards: with 3 items, 0 becomes -1 and then 2. A position left beyond a shortened
    // list, such as 9 of 3, goes to 0.
    const auto count = (int) items.size();
    auto index = currentIndex - 1;
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;

    // An empty list gives count - 1 = -1, raised to 0 here; the event is sent all the same.
    setCurrentIndex (juce::jmax (0, index));
    sendEvent (valueDragged, false, 0);
}

void ZEBDropDownEx::selectNext()
{
    if (! usable (nextButton))
        return;

    auto index = currentIndex + 1;
    if (index >= (int) items.size() || index < 0)
        index = 0;

    setCurrentIndex (index);
    sendEvent (valueDragged, false, 0);
}

void ZEBDropDownEx::toggle()
{
    if (usable (toggleButton))
        sendEvent (toggleRequest, false, 0);
}

// By the time a choice arrives the control may be gone. The safe pointer then drops the result,
// which is what lets the callers' lambdas capture this.
void ZEBDropDownEx::showMenu (juce::PopupMenu& menu, juce::Rectangle<int> area, std::function<void (int)> chosen)
{
    juce::Component::SafePointer<ZEBDropDownEx> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (area)),
                        [self, chosen] (int result)
                        {
                            if (self != nullptr)
                                chosen (result);
                        });
}

juce::Rectangle<int> ZEBDropDownEx::menuArea() const
{
    const auto* button = getButton (menuButton);
    return button != nullptr ? button->getBounds() : getLocalBounds();
}

void ZEBDropDownEx::showItemMenu()
{
    juce::PopupMenu menu;
    // Menu ids start at 1 because a result of 0 means that the menu was dismissed.
    for (size_t i = 0; i < items.size(); ++i)
        menu.addItem ((int) i + 1, items[i].text, true, (int) i == currentIndex);

    showMenu (menu, itemArea, [this] (int result)
              {
                  if (result <= 0)
                      return;

                  // With currentIndex 2 the ticked entry has id 3; picking it again moves nothing
                  // and is reported only under alwaysReport.
                  const auto changed = result != currentIndex + 1;
                  if (changed)
                      setCurrentIndex (result - 1);

                  if (changed || alwaysReport)
                      sendEvent (valueDragged, false, 0); });
}

void ZEBDropDownEx::showListMenu()
{
    if (! usable (menuButton))
        return;

    // A list whose size differs from the expected count is not shown; listeners get a pressed
    // event instead of a menu.
    if (secondStrings.size() != secondExpectedCount)
    {
        sendEvent (pressed, false, 0);
        return;
    }

    juce::PopupMenu menu;
    for (int i = 0; i < secondStrings.size(); ++i)
        menu.addItem (i + 1, secondStrings[i], true, i == secondChoice);

    showMenu (menu, menuArea(), [this] (int result)
              {
                  if (result <= 0)
                      return;

                  secondChoice = result - 1;
                  sendEvent (secondaryPressed, false, 0); });
}

void ZEBDropDownEx::showTableMenu()
{
    if (! usable (menuButton))
        return;

    auto menu = createPopupMenuFromTable (menuTable, commandManager);
    if (menu == nullptr)
        return;

    showMenu (*menu, menuArea(), [this] (int result)
              {
                  if (result <= 0)
                      return;

                  // Keeps the menu id itself, without the subtraction that showListMenu() makes.
                  secondChoice = result;
                  sendEvent (secondaryPressed, false, 0); });
}

juce::int32 ZEBDropDownEx::getRawValue()
{
    return hasCurrentItem() ? items[(size_t) currentIndex].id : 0;
}

float ZEBDropDownEx::getFloatValue()
{
    return (float) getRawValue();
}

void ZEBDropDownEx::getItemText (juce::String& out)
{
    out = hasCurrentItem() ? items[(size_t) currentIndex].text : juce::String();
}

juce::int32 ZEBDropDownEx::getSecondaryValue()
{
    return juce::isPositiveAndBelow (secondChoice, secondValues.size()) ? secondValues[secondChoice] : 0;
}

void ZEBDropDownEx::setDeviceValue (juce::uint16 raw, juce::uint16, const juce::String&)
{
    // Ids are signed but compared as unsigned 16-bit values, so an item with id -1 matches raw
    // 65535. Of duplicate ids the first wins.
    const auto match = std::find_if (items.begin(), items.end(), [raw] (const Item& item)
                                     { return (juce::uint16) item.id == raw; });
    // An unknown value falls back to the first item; an empty list leaves the position as it was.
    if (match != items.end())
        currentIndex = (int) std::distance (items.begin(), match);
    else if (! items.empty())
        currentIndex = 0;

    repaint();
}

void ZEBDropDownEx::stateChanged()
{
    // Sent without notification, so that showing a new state is not taken for a click and reported
    // as a toggleRequest.
    if (auto* button = getButton (toggleButton))
        button->setToggleState (toggleState, juce::dontSendNotification);
}

void ZEBDropDownEx::buttonClicked (juce::Button* button)
{
    if (button == getButton (previousButton))
        selectPrevious();
    else if (button == getButton (nextButton))
        selectNext();
    else if (button == getButton (menuButton))
        menuTable != nullptr ? showTableMenu() : showListMenu();
    else if (button == getButton (toggleButton))
        toggle();
}

void ZEBDropDownEx::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // The item area opens its menu on every press, so doubleClicked comes only from presses
    // elsewhere on the control.
    if (itemArea.contains (e.getPosition()))
        showItemMenu();
    else if (e.getNumberOfClicks() > 1)
        sendEvent (doubleClicked, false, 0);
}

bool ZEBDropDownEx::clickButton (ButtonRole role)
{
    auto* button = getButton (role);
    if (button == nullptr)
        return false;

    // The click is posted, not run here: the action follows later through buttonClicked().
    button->triggerClick();
    return true;
}

bool ZEBDropDownEx::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    const auto character = key.getTextCharacter();
    if ((character == 'M' || character == 'm') && ! key.getModifiers().isCommandDown())
        return clickButton (toggleButton);
    if (character == '+')
        return clickButton (menuButton);
    if (key.isKeyCode (juce::KeyPress::upKey))
        return clickButton (previousButton);
    if (key.isKeyCode (juce::KeyPress::downKey))
        return clickButton (nextButton);
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // Used here, so that it does not also reach a dialog's default button.
        showItemMenu();
        return true;
    }
    return false;
}

// Focus moved by code sends nothing; a mouse click or the Tab key counts as a press.
void ZEBDropDownEx::focusGained (FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        sendEvent (pressed, false, 0);
}

void ZEBDropDownEx::enablementChanged()
{
    setAlpha (isEnabled() ? enabledAlpha : disabledAlpha);
}

void ZEBDropDownEx::paint (juce::Graphics& g)
{
    if (juce::isPositiveAndBelow (look, (int) backgrounds.size()))
        g.drawImageAt (backgrounds[(size_t) look], 0, 0);

    // A minimum scale of 1 keeps the caption's glyphs at full width; the item text, given 0, may
    // be squeezed to the framework's default limit.
    g.setColour (captionColour);
    g.setFont (captionFont.withHeight (captionSize));
    g.drawFittedText (caption, captionArea, captionJustification, captionMaximumLines, 1.0f);

    if (! hasCurrentItem())
        return;

    const auto& item = items[(size_t) currentIndex];
    auto text = item.text;
    if (showPrefix && item.prefix.isNotEmpty())
        text = item.prefix + ": " + text;

    const auto& font = item.alternateFont ? alternateItemFont : itemFont;
    g.setColour (itemColour);
    g.setFont (font.withHeight (clampFontHeight (itemFontSize)));
    g.drawFittedText (text, itemArea, itemJustification, 2, 0.0f);
}

void ZEBDropDownEx::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    if (! apply)
        return;

    // Works from the stored skin rectangles, not the current bounds, so repeated scaling does not
    // compound.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] != nullptr)
            buttons[i]->setBounds (scaleRectangle (buttonSkinBounds[i], scaleFactor));
}
