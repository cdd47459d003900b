#pragma once

#include "app/ground/QuitSequence.h"
#include "device/protocol/DeviceModel.h"
#include "device/transactions/TavrinCommunicator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Connecting to a unit and letting it go again. A unit chosen while another
    is linked waits until that link is down (the pending switch); a unit that
    answers as another model, or an older one with firmware too old, is let
    go with the reason; a link that goes down without the user asking is
    reported, except to a quit that waits for the unit's mute, which goes on
    without it. A disconnect asked for during a transaction waits for its end.

    The flow shows the unit and the link's state in a device label and a
    status label, offers the units in the device popup and the linked unit's
    scratch pads in the scratch-pad popup. What it needs of the rest of the
    program (the menus, live mode, the ports, the quit) goes through the Host.

    Message thread only, like the transaction engine it drives. */
class DeviceConnectionFlow
{
public:
    /** What the flow asks of the program: its menus, live mode, the panels'
        scratch-pad choices, the boxes it shows, the unit's ports and the quit
        that may be under way. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The link came up or went down, or the unit said what it is: the
            menus show it. */
        virtual void linkChanged() = 0;
        /** The link went down: live mode stops. */
        virtual void linkDown() = 0;
        /** Each new connection starts at the first scratch pad, for the
            browser's audition and the save-and-export panel alike. */
        virtual void resetScratchpadChoices() = 0;
        /** The user picked a scratch pad (index from 0) in the menu the requester opened. */
        virtual void scratchpadChosen (juce::Component* requester, int index) = 0;
        /** A non-blocking box with "OK". */
        virtual void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) = 0;
        /** Opens the unit's ports, found by the model's port text; true when
            both sides are open and the link runs. Otherwise no side stays open. */
        virtual bool openMidiPortsForModel (int model) = 0;
        virtual QuitSequence::State getQuitState() const = 0;
        /** The unit's mute ended while a quit waited for it: the quit goes on. */
        virtual void continueQuit() = 0;
    };

    static constexpr const char* connectToText = "    Connect to...";
    static constexpr const char* connectedText = "Connected!";
    static constexpr const char* notConnectedText = "Not Connected";
    static constexpr const char* errorTitle = "Error";
    static constexpr const char* notFoundText = "The requested device could not be found.";
    static constexpr const char* linkLostTitle = "Tavrin 3";
    static constexpr const char* linkLostText = "The connection to the device has been lost.";
    static constexpr const char* disconnectLaterText = "Tavrin will disconnect after the current transaction completes.";
    static constexpr const char* incompatibleFirmwareTitle = "Incompatible firmware";
    static constexpr const char* scratchpadItemText = "Scratch Pad ";

    DeviceConnectionFlow (TavrinCommunicator& communicator, Host& host);

    /** Models are the units' model bytes, noDeviceModel for none (a disconnect). */
    void selectDevice (int model);
    void connectToDevice (int model);
    void disconnectDevice();
    void closeDeviceLink();

    /** The link's state, told by the window on every tick. */
    void connectionStateChanged (bool connected);
    /** One of the transaction engine's events, in the order they happened. */
    void handleCommunicatorEvent (CommEvent event);
    /** The identified unit is the one asked for, with firmware new enough;
        otherwise it is let go with the reason. */
    bool validateConnectedDevice();

    void muteDeviceForQuit();
    bool isQuitting();
    void continueQuitAfterMute();

    /** The identified unit's name, or the text that invites a connection. */
    juce::String getDeviceMenuText() const;
    /** The labels that show the unit and the link's state from now on; the
        status label is told the link's state as the last tick saw it. */
    void setLabels (juce::Label* deviceLabel, juce::Label* statusLabel);
    void setDeviceLabelText (const juce::String& text);
    juce::PopupMenu& getDeviceMenu();
    /** The device popup at the device label; a choice shows the new unit in
        these two labels and switches to it, letting a linked one go first. */
    void showDeviceMenu (juce::Label* deviceLabel, juce::Label* statusLabel);

    /** Scratch pads of the identified unit, or of the model the frames carry. */
    int getScratchpadCount() const;
    /** The scratch-pad popup, built for the unit on first use after a link change. */
    juce::PopupMenu& getScratchpadMenu();
    void forgetScratchpadMenu();
    /** The requester is the browser's or the save-and-export panel's component. */
    void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester);
    void scratchpadChosen (int itemId, juce::Label* dropdown, juce::Component* requester);

private:
    void setStatusLabelText (const juce::String& text);
    void showConnectionStatus (bool connected);
    void showLinkChanged();
    void reportLinkDown (int requestedModel);
    void forgetUnseenLink();
    void runPendingSwitch();

    TavrinCommunicator& communicator;
    Host& host;
    juce::Component::SafePointer<juce::Label> deviceLabel, statusLabel;
    // What the status label was last told; empty for labels not yet told.
    std::optional<bool> shownStatus;
    std::unique_ptr<juce::PopupMenu> devicePopup, scratchpadPopup;
    bool lastConnected = false;
    bool disconnectPending = false;
    bool pendingSwitch = false;
    int pendingModel = noDeviceModel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceConnectionFlow)
    JUCE_DECLARE_NON_COPYABLE (DeviceConnectionFlow)
};
