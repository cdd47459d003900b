#include "app/ground/QuitSequence.h"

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
    // A second close while the unit is being muted quits at once, the user's
    // way out of a slow mute; the unsaved session is still asked about, and
    // Cancel goes on waiting.
    const bool muteFirst = state == normal && host.isDeviceConnected() && needsMuteBeforeQuit (host.getConnectedModel());
    // Cancel leaves the state as it is: a quit waiting for the mute goes on
    // waiting, and a unit muted for the final pass stays muted, so a later
    // quit does not mute it again.
    if (! muteFirst && host.isSessionModified() && ! host.confirm (Question::unsavedSession))
        return false;
    if (! askAboutTransfer())
        return false;

    if (muteFirst)
    {
        host.startDeviceMute();
        state = waitingForMute;
        return false;
    }

    host.finishQuit();
    return true;
}

void QuitSequence::endWithoutAsking()
{
    // A transfer that will not stop is cut off by the process's end.
    if (host.isTransferRunning())
        host.stopTransfer();
    state = finalPass;
    host.finishQuit();
}

bool QuitSequence::askAboutTransfer()
{
    if (! host.isTransferRunning())
        return true;
    if (! host.confirm (Question::cancelTransfer))
        return false;
    return host.stopTransfer() || host.confirm (Question::forceQuit);
}

bool QuitSequence::deviceMuteFinished()
{
    if (state != waitingForMute)
        return false;
    state = finalPass;
    return true;
}
