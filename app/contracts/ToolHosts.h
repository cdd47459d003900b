#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AppPreferences;
class CaptureRequests;
class CommCommandSink;
class DeviceActivity;
class MixOutput;
class SkinManager;
class UnitRequests;

/** What a tool reads of the program, each kind of tool only what it uses,
    taken by reference when the tool is made; none of them is the session,
    the mix engine or the transaction engine whole, nor the program or a
    window. What a tool asks of the program goes through the host
    of its kind below; a kind that asks nothing has none. Every part outlives
    the tools made with it. Message thread only. */

/** What every tool and panel reads: the preferences it keeps its folders
    and choices in, the skin it is built from, and the program's commands,
    which it runs as a menu would. */
struct ToolBasics
{
    AppPreferences& preferences;
    const SkinManager& skin;
    CommCommandSink& commands;
};

/** The tools a command opens read the linked unit's records beside their
    basics; the IR-to-SysEx tool writes them into its images. */
struct WindowToolParts
{
    ToolBasics basics;
    UnitRequests& unit;
};

/** The IR browser and the cab picker send images to the linked unit: they
    read its records and cab names, follow the transfers under way and build
    the images with the mix engine. */
struct SendingToolParts
{
    ToolBasics basics;
    UnitRequests& unit;
    DeviceActivity& activity;
    MixOutput& mix;
};

/** The IR capture panel reads the linked unit and runs the capture's commands. */
struct CaptureParts
{
    ToolBasics basics;
    UnitRequests& unit;
    CaptureRequests& capture;
};

/** What the IR browser asks of the program. A host without
    a window (a test's) may leave the requests doing nothing. */
class BrowserHost
{
public:
    virtual ~BrowserHost() = default;

    /** Opens the scratch-pad menu at the label; a choice comes back to the
        requester (the browser's setAuditionScratchpad). */
    virtual void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) = 0;
    /** Reads the unit's current preset into the easy-setup record. */
    virtual void readCabBlockSetup() = 0;
    virtual void showCabEasySetup() = 0;
    /** Whether switching auditions on should lead to the easy setup. */
    virtual bool shouldShowEasySetup() const = 0;
    virtual void showMixerView (bool showMixer) = 0;
};

/** What the IR capture panel asks of the program: its labels kept told of
    the link, and the device menu. */
class CaptureHost
{
public:
    virtual ~CaptureHost() = default;

    /** From now on the two labels show the unit and the link's state; the
        status label is told at once. */
    virtual void showLinkIn (juce::Label* deviceLabel, juce::Label* statusLabel) = 0;
    /** The connected unit's name, or the text that invites a connection. */
    virtual juce::String getDeviceMenuText() = 0;
    /** Opens the device popup at the device label; a choice connects that
        unit and shows its state in the two labels. */
    virtual void showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel) = 0;
};
