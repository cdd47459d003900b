#include "app/boxes/ModalInfoBox.h"

#include "app/ground/DialogLaunch.h"

void launchInfoBox (std::unique_ptr<juce::Component> content, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setOwned (content.release());
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    launchDialogAsync (options, [] (int) {});
}

void closeInfoBox (juce::Component& content)
{
    // The OK button ends the box with this result, as the close button and Escape do with theirs.
    constexpr int okResult = 2;
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (okResult);
}
