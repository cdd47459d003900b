#include "tests/widgets/WidgetTestWindow.h"

#include "platform/WindowSystemQueues.h"
#include "tests/widgets/GuiTestSupport.h"

namespace
{
// Far apart enough that the framework never joins two presses into one multiple click.
constexpr int separateClickGapMs = 2000;
constexpr int eventStepMs = 20;
constexpr int buttonMask = juce::ModifierKeys::allMouseButtonModifiers;
} // namespace

WidgetTestWindow::WidgetTestWindow (int width, int height)
{
    content.setOpaque (true);
    content.setBounds (60, 60, width, height);
    content.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    time = juce::Time::currentTimeMillis();
    parkPointer();
    content.setVisible (true);
    content.toFront (true);
    runUntil ([this]
              { return content.isShowing() && content.getPeer() != nullptr; });
    runFor (50);
    takeWindowFocus();
}

WidgetTestWindow::~WidgetTestWindow()
{
    juce::ModifierKeys::currentModifiers = {};
    content.removeAllChildren();
    content.removeFromDesktop();
}

void WidgetTestWindow::add (juce::Component& widget)
{
    content.addAndMakeVisible (widget);
    runFor (20);
}

juce::Point<int> WidgetTestWindow::toWindow (juce::Component& widget, juce::Point<int> local) const
{
    return content.getLocalPoint (&widget, local);
}

juce::Point<int> WidgetTestWindow::centreOf (juce::Component& widget) const
{
    return toWindow (widget, widget.getLocalBounds().getCentre());
}

// The framework keeps one mouse for the whole process: where it was last
// seen and the buttons it held outlive the window of the test that moved it,
// and the next test's widgets under that place would take the pointer for
// over them. Some widgets also read where the server's pointer is. Both rest
// in a corner no test window reaches until a test moves them.
void WidgetTestWindow::parkPointer()
{
    const auto corner = juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getBottomRight() - juce::Point<int> (1, 1);
    if (juce::Desktop::getMousePosition() != corner)
    {
        juce::Desktop::setMousePosition (corner);
        runUntilTheServerSays ([corner]
                               { return juce::Desktop::getMousePosition() == corner; });
    }
    heldButtons = 0;
    heldKeys = 0;
    send (content.getLocalPoint (nullptr, corner), 0);
}

void WidgetTestWindow::nextTime (int step)
{
    time += step;
}

void WidgetTestWindow::send (juce::Point<int> position, int buttonsAndKeys)
{
    const juce::ModifierKeys mods (buttonsAndKeys);
    juce::ModifierKeys::currentModifiers = mods;
    lastPosition = position;
    content.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                         position.toFloat(),
                                         mods,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation,
                                         time);
}

void WidgetTestWindow::moveTo (juce::Point<int> position, int modifierKeys)
{
    nextTime (eventStepMs);
    heldKeys = modifierKeys & ~buttonMask;
    send (position, heldButtons | heldKeys);
}

void WidgetTestWindow::press (juce::Point<int> position, int buttonsAndKeys)
{
    nextTime (separateClickGapMs);
    pressAgain (position, buttonsAndKeys);
}

void WidgetTestWindow::pressAgain (juce::Point<int> position, int buttonsAndKeys)
{
    nextTime (eventStepMs);
    heldKeys = buttonsAndKeys & ~buttonMask;
    send (position, heldKeys);
    heldButtons = buttonsAndKeys & buttonMask;
    send (position, heldButtons | heldKeys);
    runFor (5);
}

void WidgetTestWindow::dragTo (juce::Point<int> position)
{
    nextTime (eventStepMs);
    send (position, heldButtons | heldKeys);
}

void WidgetTestWindow::release (juce::Point<int> position)
{
    nextTime (eventStepMs);
    heldButtons = 0;
    send (position, heldKeys);
    runFor (5);
}

void WidgetTestWindow::click (juce::Point<int> position, int buttonsAndKeys)
{
    press (position, buttonsAndKeys);
    release (position);
}

void WidgetTestWindow::doubleClick (juce::Point<int> position, int buttonsAndKeys)
{
    click (position, buttonsAndKeys);
    pressAgain (position, buttonsAndKeys);
    release (position);
}

void WidgetTestWindow::wheel (juce::Point<int> position, float deltaX, float deltaY)
{
    nextTime (eventStepMs);
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    content.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), time, details);
}

bool WidgetTestWindow::key (const juce::KeyPress& keyPress)
{
    juce::ModifierKeys::currentModifiers = keyPress.getModifiers();
    const auto used = content.getPeer()->handleKeyPress (keyPress);
    juce::ModifierKeys::currentModifiers = {};
    return used;
}

void WidgetTestWindow::type (const juce::String& text)
{
    for (auto character : text)
        key (juce::KeyPress ((int) character, {}, character));
}

void WidgetTestWindow::takeWindowFocus()
{
    auto* peer = content.getPeer();
    if (! peer->isFocused())
    {
        peer->grabFocus();
        runUntilTheServerSays ([peer]
                               { return peer->isFocused(); });
    }
}

bool WidgetTestWindow::focus (juce::Component& component)
{
    takeWindowFocus();
    component.grabKeyboardFocus();
    return runUntil ([&component]
                     { return component.hasKeyboardFocus (true); });
}

bool WidgetTestWindow::runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return runMessagesUntil (condition, timeoutMs);
}

bool WidgetTestWindow::runUntilTheServerSays (const std::function<bool()>& askServer, int timeoutMs)
{
    return runUntil ([&askServer]
                     {
                         const auto held = askServer();
                         // Waiting for its answer, the X library read the events
                         // ahead of it into a queue of its own, where the message
                         // loop does not look: they would reach the widgets
                         // whenever some later event came, the window's focus in
                         // the middle of the next click, say.
                         dispatchStrandedWindowEvents();
                         return held; },
                     timeoutMs);
}

void WidgetTestWindow::runFor (int milliseconds)
{
    runMessagesUntil ([]
                      { return false; },
                      milliseconds);
}

juce::Image WidgetTestWindow::snapshot()
{
    return content.createComponentSnapshot (content.getLocalBounds());
}
