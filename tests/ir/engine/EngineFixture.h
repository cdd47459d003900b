/*
 * Wires a session and an engine to a fake owner and a recording sink, so that a test can run the
 * engine by hand. SetUp builds and attaches them; a test then fills slots with loadSlot, computes
 * the mix with mixAfterCycle and reads slot data with buffer.
 */
#pragma once

#include "EngineTestSupport.h"

#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/** Session and engine with a fake owner and a bound live sink (plots are
    made only with one); the tests run the engine's cycles themselves. */
struct EngineFixture : public ::testing::Test
{
    static constexpr int n = 16384; // a slot buffer's length

    FakeMixerOwner owner;
    RecordingLiveSink liveSink;
    std::unique_ptr<TavrinSession> session;
    // Declared after the session, so it is destroyed first, while the session and the owner it was
    // attached to still exist.
    std::unique_ptr<TavrinProcessing> engine;
    std::vector<std::unique_ptr<IRRecord>> records;

    void SetUp() override
    {
        owner.defaultProcessingMode = ProcessingMode::none;
        session = std::make_unique<TavrinSession> (&owner);
        engine = std::make_unique<TavrinProcessing>();
        engine->attach (*session, owner, &liveSink);
    }

    void loadSlot (int slot, unsigned seed, int length = 8192)
    {
        // The seed fixes both the noise and the names: seed 3 gives /irs/3.wav, called ir3.
        records.push_back (makeRecord ("/irs/" + juce::String (seed) + ".wav", "ir" + juce::String (seed), makeTestIR (length, seed), {}, 1, length));
        juce::Array<IRRecord*> array;
        array.add (records.back().get());
        session->loadSlots (array, slot);
    }

    std::vector<double> buffer (unsigned slot, int which) const
    {
        const juce::ScopedLock sl (session->getLock());
        const auto* b = session->getSlotBuffer (slot, which);
        return { b, b + n };
    }

    std::vector<double> mixAfterCycle()
    {
        engine->runCycle();
        std::vector<double> mix;
        engine->getMix (mix);
        return mix;
    }
};
