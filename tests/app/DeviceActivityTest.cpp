// What the panels hear of the unit: the device activity on the transaction
// engine of an emulated unit, over the in-memory port.

#include "app/connection/DeviceActivity.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IRSyxImage.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

namespace
{
/** Writes down each call the activity makes, with the state it shows then. */
class HeardActivity : public DeviceActivity::Listener
{
public:
    explicit HeardActivity (DeviceActivity& activityToHear) : activity (activityToHear) { activity.addListener (this); }
    ~HeardActivity() override { activity.removeListener (this); }

    void deviceLinkChanged() override
    {
        heard.add (juce::String ("link ") + (activity.isLinked() ? "up" : "down") + (activity.arePortsOpen() ? ", ports open" : ", ports closed"));
    }
    void deviceTransfersChanged() override
    {
        juce::StringArray running;
        if (activity.isSending())
            running.add ("sending");
        if (activity.isReadingCabNames())
            running.add ("names");
        if (activity.isReadingPreset())
            running.add ("preset");
        heard.add ("running: " + (running.isEmpty() ? juce::String ("none") : running.joinIntoString (" ")));
    }
    void deviceTransactionFailed() override { heard.add ("failed"); }
    void deviceLinkLost() override { heard.add ("link lost"); }
    void imageSendEnded() override
    {
        heard.add (activity.getLastSendResult() == DeviceActivity::SendResult::done ? "send done" : "send failed");
    }
    void cabNamesRead() override { heard.add ("names read"); }
    void presetRead() override { heard.add ("preset read"); }

    juce::StringArray heard;

private:
    DeviceActivity& activity;
};

/** An identified unit, and an activity that begins to listen after that. */
struct ActivityRig
{
    ActivityRig() : rig (7, EmulatedConnection::Transport::inMemory, 200)
    {
        identified = rig.isLinked() && rig.identify();
        activity = std::make_unique<DeviceActivity> (rig.comm);
        hearing = std::make_unique<HeardActivity> (*activity);
    }

    bool startSend()
    {
        DeviceInfo device;
        rig.comm.getDeviceInfo (device);
        return encodeIRBlockToSyx (IRDataBlock {}, LocationKind::scratchPad, 0, device, nullptr, image)
               && rig.comm.startSendIR (image.getData(), (int) image.getSize());
    }

    EngineRig rig;
    bool identified = false;
    juce::MemoryBlock image;
    std::unique_ptr<DeviceActivity> activity;
    std::unique_ptr<HeardActivity> hearing;
};
} // namespace

// Each transfer a panel waits for is heard to start and to end, with its
// outcome after the state that shows it over; a refused frame fails the send.
TEST (DeviceActivity, HearsEachTransferStartAndEnd)
{
    const struct
    {
        const char* what;
        bool refuseFrame;
        std::function<bool (ActivityRig&)> start;
        juce::StringArray expected;
    } cases[] = {
        { "send", false, [] (ActivityRig& r)
          { return r.startSend(); },
          { "running: sending", "running: none", "send done" } },
        { "refused send", true, [] (ActivityRig& r)
          { return r.startSend(); },
          { "running: sending", "running: none", "failed", "send failed" } },
        { "cab names", false, [] (ActivityRig& r)
          { return r.rig.comm.startRefreshCabNames(); },
          { "running: names", "running: none", "names read" } },
        { "preset", false, [] (ActivityRig& r)
          { return r.rig.comm.startLoadPreset(); },
          { "running: preset", "running: none", "preset read" } },
    };

    for (const auto& c : cases)
    {
        ActivityRig r;
        ASSERT_TRUE (r.identified) << c.what;
        if (c.refuseFrame)
            r.rig.unit().addFault ({ VortanEmulator::Fault::errorStatus, SYSEX_CABIR_DATA, 5, 3 });
        ASSERT_TRUE (c.start (r)) << c.what;
        ASSERT_TRUE (r.rig.runUntilIdle()) << c.what;
        EXPECT_EQ (r.hearing->heard, c.expected) << c.what;
        EXPECT_EQ (r.activity->getLastSendResult() == DeviceActivity::SendResult::done, juce::String (c.what) == "send") << c.what;
    }
}

// The end of a send and the begin of the name read that follows it are
// delivered after both ticks: when the end is read, the names are already
// being read. The send is still heard to end well.
TEST (DeviceActivity, ASendsEndHiddenByTheNextEventIsStillHeard)
{
    ActivityRig r;
    ASSERT_TRUE (r.identified);
    ASSERT_TRUE (r.startSend());
    const auto sending = [&r]
    { return r.rig.comm.getTransaction (TransactionId::sendIR).isActive(); };
    for (int i = 0; i < 5000 && sending(); ++i)
    {
        r.rig.tickOnly();
        if (sending())
            r.rig.settle();
    }
    ASSERT_FALSE (sending());
    ASSERT_TRUE (r.rig.comm.startRefreshCabNames());
    r.rig.tickOnly();
    r.rig.settle();

    EXPECT_EQ (r.rig.recorder.events.back(), (int) commEventRefreshCabNamesBegin);
    EXPECT_EQ (r.hearing->heard, juce::StringArray ({ "running: sending", "running: names", "send done" }));
    EXPECT_EQ (r.rig.unit().getUploadedImage(), r.image);
}

// The device tick reports the link every 10 ms; listeners hear a change of
// the link or of the ports only. A link lost is heard from the engine.
TEST (DeviceActivity, HearsTheLinkOnlyWhenItChanges)
{
    ActivityRig r;
    ASSERT_TRUE (r.identified);
    auto& activity = *r.activity;
    EXPECT_FALSE (activity.isLinked());

    activity.updateLink (true);
    activity.updateLink (true);
    r.rig.io.disconnect();
    activity.updateLink (true);
    activity.updateLink (false);
    activity.updateLink (false);
    r.rig.comm.notifyConnectionLost();
    r.rig.settle();

    EXPECT_EQ (r.hearing->heard, juce::StringArray ({ "link up, ports open", "link up, ports closed", "link down, ports closed", "link lost" }));
    EXPECT_FALSE (activity.isLinked());
}
