/*
 * Drives QuitSequence against a scripted host and checks which calls it makes, in which order, and
 * whether the quit goes through. The host answers the state queries from plain fields, logs the
 * actions as strings and parks each question with its callback until the test answers it. A table
 * runs sequences of close, mute-end and terminate events, and each row compares the quit flag, the
 * log and the final state. Separate tests cover what a table row cannot express: a link that drops
 * during the mute, a second request while a question is open, and an answer that comes after the
 * sequence is destroyed.
 */
#include "app/ground/QuitSequence.h"
#include "device/protocol/DeviceModel.h"

#include <gtest/gtest.h>

namespace
{
using Question = QuitSequence::Question;
using State = QuitSequence::State;

// The window as the sequence sees it, with the user's answers scripted. A
// question stays open until the test answers it, as a box stays open after
// the call that showed it has returned.
struct ScriptedHost : QuitSequence::Host
{
    bool modified = false;
    int model = noDeviceModel;
    bool connected = false;
    bool transferRunning = false;
    // What stopTransfer() reports back; false plays a transfer that refuses to stop, which leads
    // to the force-quit question.
    bool transferStops = true;
    // The user's answers in the order asked; a question not listed is cancelled.
    std::vector<std::pair<Question, bool>> answers;

    // The log the tests compare whole, so a call that is missing, extra or out of order fails the
    // test.
    std::vector<std::string> calls;

    bool isSessionModified() override { return modified; }
    int getConnectedModel() override { return model; }
    bool isDeviceConnected() override { return connected; }
    bool isTransferRunning() override { return transferRunning; }
    bool stopTransfer() override
    {
        calls.push_back ("stop transfer");
        return transferStops;
    }
    void startDeviceMute() override { calls.push_back ("mute"); }
    void confirm (Question question, std::function<void (bool)> answered) override
    {
        calls.push_back (question == Question::unsavedSession ? "ask unsaved" : question == Question::cancelTransfer ? "ask transfer"
                                                                                                                     : "ask force");
        // The callback is stored and not run here, so requestQuit() returns with its question
        // still undecided.
        open.emplace_back (question, std::move (answered));
    }

    /** Answers the open questions, and those their answers raise, from the script. */
    void answerAll()
    {
        while (! open.empty())
        {
            // The entry is moved out and erased before its callback runs, because the callback may
            // ask the next question and so append to this same vector. The loop then picks that
            // question up: answering "ask unsaved" can raise "ask transfer", which is answered in
            // the next round.
            auto [question, answered] = std::move (open.front());
            open.erase (open.begin());
            answered (takeAnswer (question));
        }
    }

    bool takeAnswer (Question question)
    {
        // Takes the first answer listed for this kind of question and uses it up, so a question
        // asked twice needs two entries. With { unsavedSession, false } and then { unsavedSession,
        // true }, the first asking is cancelled and the second accepted.
        for (auto it = answers.begin(); it != answers.end(); ++it)
            if (it->first == question)
            {
                const bool answer = it->second;
                answers.erase (it);
                return answer;
            }
        return false;
    }

