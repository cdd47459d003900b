/*
 * Turns wheel movement over a mixer widget into binding steps or passes it on.
 */
#include "app/mixer/MixerWheel.h"

void handleMixerWheel (juce::Component& widget, ZEBEffectParam& binding, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto* parent = widget.getParentComponent();
    const bool enabled = widget.isEnabled() && (parent == nullptr || parent->isEnabled());

    if (enabled)
    {
        // The reversal flag flips the direction: a delta of 0.5 steps up, or down when
        // wheelReversed is set.
        const bool up = (wheel.deltaY > 0.0f) != binding.wheelReversed;
        binding.sendEvent (binding.getStepEventCode (up), false, 0);
        return;
    }
    if (parent != nullptr)
        parent->mouseWheelMove (event.getEventRelativeTo (parent), wheel);
}
