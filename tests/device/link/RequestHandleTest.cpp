// The owning request handle against the emulated unit: a request let go of
// while queued never reaches the unit; one let go of while on the wire is
// kept by the I/O object until its thread has retired it (AddressSanitizer
// would catch the thread touching a deleted request).

#include "device/link/RequestHandle.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
constexpr int model = 3;
constexpr int lateMs = 200;
constexpr int waitMs = 3000;

std::unique_ptr<SysExRequest> versionQuery()
{
    juce::MidiMessage message;
    buildQueryVersion (message, model);
    auto request = std::make_unique<SysExRequest>();
    request->setMessage (message);
    return request;
}

std::unique_ptr<SysExRequest> sysInfoQuery()
{
    juce::MidiMessage message;
    buildGetSysInfo (message, model);
    auto request = std::make_unique<SysExRequest>();
    request->setMessage (message);
    return request;
}

class RequestHandleTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    EmulatedConnection link { io, model, EmulatedConnection::Transport::inMemory };
};

TEST_F (RequestHandleTest, LettingGoWithdrawsAQueuedRequestAndParksOneOnTheWire)
{
    ASSERT_TRUE (link.connect());
    link.unit().addFault ({ VortanEmulator::Fault::lateReply, SYSEX_QUERY_VERSION, 1, 0, lateMs });

    RequestHandle onWire, queued;
    ASSERT_TRUE (onWire.send (&io, versionQuery()));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return link.unit().countReceivedFrames (SYSEX_QUERY_VERSION) == 1; },
                                    waitMs));
    ASSERT_TRUE (queued.send (&io, sysInfoQuery()));

    queued.reset();
    onWire.reset();
    EXPECT_FALSE (onWire);

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! io.hasPendingRequests(); },
                                    waitMs));
    pumpMessagesFor (lateMs);
    EXPECT_EQ (link.unit().countReceivedFrames (SYSEX_GET_SYSINFO), 0);

    // The link still works after both.
    RequestHandle next;
    ASSERT_TRUE (next.send (&io, sysInfoQuery()));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return next->getState() == SysExRequest::State::complete; },
                                    waitMs));
}

TEST_F (RequestHandleTest, RequestQueuedWithTheThreadStoppedFailsWhenAsked)
{
    RequestHandle handle;
    ASSERT_TRUE (handle.send (&io, versionQuery()));
    EXPECT_TRUE (handle->isBusy());
    EXPECT_TRUE (handle.failIfStranded());
    EXPECT_FALSE (handle->isBusy());
    EXPECT_EQ (handle->getState(), SysExRequest::State::timedOut);
    EXPECT_FALSE (io.hasPendingRequests());
    EXPECT_FALSE (handle.failIfStranded()) << "nothing left to take back";
}
} // namespace
