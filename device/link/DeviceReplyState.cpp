/*
 * Passes the check on to the free function of the same name; without the leading :: the member
 * would call itself.
 */
#include "device/link/DeviceReplyState.h"

#include "device/protocol/ReplyMatchers.h"

bool DeviceReplyState::matchLegacyReply (SysExRequest* request, const juce::MidiMessage& message, int model) const
{
    return ::matchLegacyReply (request, message, model);
}
