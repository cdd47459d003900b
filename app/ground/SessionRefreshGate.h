#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** When the content's panels read the session again on a refresh tick: when
    the session's revision has moved since they last read it, and on every
    tenth tick whatever it says, so that a panel that strayed from the session
    comes back to it within a second. An idle session costs a tick no reads.

    Message thread only. */
class SessionRefreshGate
{
public:
    static constexpr int ticksBetweenReads = 10;

    /** Whether the panels read the session on this tick; true marks them read. */
    bool isDue (juce::uint32 revision)
    {
        if (revision == readRevision && ++ticksSinceRead < ticksBetweenReads)
            return false;
        readRevision = revision;
        ticksSinceRead = 0;
        return true;
    }

private:
    std::optional<juce::uint32> readRevision;
    int ticksSinceRead = 0;
};
