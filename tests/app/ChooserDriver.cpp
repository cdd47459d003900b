/*
 * Finds the program's chooser as the current modal component and works it through its name box and
 * choose button. The waits run the message loop until the chooser has listed its folder, since the
 * steps that follow act on what it lists.
 */
#include "tests/app/ChooserDriver.h"

#include "tests/widgets/GuiTestSupport.h"

ChooserWindow* shownChooser()
{
    return dynamic_cast<ChooserWindow*> (juce::Component::getCurrentlyModalComponent());
}

ChooserWindow* waitForChooser (int timeoutMs)
{
    ChooserWindow* shown = nullptr;
    runMessagesUntil ([&shown]
                      {
                          shown = shownChooser();
                          return shown != nullptr && shown->isListed(); },
                      timeoutMs);
    return shown;
}

ChooserWindow* waitForChooserAt (const juce::File& folder, int timeoutMs)
{
    ChooserWindow* shown = nullptr;
    runMessagesUntil ([&shown, &folder]
                      {
                          shown = shownChooser();
                          return shown != nullptr && shown->isListed() && shown->getFolder() == folder; },
                      timeoutMs);
    // The wait can time out with the chooser still in another folder, so the folder is compared
    // once more before the pointer is handed out.
    return shown != nullptr && shown->getFolder() == folder ? shown : nullptr;
}

void typeAndReturn (ChooserWindow& chooser, const juce::String& text)
{
    auto& box = chooser.getNameBox();
    // Return is passed straight to the box, without going through the window system.
    box.grabKeyboardFocus();
    box.setText (text);
    box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The box hands Return on by a message of its own.
    runMessagesUntil ([]
                      { return false; },
                      50);
}

void chooseFolder (ChooserWindow& chooser, const juce::File& folder)
{
    // The chooser may close and be deleted while messages run, so it is watched through a safe
    // pointer and not used through the reference after that.
    const juce::Component::SafePointer<ChooserWindow> window (&chooser);
    typeAndReturn (chooser, folder.getFullPathName());
    // Entering the folder starts a new listing; the button is clicked after it is read, or after 3
    // seconds.
    runMessagesUntil ([window]
                      { return window == nullptr || window->isListed(); },
                      3000);
    if (window != nullptr)
        window->getChooseButton().triggerClick();
}
