#pragma once

#include "device/link/MidiPortManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// What the serial link's tests share: a unit's identity reply, the listing of
// a serial port, and waits on the port manager.
namespace serial_link_tests
{
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

inline const Bytes identityReply { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x64, 0x00, 0x02, 0xF7 };

inline PortEntry serialEntry (const std::string& path, const char* description)
{
    return PortEntry::fromSerialPort ({ path, description, "n/a" });
}

inline void listBoth (MidiPortManager& ports, const juce::Array<PortEntry>& entries)
{
    ports.setInputPortList (entries);
    ports.setOutputPortList (entries);
}

// Collects received messages until count have come or the time is up.
inline std::vector<Bytes> receive (MidiPortManager& ports, size_t count, std::chrono::milliseconds within = 2000ms)
{
    std::vector<Bytes> messages;
    const auto end = std::chrono::steady_clock::now() + within;
    while (messages.size() < count && std::chrono::steady_clock::now() < end)
    {
        juce::MidiBuffer buffer;
        ports.takeReceivedMessages (buffer);
        for (const auto event : buffer)
            messages.emplace_back (event.data, event.data + event.numBytes);
        std::this_thread::sleep_for (2ms);
    }
    return messages;
}

inline bool waitForLostLink (const MidiPortManager& ports, std::chrono::milliseconds within = 2000ms)
{
    const auto end = std::chrono::steady_clock::now() + within;
    while (ports.isInputPortPresent() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (2ms);
    return ! ports.isInputPortPresent();
}

inline juce::MidiMessage toMessage (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), int (bytes.size()));
}
} // namespace serial_link_tests