    // Questions asked and not yet answered, oldest first. The callbacks live in the host and can
    // therefore outlast the sequence that passed them in.
    std::vector<std::pair<Question, std::function<void (bool)>>> open;
    void finishQuit() override { calls.push_back ("finish"); }
};

enum class Event
{
    close,
    muteEnded,
    // The system ends the program; the caller quits whatever was decided.
    terminate
};

// One row of the table: the host's starting state, the scripted answers, the events to play, and
// then what must have come of them.
struct Case
{
    const char* name;
    bool modified;
    int model;
    bool transferRunning;
    bool transferStops;
    std::vector<std::pair<Question, bool>> answers;
    std::vector<Event> events;
    std::vector<std::string> expectedCalls;
    bool quits;
    State finalState;
};

// The connected models 3, 6, 16 and 17 are muted before the quit, while 8 and 9 are not. For a
// muted unit the first close logs "mute" and leaves the quit waiting; it goes on at the next close
// or when the mute ends. Take model 16, modified, with close and muteEnded: the close logs "mute",
// the mute's end requests the quit again, which logs "ask unsaved", and the accepted answer logs
// "finish" in state finalPass.
const Case cases[] = {
    { "nothing to keep", false, noDeviceModel, false, true, {}, { Event::close }, { "finish" }, true, State::normal },
    { "unsaved, user quits", true, noDeviceModel, false, true, { { Question::unsavedSession, true } }, { Event::close }, { "ask unsaved", "finish" }, true, State::normal },
    { "unsaved, user cancels", true, noDeviceModel, false, true, {}, { Event::close }, { "ask unsaved" }, false, State::normal },
    { "floor unit asks at once and is not muted", true, 8, false, true, { { Question::unsavedSession, true } }, { Event::close }, { "ask unsaved", "finish" }, true, State::normal },
    { "unknown model is not waited for", false, 9, false, true, {}, { Event::close }, { "finish" }, true, State::normal },
    { "muted unit: first pass mutes and waits", true, 3, false, true, {}, { Event::close }, { "mute" }, false, State::waitingForMute },
    { "second close while muting asks and quits at once", true, 6, false, true, { { Question::unsavedSession, true } }, { Event::close, Event::close }, { "mute", "ask unsaved", "finish" }, true, State::waitingForMute },
    { "second close while muting, cancel keeps waiting", true, 6, false, true, {}, { Event::close, Event::close }, { "mute", "ask unsaved" }, false, State::waitingForMute },
    { "second close with nothing to keep quits at once", false, 16, false, true, {}, { Event::close, Event::close }, { "mute", "finish" }, true, State::waitingForMute },
    { "mute ends: the final pass asks and quits", true, 16, false, true, { { Question::unsavedSession, true } }, { Event::close, Event::muteEnded }, { "mute", "ask unsaved", "finish" }, true, State::finalPass },
    { "cancel in the final pass keeps the unit muted", true, 17, false, true, {}, { Event::close, Event::muteEnded }, { "mute", "ask unsaved" }, false, State::finalPass },
    { "a quit after that cancel does not mute again", true, 17, false, true, { { Question::unsavedSession, false }, { Question::unsavedSession, true } }, { Event::close, Event::muteEnded, Event::close }, { "mute", "ask unsaved", "ask unsaved", "finish" }, true, State::finalPass },
    { "transfer: OK stops it, then the unit is muted", false, 3, true, true, { { Question::cancelTransfer, true } }, { Event::close }, { "ask transfer", "stop transfer", "mute" }, false, State::waitingForMute },
    { "transfer: cancel keeps it running", false, noDeviceModel, true, true, {}, { Event::close }, { "ask transfer" }, false, State::normal },
    { "transfer that will not stop: force quit", false, noDeviceModel, true, false, { { Question::cancelTransfer, true }, { Question::forceQuit, true } }, { Event::close }, { "ask transfer", "stop transfer", "ask force", "finish" }, true, State::normal },
    { "transfer that will not stop: cancel", false, noDeviceModel, true, false, { { Question::cancelTransfer, true } }, { Event::close }, { "ask transfer", "stop transfer", "ask force" }, false, State::normal },
    { "mute end with no quit waiting changes nothing", false, 3, false, true, {}, { Event::muteEnded }, {}, false, State::normal },
    { "the system ends it: nothing asked, the transfer stopped", true, 3, true, false, {}, { Event::terminate }, { "stop transfer", "finish" }, true, State::finalPass },
    { "the system ends it while the mute runs", true, 6, false, true, {}, { Event::close, Event::terminate }, { "mute", "finish" }, true, State::finalPass },
};
} // namespace

