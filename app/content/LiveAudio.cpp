#include "app/content/LiveAudio.h"

#include "app/content/StartupAudioDevice.h"
#include "platform/AudioDeviceTypes.h"

namespace
{
constexpr const char* defaultDeviceType = "ASIO";
constexpr const char* defaultDeviceName = "ZEB USB Audio ASIO Driver";
constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBufferSize = 64;
constexpr int audioChannels = 2;
} // namespace

LiveAudio::~LiveAudio()
{
    manager.removeAudioCallback (&player);
    player.setProcessor (nullptr);
}

juce::String LiveAudio::setupAudio()
{
    player.setProcessor (&cabinetProcessor);
    if (preferences.audioDeviceType.isEmpty())
    {
        preferences.audioDeviceType = defaultDeviceType;
        preferences.audioInputDevice = defaultDeviceName;
        preferences.audioOutputDevice = defaultDeviceName;
        preferences.audioSampleRate = defaultSampleRate;
        preferences.audioBufferSize = defaultBufferSize;
    }

    StartupAudioDevice::createDeviceTypes (manager);
    // The stored type and format open in one go. A type this system lacks (the
    // default one among them) opens the type the system has in its place, in
    // the stored format, or else the system's default device in the default
    // format.
    juce::String notice;
    const auto inPlace = audioDeviceTypeInPlaceOf (preferences.audioDeviceType);
    if (StartupAudioDevice::isDeviceTypeAvailable (manager, preferences.audioDeviceType))
        manager.initialise (audioChannels, audioChannels, StartupAudioDevice::storedState (preferences).get(), false);
    else if (inPlace.isNotEmpty() && StartupAudioDevice::isDeviceTypeAvailable (manager, inPlace))
        notice = openInPlaceOfMissingType (inPlace);
    else
        openDefaultAudioDevice();
    manager.addAudioCallback (&player);
    typeOpenedAtStart = manager.getCurrentAudioDeviceType();
    // Silent until live mode is switched on.
    cabinetProcessor.setParameterByName ("Volume Level", 0.0f);
    return notice;
}

juce::String LiveAudio::openInPlaceOfMissingType (const juce::String& inPlace)
{
    const auto missing = preferences.audioDeviceType;
    // Kept at once, so that the next start opens it without a word, whether a
    // device opens now or not; the missing type's device names mean nothing to it.
    preferences.audioDeviceType = inPlace;
    preferences.audioInputDevice = {};
    preferences.audioOutputDevice = {};
    const auto state = StartupAudioDevice::defaultState (manager, preferences.audioSampleRate, preferences.audioBufferSize, inPlace);
    if (state != nullptr)
    {
        preferences.audioInputDevice = state->getStringAttribute ("audioInputDeviceName");
        preferences.audioOutputDevice = state->getStringAttribute ("audioOutputDeviceName");
        manager.initialise (audioChannels, audioChannels, state.get(), false);
    }
    return "This version of Tavrin 3 has no \"" + missing + "\" audio device type. Live mode uses \"" + inPlace
           + "\" instead, at " + juce::String (juce::roundToInt (preferences.audioSampleRate)) + " Hz with a buffer of "
           + juce::String (preferences.audioBufferSize) + " samples.";
}

void LiveAudio::openDefaultAudioDevice()
{
    const auto state = StartupAudioDevice::defaultState (manager, defaultSampleRate, defaultBufferSize);
    if (state != nullptr && manager.initialise (audioChannels, audioChannels, state.get(), false).isEmpty())
        return;
    // The default pair did not open: the manager looks for a pair that does.
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.sampleRate = defaultSampleRate;
    setup.bufferSize = defaultBufferSize;
    openAudioDevice (true, &setup);
}

void LiveAudio::openAudioDevice (bool open, const juce::AudioDeviceManager::AudioDeviceSetup* setup)
{
    // Errors leave the program without sound; nothing else depends on it.
    if (open && setup != nullptr)
        manager.initialise (audioChannels, audioChannels, nullptr, true, setup->inputDeviceName, setup);
    else
        manager.closeAudioDevice();
}

void LiveAudio::saveAudioSettings()
{
    const auto type = manager.getCurrentAudioDeviceType();
    if (type.isEmpty())
        return;
    // No device was opened: the stored format and channels stay, as a type
    // without a device gives zeros, which are no one's choice. A type the
    // user switched to is their choice all the same, though nothing opened.
    if (manager.getCurrentAudioDevice() == nullptr)
    {
        if (type != typeOpenedAtStart)
            preferences.audioDeviceType = type;
        return;
    }

    const auto setup = manager.getAudioDeviceSetup();
    preferences.audioDeviceType = type;
    preferences.audioInputDevice = setup.inputDeviceName;
    preferences.audioOutputDevice = setup.outputDeviceName;
    preferences.audioSampleRate = setup.sampleRate;
    preferences.audioBufferSize = setup.bufferSize;
    preferences.audioInputChannel = setup.inputChannels.toString (10);
    preferences.audioOutputChannel = setup.outputChannels.toString (10);
}

void LiveAudio::close()
{
    // The set-up is read from the open device, so it is kept before it closes.
    saveAudioSettings();
    openAudioDevice (false, nullptr);
    player.setProcessor (nullptr);
}
