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

void QuitSequence::requestQuit (std::function<void()> quitNow)
{
    if (asking)
        return;
    // A second close while the unit is being muted quits at once, the user's
    // way out of a slow mute; the unsaved session is still asked about, and
    // Cancel goes on waiting.
    const bool muteFirst = state == State::normal && host.isDeviceConnected() && needsMuteBeforeQuit (host.getConnectedModel());
    auto afterSession = [this, muteFirst, quitNow = std::move (quitNow)]
    {
        askAboutTransfer ([this, muteFirst, quitNow]
                          { finishPass (muteFirst, quitNow); });
    };
    // Cancel leaves the state as it is: a quit waiting for the mute goes on
    // waiting, and a unit muted for the final pass stays muted, so a later
    // quit does not mute it again.
    if (! muteFirst && host.isSessionModified())
        ask (Question::unsavedSession, std::move (afterSession));
    else
        afterSession();
}

void QuitSequence::finishPass (bool muteFirst, const std::function<void()>& quitNow)
{
    if (muteFirst)
    {
        host.startDeviceMute();
        state = State::waitingForMute;
        return;
    }
    host.finishQuit();
    quitNow();
}

void QuitSequence::endWithoutAsking()
{
    // A transfer that will not stop is cut off by the process's end.
    if (host.isTransferRunning())
        host.stopTransfer();
    state = State::finalPass;
    host.finishQuit();
}

void QuitSequence::ask (Question question, std::function<void()> goOn)
{
    asking = true;
    // The answer may come after the program has let go of the sequence.
    host.confirm (question, [self = juce::WeakReference<QuitSequence> (this), goOn = std::move (goOn)] (bool yes)
                  {
                      if (self == nullptr)
                          return;
                      self->asking = false;
                      if (yes)
                          goOn(); });
}

void QuitSequence::askAboutTransfer (std::function<void()> goOn)
{
    if (! host.isTransferRunning())
        return goOn();
    ask (Question::cancelTransfer, [this, goOn = std::move (goOn)]
         {
             if (host.stopTransfer())
                 goOn();
             else
                 ask (Question::forceQuit, goOn); });
}

bool QuitSequence::deviceMuteFinished()
{
    if (state != State::waitingForMute)
        return false;
    state = State::finalPass;
    return true;
}
