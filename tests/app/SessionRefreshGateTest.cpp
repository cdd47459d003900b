/*
 * Checks when isDue lets a reader through: at the first call, at a changed revision, and after
 * enough refused ticks.
 */
#include "app/ground/SessionRefreshGate.h"

#include <gtest/gtest.h>

TEST (SessionRefreshGate, PanelsReadOnAMovedRevisionAndOnEveryTenthTickOtherwise)
{
    SessionRefreshGate gate;
    EXPECT_TRUE (gate.isDue (7)) << "the first tick reads, whatever the revision";
    for (int tick = 1; tick < SessionRefreshGate::ticksBetweenReads; ++tick)
        EXPECT_FALSE (gate.isDue (7)) << "tick " << tick;
    EXPECT_TRUE (gate.isDue (7)) << "a still session is read again once a second";

    // Uses up one tick first, so a count not restarted by revision 8 would come due inside the
    // loop.
    EXPECT_FALSE (gate.isDue (7));
    EXPECT_TRUE (gate.isDue (8)) << "a moved revision is read at once";
    for (int tick = 1; tick < SessionRefreshGate::ticksBetweenReads; ++tick)
        EXPECT_FALSE (gate.isDue (8)) << "the count starts again from the read";
    EXPECT_TRUE (gate.isDue (8));
}