TEST (QuitSequence, EventsAndAnswersDecideWhetherTheProgramQuits)
{
    for (auto& c : cases)
    {
        ScriptedHost host;
        host.modified = c.modified;
        host.model = c.model;
        // The link follows from the model, so a row cannot describe a unit that is connected
        // without a model.
        host.connected = c.model != noDeviceModel;
        host.transferRunning = c.transferRunning;
        host.transferStops = c.transferStops;
        host.answers = c.answers;

        QuitSequence sequence (host);
        // Set across all events of the row, so it tells whether the quit went through at any
        // point, not just at the last event.
        bool quits = false;
        const auto close = [&]
        {
            sequence.requestQuit ([&]
                                  { quits = true; });
            // Answers at once whatever the request asked, including the questions that follow from
            // an answer, so the next event finds no box open.
            host.answerAll();
        };
        for (auto event : c.events)
        {
            if (event == Event::close)
                close();
            else if (event == Event::terminate)
            {
                // No callback is passed and no question answered here; the flag is set by hand
                // since the caller quits regardless. For these rows the log and the state carry
                // the check.
                sequence.endWithoutAsking();
                quits = true;
            }
            else if (sequence.deviceMuteFinished())
                close();
        }
        // Expectations that do not abort, so one failing row is named and the remaining rows still
        // run.
        EXPECT_EQ (quits, c.quits) << c.name;
        EXPECT_EQ (host.calls, c.expectedCalls) << c.name;
        EXPECT_EQ (sequence.getState(), c.finalState) << c.name;
    }
}

TEST (QuitSequence, LinkDroppedWhileWaitingForTheMuteResumesTheQuit)
{
    ScriptedHost host;
    host.model = 7;
    host.connected = true;
    QuitSequence sequence (host);
    bool quits = false;
    const auto quitNow = [&]
    { quits = true; };
    // The session is unmodified and no transfer runs, so the request raises no question and stops
    // at the mute alone.
    sequence.requestQuit (quitNow);
    EXPECT_FALSE (quits);

    // The unit vanishes before its mute has ended. The end must still be reported as one a quit
    // waits for, and the second request must go through without a unit and without a second
    // "mute".
    host.connected = false;
    host.model = noDeviceModel;
    ASSERT_TRUE (sequence.deviceMuteFinished());
    sequence.requestQuit (quitNow);
    EXPECT_TRUE (quits);
    EXPECT_EQ (host.calls, (std::vector<std::string> { "mute", "finish" }));
}

// The question waits for its answer: nothing is decided meanwhile, and a
// second close while it is open asks nothing more.
TEST (QuitSequence, AQuitGoesOnOnlyWhenItsQuestionIsAnswered)
{
    // Two reasons to ask at once, an unsaved session and a running transfer, which must be asked
    // one after the other.
    ScriptedHost host;
    host.modified = true;
    host.transferRunning = true;
    QuitSequence sequence (host);
    int quits = 0;
    const auto quitNow = [&]
    { ++quits; };

    sequence.requestQuit (quitNow);
    // The second request arrives while the first one's question is open: one question stays open
    // and nothing new is logged.
    sequence.requestQuit (quitNow);
    ASSERT_EQ (host.open.size(), 1u);
    EXPECT_EQ (quits, 0);
    EXPECT_EQ (host.calls, (std::vector<std::string> { "ask unsaved" }));

    // The script is filled in now; until here an answer would have counted as a cancel. The
    // transfer question does not exist yet and opens from within the first answer.
    host.answers = { { Question::unsavedSession, true }, { Question::cancelTransfer, true } };
    host.answerAll();
    // Two requests were made, but the program is told to quit once.
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (host.calls, (std::vector<std::string> { "ask unsaved", "ask transfer", "stop transfer", "finish" }));
}

// A box answered after the program has gone leaves nothing to run.
TEST (QuitSequence, AnAnswerAfterTheSequenceHasGoneIsDropped)
{
    // Declared outside the inner block, so the host and the callback it holds outlive the
    // sequence.
    ScriptedHost host;
    host.modified = true;
    bool quits = false;
    {
        QuitSequence sequence (host);
        sequence.requestQuit ([&]
                              { quits = true; });
    }
    host.answers = { { Question::unsavedSession, true } };
    // Runs the stored callback after the sequence is destroyed. It must neither touch the sequence
    // nor call the quit function, so no "finish" joins the log.
    host.answerAll();
    EXPECT_FALSE (quits);
    EXPECT_EQ (host.calls, (std::vector<std::string> { "ask unsaved" }));
}
