/*
 * Forwards each complete message to the owner, dropping it while none is set.
 */
#include "device/link/ZEBMidiInputCallback.h"

#include "device/link/MidiPortManager.h"

void ZEBMidiInputCallback::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (owner != nullptr)
        owner->handleIncomingMessage (message);
}
