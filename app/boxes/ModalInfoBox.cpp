#include "app/boxes/ModalInfoBox.h"

#include "app/ground/DialogLaunch.h"

int runInfoBox (juce::Component& content, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setNonOwned (&content);
    options.componentToCentreAround = content.getParentComponent();
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    return createDialogWindow (options)->runModalLoop();
}

void closeInfoBox (juce::Component& content)
{
    // The OK button ends the box with this result, as the close button and Escape do with theirs.
    constexpr int okResult = 2;
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (okResult);
}
