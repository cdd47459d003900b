#pragma once

#include <juce_core/juce_core.h>

/** Decides, step by step, whether the program may quit now. Units that keep
    sounding after the editor goes away are muted first: the first pass starts
    the mute and refuses; the end of the mute (or its failure, or the link going
    away) runs the final pass. A second quit while the mute runs quits at once. The unsaved-session question is asked in the pass
    that really quits, so work is never lost and a quit never waits for ever.
    Questions do not block: a pass goes on when the user has answered, and a
    quit requested while a question is open is left to that question.

    Message thread only. */
class QuitSequence
{
public:
    enum class Question
    {
        unsavedSession,
        cancelTransfer,
        forceQuit
    };

    /** What the sequence asks of the window it decides for. */
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual bool isSessionModified() = 0;
        /** The identified unit's model byte, noDeviceModel when none. */
        virtual int getConnectedModel() = 0;
        virtual bool isDeviceConnected() = 0;
        virtual bool isTransferRunning() = 0;
        /** Stops the running transfer; false when it could not be stopped. */
        virtual bool stopTransfer() = 0;
        virtual void startDeviceMute() = 0;
        /** Asks the user without blocking; answered runs once with true for
            the answer that goes on ("Quit" or "OK"). */
        virtual void confirm (Question question, std::function<void (bool)> answered) = 0;
        /** Closes the audio device and keeps the window's state. */
        virtual void finishQuit() = 0;
    };

    enum class State
    {
        normal,
        /** The first pass started the unit's mute and refused. */
        waitingForMute,
        finalPass
    };

    explicit QuitSequence (Host& hostToUse) : host (hostToUse) {}

    /** One quit request. When the program may quit, the host's finishQuit
        runs and then quitNow; when it may not (yet), nothing more happens. */
    void requestQuit (std::function<void()> quitNow);

    /** The system ends the program (a logout, a shutdown, a kill): nothing is
        asked and nothing waited for. A running transfer is stopped and the
        window's state kept; the caller quits at once. */
    void endWithoutAsking();

    /** The mute ended, failed, or the link went away while it ran: true when a
        quit was waiting for it, which the caller then runs again as the final
        pass. */
    bool deviceMuteFinished();

    State getState() const { return state; }

    /** Models that are muted before the program lets go of them. */
    static bool needsMuteBeforeQuit (int model);

    static const char* textFor (Question question);

private:
    /** Asks the question and runs goOn when the user answers it so. */
    void ask (Question question, std::function<void()> goOn);
    void askAboutTransfer (std::function<void()> goOn);
    void finishPass (bool muteFirst, const std::function<void()>& quitNow);

    Host& host;
    State state = State::normal;
    bool asking = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuitSequence)
};
