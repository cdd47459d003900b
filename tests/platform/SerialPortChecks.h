#pragma once

#include "device/serial/Serial.h"

#include <functional>
#include <string>

// What the serial-port tests of every system share: the time-outs the device
// link gives its port, and the message a failure carries.

inline serial::Timeout linkTimeout (uint32_t readConstant = 100, uint32_t writeConstant = 100)
{
    serial::Timeout timeout;
    timeout.interByte = serial::Timeout::noInterByteLimit;
    timeout.readConstant = readConstant;
    timeout.writeConstant = writeConstant;
    return timeout;
}

// The text of the Exception the action throws, or "(nothing thrown)".
template <typename Exception>
std::string messageOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Exception& e)
    {
        return e.what();
    }
    return "(nothing thrown)";
}
