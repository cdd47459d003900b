// What a user sees of a transfer: the real window, a unit emulated over an
// in-memory port that takes its time to answer, and the cursor as the X
// server shows it.

#include "app/MainAppWindow.h"
#include "app/TavrinDialog.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/CursorProbe.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Well past the 125 ms after which a transaction shows its progress.
constexpr int answerDelayMs = 800;

void runFor (int milliseconds)
{
    runMessagesUntil ([]
                      { return false; },
                      milliseconds);
}
} // namespace

TEST (TransferFeedback, ATransferLongerThan125MsShowsTheProgressBarAndTheWaitCursor)
{
    ScopedTestHome home;
    DeviceIOCleanup deviceIO;
    CursorProbe probe;
    const auto watch = probe.watchCursor();
    ASSERT_FALSE (watch.empty());
    {
        MainAppWindow window ("Quarvel Audio Systems - Tavrin 3");
        auto& content = *window.getContent();
        auto* bar = content.getProgressBar();
        ASSERT_NE (bar, nullptr);

        EmulatedConnection link (*MidiProcessing::getInstance(), 3, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (link.connect());
        link.unit().addFault ({ VortanEmulator::Fault::lateReply, VortanEmulator::anyFunction, 1, 5, answerDelayMs });

        probe.movePointerTo (window.getScreenBounds().getCentre());
        runFor (200);
        EXPECT_NE (probe.shownCursor(), watch);

        ASSERT_TRUE (content.getCommunicator()->startQueryDevice());
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return bar->isVisible(); },
                                       5000));
        EXPECT_EQ (probe.shownCursor(), watch);

        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return ! content.getCommunicator()->isBusy(); },
                                       20000));
        runFor (50);
        EXPECT_FALSE (bar->isVisible());
        EXPECT_NE (probe.shownCursor(), watch);
    }
}
