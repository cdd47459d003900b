/*
 * Decides whether the program may close, as a small state machine that puts its questions to a
 * host. canQuit() returns true once nothing holds the quit back; if the connected unit needs
 * muting first, it starts the mute and returns false. deviceMuteFinished() then moves to the final
 * pass, and canQuit() has to be called again to complete the quit. A refused question sets the
 * state back to normal.
 */
#include "app/QuitSequence.h"

#include "device/protocol/DeviceCapabilities.h"

bool QuitSequence::needsMuteBeforeQuit (int model)
{
    return getDeviceCapabilities (model).needsMuteBeforeQuit;
}

const char* QuitSequence::textFor (Question question)
{
    switch (question)
    {
        case Question::unsavedSession:
            return "The session has unsaved changes. Would you like to quit Tavrin 3?";
        case Question::cancelTransfer:
            return "Closing the application will cancel the current transfer. Would you like to continue?";
        case Question::forceQuit:
            return "Transfer could not be canceled. Click OK to force quit.";
    }
    return "";
}

bool QuitSequence::canQuit()
{
    // A second close while the unit is being muted waits for the mute.
    if (state == waitingForMute)
        return false;

    // When a mute is due, the session question waits for the final pass. There the state is no
    // longer normal, so muteFirst is false and no second mute starts.
    const bool muteFirst = state == normal && host.isDeviceConnected() && needsMuteBeforeQuit (host.getConnectedModel());
    if (! muteFirst && host.isSessionModified() && ! host.confirm (Question::unsavedSession))
    {
        state = normal;
        return false;
    }

    if (! askAboutTransfer())
    {
        state = normal;
        return false;
    }

    if (muteFirst)
    {
        host.startDeviceMute();
        state = waitingForMute;
        return false;
    }

    host.finishQuit();
    return true;
}

bool QuitSequence::askAboutTransfer()
{
    if (! host.isTransferRunning())
        return true;
    if (! host.confirm (Question::cancelTransfer))
        return false;
    // The force-quit question appears only when stopping the transfer failed.
    return host.stopTransfer() || host.confirm (Question::forceQuit);
}

bool QuitSequence::deviceMuteFinished()
{
    if (state != waitingForMute)
        return false;
    state = finalPass;
    return true;
}
