#include "app/boxes/ModalInfoBox.h"

#include "app/ground/DialogLaunch.h"

void launchInfoBox (std::unique_ptr<juce::Component> content, const juce::String& title, juce::Component* okButton)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setOwned (content.release());
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    auto* window = launchDialogAsync (options, [] (int) {});
    if (okButton == nullptr)
        return;

    // The window passes the focus on to OK, also when the system gives the
    // window the focus only once it shows, as a box of alerts passes it on
    // to its first button.
    window->setWantsKeyboardFocus (false);
    okButton->setExplicitFocusOrder (1);
    okButton->grabKeyboardFocus();
}

void closeInfoBox (juce::Component& content)
{
    // The OK button ends the box with this result, as the close button and Escape do with theirs.
    constexpr int okResult = 2;
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (okResult);
}
