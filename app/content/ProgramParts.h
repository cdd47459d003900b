#pragma once

#include "app/content/PanelLinks.h"

#include <juce_audio_devices/juce_audio_devices.h>

class AppPreferences;
class DeviceConnectionFlow;
class IRImporter;
class LiveAudio;
class LiveModeSwitch;
class MixOutput;
class ProgressBarSink;
class SelectMixPanelSet;
class SkinManager;
class TavrinLookAndFeel;
class TavrinMenuBarModel;
class TavrinSession;

/** What the program hands each of its three consumers, made for it by the
    program from its long-lived objects: the main content component, the
    window that holds it and the command target. None holds the mix engine,
    the transaction engine or the device I/O whole; the session only to read
    it, but for the command target, whose session commands load and save it.
    Every part outlives the consumer made with it. Message thread only. */

/** What the main content component shows and drives: the skin, the title it
    writes, the menus, the session it reads every 100 ms, the mix's busy and
    live state, the bar the transfers' progress shows on, the live switch,
    the connection flow that shows the unit on the capture panel's labels,
    the Select & Mix area and the panels it places from the skin, the slot
    editor and the tool set. */
struct ContentParts
{
    SkinManager& skin;
    TavrinLookAndFeel& lookAndFeel;
    TavrinMenuBarModel& menuBar;
    const TavrinSession& session;
    const MixOutput& mix;
    ProgressBarSink& progress;
    LiveModeSwitch& liveMode;
    DeviceConnectionFlow& connection;
    SelectMixArea& selectMix;
    SelectMixPanelSet& panels;
    SlotEditor& slotEditor;
    ToolPanelSet& tools;
    /** Rebuilds the menus, whose items take their state when they are built. */
    std::function<void()> refreshMenus;
};

/** The device link as the window drives it: one tick every 10 ms while a
    link is up or a transaction runs, fewer while nothing happens. */
class DeviceTicks
{
public:
    virtual ~DeviceTicks() = default;

    /** The unit's port is open and its I/O thread runs. */
    virtual bool isLinkUp() const = 0;
    /** A port is open or a transaction runs: the ticks come fast. */
    virtual bool hasWork() const = 0;
    /** One tick: the link's state to the program's parts, then one step of
        the transaction engine, whose only clock this is. */
    virtual void tick (bool linkUp) = 0;

    /** Called at once when the unit's ports open, so that the window can
        speed its ticks up before its next idle one. */
    std::function<void()> onPortsOpened;
};

/** What the main window reads and drives beside the content it holds: its
    saved place, the commands' keys, the title bar's look, the audio device
    it opens after its first paint and the device ticks. */
struct WindowParts
{
    AppPreferences& preferences;
    juce::ApplicationCommandManager& commandManager;
    TavrinLookAndFeel& lookAndFeel;
    LiveAudio& audio;
    DeviceTicks& device;
    /** False when the skin built into the program could not be read: the
        window says so and closes. */
    bool hasSkin;
    ContentParts content;
};

/** What the command target acts on: the commands it lists, the
    preferences, the linked unit, the slot editor and the importer, the Select & Mix area and
    the save-and-export panel, the tool set, the connection flow, the audio device, the
    skin and the session its session commands load and save. */
struct CommandTargetParts
{
    juce::ApplicationCommandManager& commandManager;
    AppPreferences& preferences;
    UnitRequests& unit;
    SlotEditor& slotEditor;
    IRImporter& importer;
    SelectMixArea& selectMix;
    SaveExportPanel& saveExport;
    ToolPanelSet& tools;
    DeviceConnectionFlow& connection;
    juce::AudioDeviceManager& audioDevices;
    SkinManager& skin;
    TavrinSession& session;
    /** Rebuilds the menus, whose items take their state when they are built. */
    std::function<void()> refreshMenus;
};
