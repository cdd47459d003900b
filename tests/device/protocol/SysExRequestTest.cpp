/*
 * Follows a request from creation through sending, replies, completion or time-out to reset. Time
 * is always passed in as a millisecond count, so the tests need neither a clock nor waiting.
 * markSent starts the time-out, addReply restarts it and completes the request once the expected
 * count is reached, and checkTimeout is what turns silence into the timedOut state. getRawState
 * shows the stored state, while getState hides it as long as the request is busy.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/SysExRequest.h"

namespace
{
const auto reply = deviceFrame (3, 0x12, { 0x01, 0x00 });
}

TEST (SysExRequest, NewRequestDefaults)
{
    SysExRequest request;
    EXPECT_EQ (request.getFunctionId(), 0);
    EXPECT_EQ (request.getExpectedReplies(), 1);
    EXPECT_EQ (request.getTimeout(), 3000);
    EXPECT_EQ (request.getState(), SysExRequest::State::pending);
    EXPECT_FALSE (request.checkTimeout (1000000)); // never sent: never times out
}

TEST (SysExRequest, SilenceAfterTheLastReplyTimesItOut)
{
    SysExRequest request;
    request.setExpectedReplies (3);
    request.markSent (1000);
    EXPECT_FALSE (request.addReply (reply, 1500));
    EXPECT_FALSE (request.addReply (reply, 4000));

    // Already 5000 after sending, so measuring from markSent instead of from the last reply would
    // time out here.
    EXPECT_FALSE (request.checkTimeout (6000)); // 3000 after the first reply, 2000 after the second
    EXPECT_FALSE (request.checkTimeout (7000)); // exactly the time-out: not yet
    EXPECT_TRUE (request.checkTimeout (7001));
    EXPECT_EQ (request.getState(), SysExRequest::State::timedOut);
}

TEST (SysExRequest, TimeOutIsMeasuredAcrossTheCounterWrap)
{
    SysExRequest request;
    request.markSent (0xFFFFFF00u);
    // The sum wraps to 2744, less than the send time. Unsigned subtraction still gives 3000,
    // whereas comparing against a computed deadline could go wrong here.
    EXPECT_FALSE (request.checkTimeout (0xFFFFFF00u + 3000u)); // wrapped past zero, 3000 ms later
    EXPECT_TRUE (request.checkTimeout (0xFFFFFF00u + 3001u));
}

TEST (SysExRequest, ReachingTheCountCompletesAndLaterRepliesAreDropped)
{
    SysExRequest request;
    request.markSent (10);
    // True is returned by the reply that completes the request. The late one gets false, is not
    // stored and does not move the completion time.
    EXPECT_TRUE (request.addReply (reply, 20));
    EXPECT_FALSE (request.addReply (reply, 30));
    EXPECT_EQ (request.getNumReplies(), 1);
    EXPECT_EQ (request.getState(), SysExRequest::State::complete);
    EXPECT_EQ (request.getCompletedTime(), 20u);
    EXPECT_FALSE (request.checkTimeout (100000));

    juce::MidiMessage out;
    EXPECT_TRUE (request.getReply (out, 0));
    EXPECT_EQ (bytesOf (out), bytesOf (reply));
    EXPECT_FALSE (request.getReply (out, 1));
}

TEST (SysExRequest, LoweringTheCountBelowTheRepliesCompletes)
{
    SysExRequest request;
    request.setExpectedReplies (5);
    request.markSent (0);
    request.addReply (reply, 1);
    request.addReply (reply, 2);
    EXPECT_EQ (request.getRawState(), SysExRequest::State::pending);

    // Two replies are already in, so the setter itself must complete the request; no further
    // addReply may come to do it.
    request.setExpectedReplies (2);
    EXPECT_EQ (request.getRawState(), SysExRequest::State::complete);

    SysExRequest unanswered;
    unanswered.setExpectedReplies (0); // no replies yet: the I/O thread decides
    EXPECT_EQ (unanswered.getRawState(), SysExRequest::State::pending);
}

TEST (SysExRequest, StateReadsPendingWhileBusy)
{
    SysExRequest request;
    request.setBusy (true);
    // The reply completes the request even though it was never marked as sent and is busy; only
    // getState holds the result back.
    request.addReply (reply, 5);
    EXPECT_EQ (request.getRawState(), SysExRequest::State::complete);
    EXPECT_EQ (request.getState(), SysExRequest::State::pending);
    request.setBusy (false);
    EXPECT_EQ (request.getState(), SysExRequest::State::complete);
}

TEST (SysExRequest, ResetKeepsMessageAndReplies)
{
    SysExRequest request (deviceFrame (3, 0x12, { 0x05, 0x00 }));
    request.setExpectedReplies (3);
    request.setOwnerFlags (SysExRequest::keepAfterAnswer);
    request.markSent (50);
    request.addReply (reply, 60);
    request.setBusy (true);

    // The message stays so that the request can be sent again. Count, owner flags, busy mark and
    // activity time go back to their defaults, while the time-out takes the value passed in.
    request.reset (500);
    EXPECT_EQ (request.getFunctionId(), 0x12);
    EXPECT_EQ (request.getNumReplies(), 1);
    EXPECT_EQ (request.getExpectedReplies(), 1);
    EXPECT_EQ (request.getTimeout(), 500);
    EXPECT_EQ (request.getLastActivityTime(), 0u);
    EXPECT_EQ (request.getOwnerFlags(), 0);
    EXPECT_FALSE (request.isBusy());
    // Far beyond the 500 just set, yet no time-out: after a reset the request counts as unsent
    // until markSent is called again.
    EXPECT_FALSE (request.checkTimeout (100000));
}
