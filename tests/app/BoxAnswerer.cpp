/*
 * Polls for a modal alert every 20 ms, records its title and text, then clicks one of its buttons.
 * Tests queue answers beforehand and read the record afterwards; both sides share the message
 * thread, so a box is noticed only while the message loop runs.
 */
#include "tests/app/BoxAnswerer.h"

#include "tests/widgets/GuiTestSupport.h"

BoxAnswerer::BoxAnswerer()
{
    startTimer (20);
}

BoxAnswerer::~BoxAnswerer()
{
    stopTimer();
}

void BoxAnswerer::answer (const juce::String& text, const juce::String& button)
{
    answers.emplace_back (text, button);
}

bool BoxAnswerer::sawText (const juce::String& text) const
{
    return countText (text) > 0;
}

int BoxAnswerer::countText (const juce::String& text) const
{
    int count = 0;
    for (auto& box : boxes)
        count += box.text == text ? 1 : 0;
    return count;
}

bool BoxAnswerer::waitForText (const juce::String& text, int timeoutMs) const
{
    return runMessagesUntil ([&]
                             { return sawText (text); },
                             timeoutMs);
}

void BoxAnswerer::timerCallback()
{
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    // A clicked box can still be showing at the next tick, and this keeps it from being recorded
    // twice. The safe pointer turns null once the box is deleted, so a later box at the same
    // address still counts as new.
    if (alert == nullptr || ! alert->isShowing() || alert == lastAnswered.getComponent())
        return;

    // The box's description is its title and its text, joined by ". ".
    const auto title = alert->getName();
    // With the title "Error" and the description "Error. Disk full", 5 + 2 = 7 characters are
    // skipped, leaving "Disk full".
    const auto text = alert->getDescription().substring (title.length() + 2);
    boxes.push_back ({ title, text });
    lastAnswered = alert;
    // Runs before the answers are searched, so the callback can still queue the answer for this
    // very box.
    if (onBox)
        onBox (boxes.back());

    juce::String buttonText;
    // Each answer serves one box: the oldest match is used up, and a later box with the same text
    // needs its own.
    for (auto it = answers.begin(); it != answers.end(); ++it)
        if (it->first == text)
        {
            buttonText = it->second;
            answers.erase (it);
            break;
        }
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (buttonText.isEmpty() || button->getButtonText() == buttonText)
                return button->triggerClick();
}

void BoxAnswerer::closeAll()
{
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        // The component leaves the modal stack through the message loop, so the loop has to run
        // before the next one is looked up. The pointer is only compared, as the box may be
        // deleted by then.
        modal->exitModalState (0);
        runMessagesUntil ([modal]
                          { return juce::Component::getCurrentlyModalComponent() != modal; },
                          1000);
    }
}
