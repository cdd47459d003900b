#pragma once

#include "device/protocol/SysExRequest.h"

/**
    The I/O object's reply state for units with a model byte below 16.

    matchLegacyReply runs on the device I/O thread only, while the request is
    busy.
*/
class DeviceReplyState
{
public:
    DeviceReplyState() = default;

    /** True when the message answers the request; may correct the request's
        expected reply count. model is the connected unit's model byte. */
    bool matchLegacyReply (SysExRequest* request, const juce::MidiMessage& message, int model) const;
};
