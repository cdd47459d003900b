#pragma once

#include <juce_core/juce_core.h>

class MidiProcessing;

/** The units the program connects to: how the user picks each one and how
    its ports call themselves. */
struct ConnectableModel
{
    int model;
    /** The "Connect" command that picks the model. */
    int connectCommand;
    /** What the names of the unit's ports contain. */
    const char* portText;
    /** Offered by the device popup beside the capture panel (not the floor unit). */
    bool inDevicePopup;
};

/** Every connectable model, ended by model -1 with no port text and the
    "Disconnect" command, which a pending switch to any other model runs. */
extern const ConnectableModel connectableModels[];

/** The row of a model, or the closing row for any other. */
const ConnectableModel& getConnectableModel (int model);

/** The row whose "Connect" command is commandId; null for any other command. */
const ConnectableModel* findConnectCommand (int commandId);

/** Opens both of the unit's ports, found by the model's port text, and starts
    the link; true when it runs. Otherwise no side stays open and the link's
    thread stops, so the next attempt starts afresh. */
bool openPortsOfModel (MidiProcessing& io, int model);
