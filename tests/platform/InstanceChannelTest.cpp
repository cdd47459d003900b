#include "platform/InstanceChannel.h"
#include "tests/support/DispatchMessages.h"

#include <gtest/gtest.h>

namespace
{
// A name of its own, so runs side by side never meet.
juce::String channelName()
{
    return "tavrin-instance-test-" + juce::Uuid().toString();
}

bool runMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        dispatchMessagesFor (5);
    return done();
}

struct InstanceChannelLoop : ::testing::Test
{
    void SetUp() override { juce::MessageManager::getInstance(); }
    void TearDown() override { juce::MessageManager::deleteInstance(); }
};
} // namespace

// The listener hears each start as the message loop wakes it, on the message
// thread; a second listener under the same name stays silent and hears
// nothing; once the listener is gone nobody is told.
TEST_F (InstanceChannelLoop, TheListenerHearsEachLaterStartOnTheMessageThread)
{
    const auto name = channelName();
    juce::StringArray heard;
    bool heardOnMessageThread = true;
    int heardBySecond = 0;
    {
        InstanceChannel listener (name, [&] (const juce::String& message)
                                  {
                                      heardOnMessageThread = heardOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
                                      heard.add (message); });
        ASSERT_TRUE (listener.isListening());

        InstanceChannel second (name, [&] (const juce::String&)
                                { ++heardBySecond; });
        EXPECT_FALSE (second.isListening());

        EXPECT_TRUE (InstanceChannel::tellRunningInstance (name, "started"));
        EXPECT_TRUE (InstanceChannel::tellRunningInstance (name, "again"));
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return heard.size() == 2; },
                                       3000));
        EXPECT_EQ (heard.joinIntoString ("|"), "started|again");
        EXPECT_TRUE (heardOnMessageThread);
        EXPECT_EQ (heardBySecond, 0);
    }
    EXPECT_FALSE (InstanceChannel::tellRunningInstance (name, "started"));
}
