// The engine's thread as the kernel shows it: asleep with no time-out until
// something changes.
#include "../EngineFixture.h"
#include "ThreadView.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{
/** The one thread that start made, or 0. ThreadSanitizer starts a thread of
    its own beside a process's first one: a thread made and ended first keeps
    that out of the count. */
pid_t threadStartedBy (const std::function<void()>& start)
{
    std::thread ([] {}).join();
    const auto before = threadview::listThreads();
    start();
    std::vector<pid_t> started;
    for (const auto thread : threadview::listThreads())
        if (before.count (thread) == 0)
            started.push_back (thread);
    return started.size() == 1 ? started.front() : 0;
}

bool plotCounterMoves (const TavrinProcessing& engine, int from)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (engine.getPlotCounter() == from && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (2);
    return engine.getPlotCounter() != from;
}
} // namespace

// Between changes the thread sleeps with no time-out (a cycling thread only
// ever waits out its period); each kind of change wakes it and is mixed.
TEST_F (EngineFixture, TheThreadSleepsUntilSomethingChanges)
{
    if (! threadview::isAvailable())
        GTEST_SKIP() << "the kernel shows no thread's waits here";
    loadSlot (0, 81);
    loadSlot (1, 82);
    const auto thread = threadStartedBy ([this]
                                         { engine->startProcessing (*session, owner, &liveSink); });
    ASSERT_NE (thread, 0);

    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        { "a level", [this]
          { session->setSlotLevel (1, -6.0); } },
        { "the series flag", [this]
          { session->setSerialMix (true); } },
        { "a loaded IR", [this]
          { loadSlot (2, 83); } },
        { "a recompute request", [this]
          { engine->requestRecompute(); } },
        { "bypass", [this]
          { engine->setBypass (true); } },
        { "live mode on", [this]
          { engine->startLiveMode(); } },
        { "live mode off", [this]
          { engine->stopLiveMode(); } },
    };
    for (const auto& c : changes)
    {
        ASSERT_TRUE (threadview::eventually ([thread]
                                             { return threadview::sleepsUntilWoken (thread); }))
            << "the thread still cycles before " << c.what;
        const auto before = engine->getPlotCounter();
        c.change();
        EXPECT_TRUE (plotCounterMoves (*engine, before)) << c.what << " woke no cycle";
    }

    // The session keeps the signal after the engine is gone; it then does nothing.
    engine.reset();
    session->setSlotLevel (0, -1.0);
}
