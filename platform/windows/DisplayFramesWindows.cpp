#include "platform/DisplayFrames.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
// While frames come it only looks now and then whether they still do.
constexpr int watchPeriodMs = 250;
// Frames stood in for come at about a 60 Hz display's rate.
constexpr int standInPeriodMs = 16;
// Real frames come every 17 ms or sooner; none for this long means none come.
constexpr double quietMs = 250.0;

// The framework keeps a window's frame listeners to itself.
struct PeerFrameListeners : juce::ComponentPeer
{
    static void callAll (juce::ComponentPeer& peer)
    {
        (peer.*&PeerFrameListeners::vBlankListeners).call ([] (juce::ComponentPeer::VBlankListener& listener)
                                                           { listener.onVBlank(); });
    }
};

std::vector<juce::ComponentPeer*> windows()
{
    std::vector<juce::ComponentPeer*> peers;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        peers.push_back (juce::ComponentPeer::getPeer (i));
    return peers;
}
} // namespace

// Listens to every window's frames to see whether real ones come.
struct DisplayFrameStandIn::Frames : private juce::Timer,
                                     private juce::ComponentPeer::VBlankListener
{
    Frames()
    {
        startTimer (watchPeriodMs);
    }

    ~Frames() override
    {
        stopTimer();
        for (auto* peer : windows())
            peer->removeVBlankListener (this);
    }

private:
    void onVBlank() override
    {
        if (! standingInNow)
            lastRealFrameMs = juce::Time::getMillisecondCounterHiRes();
    }

    void timerCallback() override
    {
        for (auto* peer : windows())
            peer->addVBlankListener (this);

        const bool quiet = juce::Time::getMillisecondCounterHiRes() - lastRealFrameMs > quietMs;
        if (quiet != standingIn)
        {
            standingIn = quiet;
            startTimer (standingIn ? standInPeriodMs : watchPeriodMs);
        }
        if (standingIn)
            standIn();
    }

    // A listener or a paint may close windows: each is looked up again first.
    void standIn()
    {
        const juce::ScopedValueSetter<bool> calling (standingInNow, true);
        for (auto* peer : windows())
        {
            if (juce::ComponentPeer::isValidPeer (peer))
                PeerFrameListeners::callAll (*peer);
            if (juce::ComponentPeer::isValidPeer (peer))
                peer->performAnyPendingRepaintsNow();
        }
    }

    double lastRealFrameMs = juce::Time::getMillisecondCounterHiRes();
    bool standingIn = false;
    bool standingInNow = false;
};

DisplayFrameStandIn::DisplayFrameStandIn()
    : frames (std::make_unique<Frames>())
{
}

DisplayFrameStandIn::~DisplayFrameStandIn() = default;
