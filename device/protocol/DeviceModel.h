#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The model byte of the connected unit. The version step of the transaction
// engine writes it once the unit has identified itself; any thread may read
// it. Builders never read it: each takes the model of the frame it makes, so
// an image encoded on a worker thread for another model cannot leak its model
// into frames built meanwhile.
extern std::atomic<juce::uint8> currentDeviceModel;

// The model byte a unit has before any is identified.
static constexpr juce::uint8 initialDeviceModel = 3;
// Carried by WHO_AM_I requests, which every model answers.
static constexpr juce::uint8 whoAmIModelByte = 0x7F;
// Means "no model identified"; never written into a frame.
static constexpr juce::uint8 noDeviceModel = 0xFE;
// Model bytes from here on are the third generation, which speaks packets.
static constexpr int firstThirdGenerationModel = 16;

struct DeviceModelName
{
    int id;
    const char* name;
};

// Every known model with its display name, ended by id -1 with an empty name.
extern const DeviceModelName deviceModelNames[];

// The display name of a model, or an empty text for an unknown one.
juce::String getDeviceModelName (int model);

// True for the models that speak the packet protocol (16 and 17, and any
// later model byte).
inline bool isThirdGenerationModel (int model) { return model >= firstThirdGenerationModel; }
