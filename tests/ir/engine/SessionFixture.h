/*
 * Gives tests a new session with a fake owner, and records that are built in memory and kept by
 * the fixture. The derived fixture adds a temporary folder for tests that save and reload
 * documents.
 */
#pragma once

#include "EngineTestSupport.h"

#include "ir/engine/TavrinSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A session with a fake owner, and IR records made in memory.
struct SessionFixture : public ::testing::Test
{
    FakeMixerOwner owner;
    std::unique_ptr<TavrinSession> session;
    std::vector<std::unique_ptr<IRRecord>> records;

    void SetUp() override
    {
        session = std::make_unique<TavrinSession> (&owner);
    }

    // The returned pointer stays valid as more records are added, since the vector moves its
    // unique_ptrs and not the records.
    IRRecord* record (const juce::String& name, unsigned seed, int length = 8192)
    {
        records.push_back (makeRecord ("/irs/" + name + ".wav", name, makeTestIR (length, seed), {}, 1, length));
        return records.back().get();
    }

    void load (std::initializer_list<IRRecord*> list, int firstSlot)
    {
        juce::Array<IRRecord*> array;
        for (auto* r : list)
            array.add (r);
        session->loadSlots (array, firstSlot);
    }

    juce::String nameOf (unsigned slot) const
    {
        // Comes back unchanged if getSlotName writes nothing, which sets that case apart from an
        // empty name.
        juce::String name = "<untouched>";
        session->getSlotName (slot, name);
        return name;
    }
};

// The session document: saved, loaded back with every IR reloaded from its file.
struct SessionDocumentFixture : public SessionFixture
{
    juce::TemporaryFile folderHolder;
    juce::File folder;

    void SetUp() override
    {
        // Creates the session; this override replaces the base version, so it must call it.
        SessionFixture::SetUp();
        folder = folderHolder.getFile();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    std::vector<double> conditioned (unsigned slot) const
    {
        const juce::ScopedLock sl (session->getLock());
        const auto* b = session->getSlotBuffer (slot, 1);
        return { b, b + 16384 };
    }
};
