// The thread rules the session and the engine state in their headers are
// checked at their entry points: a call from the wrong thread fails the run.

#include "EngineTestSupport.h"

#include "base/ThreadCheck.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#if TAVRIN_THREAD_CHECKS

namespace
{
// Atomic because the failure handler runs on whichever thread broke the rule, while the test
// thread reads the results.
std::atomic<int> failures { 0 };
std::atomic<tavrin::ThreadRole> lastExpected { tavrin::ThreadRole::none };

// Returning instead of aborting lets the checked call carry on, so one call can add more than one
// failure.
void recordFailure (tavrin::ThreadRole expected, const char*, int)
{
    ++failures;
    lastExpected = expected;
}

// Records broken rules in place of aborting, for as long as it lives.
struct ThreadFailureRecorder
{
    // Both values are cleared before the handler goes in, so nothing recorded by an earlier test
    // carries over.
    ThreadFailureRecorder()
    {
        failures = 0;
        lastExpected = tavrin::ThreadRole::none;
        previous = tavrin::setThreadCheckFailureHandler (recordFailure);
    }

    ~ThreadFailureRecorder() { tavrin::setThreadCheckFailureHandler (previous); }

    tavrin::threadcheck::FailureHandler previous = nullptr;
};

void onOtherThread (const std::function<void()>& call)
{
    // The join makes the call's failures visible to the caller and keeps whatever the call
    // captured by reference alive until it ends.
    std::thread other (call);
    other.join();
}
} // namespace

TEST (ThreadRules, MessageThreadMembersFailWhenCalledFromAnotherThread)
{
    FakeMixerOwner owner;
    TavrinSession session (&owner);
    TavrinProcessing engine;
    // Declared last and so destroyed first: the session and engine are built and torn down under
    // the previous handler.
    ThreadFailureRecorder recorder;

    struct Case
    {
        const char* member;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "TavrinSession::setSerialMix", [&]
          { session.setSerialMix (true); } },
        { "TavrinSession::setSlotMuted", [&]
          { session.setSlotMuted (0, true); } },
        { "TavrinSession::resetSession", [&]
          { session.resetSession(); } },
        { "TavrinProcessing::startLiveMode", [&]
          { engine.startLiveMode(); } },
    };

    for (const auto& c : cases)
    {
        // The off-thread call of the case before left the count above zero.
        failures = 0;
        // Running the same call here first shows that a later failure comes from the thread and
        // not from the call itself.
        c.call();
        EXPECT_EQ (failures.load(), 0) << c.member << " on the message thread";

        onOtherThread (c.call);
        EXPECT_GT (failures.load(), 0) << c.member << " on another thread";
        EXPECT_EQ (lastExpected.load(), tavrin::ThreadRole::message) << c.member;
    }
}

TEST (ThreadRules, NamedRoleHoldsOnlyOnTheThreadThatTookIt)
{
    ThreadFailureRecorder recorder;

    onOtherThread ([]
                   {
        // The role ends with the lambda, before the join returns, so none is left when the test
        // thread checks below.
        const tavrin::ScopedThreadRole role (tavrin::ThreadRole::mixEngine);
        TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::mixEngine); });
    EXPECT_EQ (failures.load(), 0);

    TAVRIN_ASSERT_THREAD (tavrin::ThreadRole::mixEngine);
    EXPECT_EQ (failures.load(), 1) << "the role ended with its scope, on its own thread";
    EXPECT_EQ (lastExpected.load(), tavrin::ThreadRole::mixEngine);
}

TEST (ThreadRulesDeathTest, ABrokenRuleAbortsTheRunWhenNothingRecordsIt)
{
    // This style runs the test binary afresh for the child process instead of going on from a bare
    // fork, which matters as the statement starts a thread.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // No recorder lives here, so the default handler acts; the abort hits only the child, whose
    // error output must contain the text.
    EXPECT_DEATH (onOtherThread ([]
                                 {
        TavrinSession session (nullptr);
        session.setSerialMix (true); }),
                  "called off the message thread");
}

#endif
