/*
 * Constructs the device manager; on macOS 10.8 it reads the current setup first, so only buffer
 * size changes.
 */
#include "device/link/ZEBAudioDeviceManager.h"

ZEBAudioDeviceManager::ZEBAudioDeviceManager()
{
    if (juce::SystemStats::getOperatingSystemType() == juce::SystemStats::MacOSX_10_8)
    {
        getAudioDeviceSetup (setup);
        setup.bufferSize = macOS108BufferSize;
        setAudioDeviceSetup (setup, true);
    }
}

ZEBAudioDeviceManager::~ZEBAudioDeviceManager() = default;
