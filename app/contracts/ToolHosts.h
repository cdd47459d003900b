#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AppPreferences;
class CaptureRequests;
class DeviceActivity;
class MixOutput;
class SkinManager;
class UnitRequests;

/** What a tool reaches of the program, each tool only what it uses: the
    preferences and the skin that every tool reads here, the rest in the host
    of its own kind below. None of them offers the session, the mix engine or
    the transaction engine whole, nor the main content component itself.
    Message thread only; each pointer may be null while the program starts or
    in a test. */
class ToolHost
{
public:
    virtual ~ToolHost() = default;

    virtual AppPreferences* getPreferences() = 0;
    virtual SkinManager* getSkinManager() = 0;
};

/** What the tools a command opens reach beside a tool's basics: the linked
    unit's records, which the IR-to-SysEx tool writes into its images. */
class WindowToolHost : public virtual ToolHost
{
public:
    virtual UnitRequests* getUnit() = 0;
};

/** What the IR browser reaches: the linked unit, the transfers under way,
    the mix engine it sends auditions through, and what it asks of the main
    content component. A host without a window (a test's) may leave the
    requests doing nothing. */
class BrowserHost : public virtual ToolHost
{
public:
    virtual UnitRequests* getUnit() = 0;
    virtual DeviceActivity* getDeviceActivity() = 0;
    virtual MixOutput* getMixOutput() = 0;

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

/** What the cab picker reaches: the linked unit and its cab names, the
    transfers under way, the mix engine that builds and sends the images, and
    the commands. */
class CabPickerHost : public virtual ToolHost
{
public:
    virtual UnitRequests* getUnit() = 0;
    virtual DeviceActivity* getDeviceActivity() = 0;
    virtual MixOutput* getMixOutput() = 0;
    /** Runs a command of the command set, as a menu would. */
    virtual void invokeCommand (int commandId) = 0;
};

/** What the IR capture panel reaches: the linked unit, the capture's
    commands, the commands of the command set and the device menu. */
class CaptureHost : public virtual ToolHost
{
public:
    virtual UnitRequests* getUnit() = 0;
    virtual CaptureRequests* getCaptureRequests() = 0;
    /** Runs a command of the command set, as a menu would. */
    virtual void invokeCommand (int commandId) = 0;
    /** The connected unit's name, or the text that invites a connection. */
    virtual juce::String getDeviceMenuText() = 0;
    /** Opens the device popup at the device label; a choice connects that
        unit and shows its state in the two labels. */
    virtual void showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel) = 0;
};
