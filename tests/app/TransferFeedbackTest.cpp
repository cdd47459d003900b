// What a user sees of a transfer: the real window, a unit emulated over an
// in-memory port that takes its time to answer, and the cursor as the X
// server shows it.

#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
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
    CursorProbe probe;
    {
        AssembledProgram assembled;
        auto& window = assembled.window;
        auto& content = assembled.content();
        auto* bar = findChildComponent<ZEBProgressBar> (content);
        ASSERT_NE (bar, nullptr);

        EmulatedConnection link (assembled.program.getDeviceIO(), 3, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (link.connect());
        link.unit().addFault ({ VortanEmulator::Fault::lateReply, VortanEmulator::anyFunction, 1, 5, answerDelayMs });

        // The window on top, and the pointer over it.
        ASSERT_TRUE (runMessagesUntil ([&]
                                       {
                                           window.toFront (true);
                                           probe.movePointerTo (window.getScreenBounds().getCentre());
                                           return probe.isPointerOver (window.getWindowHandle()); },
                                       3000));
        runFor (200);
        // The framework's wait cursor as the server shows it over the window.
        const auto normal = probe.shownCursor();
        std::vector<unsigned long> watch;
        juce::MouseCursor::showWaitCursor();
        runMessagesUntil ([&]
                          { return (watch = probe.shownCursor()) != normal; },
                          2000);
        juce::MouseCursor::hideWaitCursor();
        ASSERT_NE (normal, watch) << "the probe tells the cursors apart";
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return probe.shownCursor() == normal; },
                                       2000));

        ASSERT_TRUE (assembled.program.getCommunicator().startQueryDevice());
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return bar->isVisible(); },
                                       5000));
        // The engine asks for the wait cursor on every tick of the transfer;
        // a component appearing under the pointer may reset it in between.
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return probe.shownCursor() == watch; },
                                       answerDelayMs / 2));
        EXPECT_TRUE (assembled.program.getCommunicator().isBusy());

        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return ! assembled.program.getCommunicator().isBusy(); },
                                       20000));
        runFor (50);
        EXPECT_FALSE (bar->isVisible());
        EXPECT_NE (probe.shownCursor(), watch);
    }
}
