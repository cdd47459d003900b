/*
 * Builds dialog windows and opens them modally without blocking the caller. Every launch here runs
 * through launchModal, which gets its window from createDialogWindow, so size and tooltips are
 * handled alike. The overload taking a function also gives the keyboard focus back before
 * reporting the result, and launchToolWindow adds a common set of options on top of it.
 */
#include "app/ground/DialogLaunch.h"

#include "widgets/HoverTooltips.h"

namespace
{
// Not owned: whoever sets it must reset it to null before the object goes away.
HoverTooltips* dialogTooltips = nullptr;
} // namespace

void setDialogTooltips (HoverTooltips* tooltips)
{
    dialogTooltips = tooltips;
}

std::unique_ptr<juce::DialogWindow> createDialogWindow (juce::DialogWindow::LaunchOptions& options)
{
    // create hands the content over to the window and empties options.content, so the pointer and
    // the size are taken first.
    auto* content = options.content.get();
    const auto width = content != nullptr ? content->getWidth() : 0;
    const auto height = content != nullptr ? content->getHeight() : 0;
    std::unique_ptr<juce::DialogWindow> window (options.create());
    if (content != nullptr)
        window->setContentComponentSize (width, height);
    if (dialogTooltips != nullptr)
        dialogTooltips->watch (*window);
    return window;
}

namespace
{
juce::DialogWindow* launchModal (juce::DialogWindow::LaunchOptions& options, juce::ModalComponentManager::Callback* callback)
{
    auto* window = createDialogWindow (options).release();
    // The last argument makes the modal manager delete the window once it is dismissed, hence the
    // release above; the returned pointer is good only until then.
    window->enterModalState (true, callback, true);
    return window;
}
} // namespace

juce::DialogWindow* launchDialogAsync (juce::DialogWindow::LaunchOptions& options)
{
    return launchModal (options, nullptr);
}

juce::ModalComponentManager::Callback* returningFocus (std::function<void (int)> closed)
{
    // The focused component is noted when this function is called, so call it before the dialog
    // opens and takes the focus. The safe pointer turns null if that component is deleted
    // meanwhile.
    return juce::ModalCallbackFunction::create ([focused = juce::Component::SafePointer<juce::Component> (juce::Component::getCurrentlyFocusedComponent()),
                                                 closed = std::move (closed)] (int result)
                                                {
                                                    if (focused != nullptr && focused->isShowing() && ! focused->isCurrentlyBlockedByAnotherModalComponent())
                                                        focused->grabKeyboardFocus();
                                                    // Runs after the focus has returned, so the callback
                                                    // may move it elsewhere. It is called unchecked and
                                                    // must not be empty.
                                                    closed (result); });
}

juce::DialogWindow* launchDialogAsync (juce::DialogWindow::LaunchOptions& options, std::function<void (int)> closed)
{
    return launchModal (options, returningFocus (std::move (closed)));
}

juce::Colour dialogBackground()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}

void setToolWindowOptions (juce::DialogWindow::LaunchOptions& options, const juce::String& title, juce::Component& content, juce::Component* centreAround)
{
    options.dialogTitle = title;
    // The caller keeps ownership, so the content must outlive the window.
    options.content.setNonOwned (&content);
    options.componentToCentreAround = centreAround;
    options.dialogBackgroundColour = dialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
}

void launchToolWindow (const juce::String& title, juce::Component& content, juce::Component* centreAround, std::function<void()> closed)
{
    juce::DialogWindow::LaunchOptions options;
    setToolWindowOptions (options, title, content, centreAround);
    launchDialogAsync (options, [closed = std::move (closed)] (int)
                       { closed(); });
}
