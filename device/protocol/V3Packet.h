#pragma once

#include "device/protocol/SysExView.h"

// One third-generation packet, carried in function 0x01:
//   opcode (2 septets), selector A (2), selector B (2), value (5, all 32 bits),
//   status (2), length (2), payload packed 8-to-7 bits.
struct V3Packet
{
    static constexpr int maxPayload = 1024;

    int opcode = 0;
    int selectorA = 0; // an effect block id where a block is meant
    int selectorB = 0; // a parameter id where a parameter is meant
    juce::uint32 value = 0; // an integer or the bits of a float, by opcode
    int status = 0; // 0 is success in replies
    int length = 0; // payload bytes, 0 to maxPayload
    juce::uint8 payload[maxPayload] = {};
};

// True with the opcode when the message is a packet frame longer than 8 bytes.
bool getV3Opcode (SysExView message, int& opcode);
// True with the raw bytes 6 and 7 when the message is a STATUS_MSG longer than
// 7 bytes.
bool getV3StatusReply (SysExView message, int& function, int& code);
