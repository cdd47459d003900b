#include "device/protocol/V3Packet.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

bool getV3Opcode (SysExView message, int& opcode)
{
    if (! message.startsSysEx (8) || message.data[5] != v3PacketFunction)
        return false;

    opcode = static_cast<int> (readSeptets (message, 6, 2));
    return true;
}

bool getV3StatusReply (SysExView message, int& function, int& code)
{
    if (! message.startsSysEx (7) || message.data[5] != SYSEX_STATUS_MSG)
        return false;

    function = message.data[6];
    code = message.data[7];
    return true;
}
