/*
 * Records what the user did, notifies listeners, and turns wheel and arrow input into step events.
 * The input methods pick a code from the step settings and the modifier keys, then pass it to
 * sendEvent(). The setters for text and unit call the widget's hook only when the value really
 * changes.
 */
#include "widgets/ZEBEffectParam.h"

#include "base/ThreadCheck.h"

namespace
{
// Units shown after a value, by the id the device and the windows use.
const char* const unitTexts[] = { "", "dB", "Hz", "sec", "ms", "%", "deg", "ct", "pF" };
} // namespace

bool ZEBEffectParam::ModifierPattern::matchesCurrentKeys() const
{
    // isCommandDown() means the Cmd key on macOS and Ctrl elsewhere.
    const auto keys = juce::ModifierKeys::getCurrentModifiers();
    return shift == keys.isShiftDown() && ctrl == keys.isCommandDown() && alt == keys.isAltDown();
}

void ZEBEffectParam::getItemText (juce::String& out)
{
    out = {};
}

void ZEBEffectParam::cancelTextEntry()
{
}

bool ZEBEffectParam::isTextEntryActive()
{
    return false;
}

void ZEBEffectParam::setSecondaryValue (juce::uint16)
{
}

void ZEBEffectParam::sendEvent (juce::int32 code, bool synchronous, juce::int32 detail)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    {
        // Stored before the message goes out, and unlocked again so that no listener runs under
        // the lock.
        const juce::ScopedLock sl (lock);
        eventCode = code;
        eventDetail = detail;
    }

    // Asynchronous messages are merged: two quick events can reach listeners as one, with only the
    // later code.
    if (synchronous)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

juce::int32 ZEBEffectParam::getEventCode() const
{
    const juce::ScopedLock sl (lock);
    return eventCode;
}

juce::int32 ZEBEffectParam::getEventDetail() const
{
    const juce::ScopedLock sl (lock);
    return eventDetail;
}

juce::int32 ZEBEffectParam::getStepEventCode (bool increment) const
{
    // The fine modifier swaps modes 1 and 2 (3 - 1 = 2, 3 - 2 = 1). Any mode but 1 takes large
    // steps.
    auto mode = stepMode;
    if (isFineModifierDown() && (mode == 1 || mode == 2))
        mode = 3 - mode;

    if (increment)
        return mode == 1 ? stepUpSmall : stepUpLarge;
    return mode == 1 ? stepDownSmall : stepDownLarge;
}

void ZEBEffectParam::sendWheelStep (const juce::MouseWheelDetails& wheel, bool controlEnabled)
{
    // With wheelReversed set, deltaY 0.5 gives true != true, so the step goes down.
    if (wheel.deltaY != 0.0f && controlEnabled && wheelEnabled)
        sendEvent (getStepEventCode ((wheel.deltaY > 0.0f) != wheelReversed), false, 0);
}

bool ZEBEffectParam::sendArrowKeyStep (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;

    sendEvent (getStepEventCode (code == juce::KeyPress::upKey), false, 0);
    return true;
}

void ZEBEffectParam::setDisplayText (const juce::String& text)
{
    if (text == displayText)
        return;
    displayText = text;
    displayTextChanged();
}

void ZEBEffectParam::setUnit (juce::int32 id)
{
    if (id == unitId)
        return;
    unitId = id;
    unitText = getUnitText (id);
    unitChanged();
}

juce::String ZEBEffectParam::getUnitText (juce::int32 id)
{
    if (juce::isPositiveAndBelow (id, (juce::int32) std::size (unitTexts)))
        return unitTexts[id];
    return {};
}

bool ZEBEffectParam_Impl::isOwnMouseEvent (const juce::MouseEvent& event)
{
    // Where there is a label, only its events count, not those of the widget itself.
    if (auto* label = getLabelComponent())
        return event.eventComponent == label;
    return event.eventComponent == dynamic_cast<juce::Component*> (this);
}
