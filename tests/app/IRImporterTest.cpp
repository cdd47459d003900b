// Loading IR files into the slots without a window: a real session, slot
// editor and IR loader over files made by sox, the user's answers given by
// the test, and a folder that answers slowly made by holding the reads.

#include "app/mixer/IRImporter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/app/PanelRigParts.h"
#include "tests/ir/core/TestFolder.h"

#include <gtest/gtest.h>

namespace
{
class Drawers : public SlotEditor::Host
{
public:
    bool isSlotToolsOpen (int) const override { return false; }
    void showSlotTools (int, bool) override {}
    void showAllDrawersClosed() override {}
};

/** The user's side of a load: what each report said, the channel taken for
    every stereo IR, and the progress shown. */
class Answers : public IRImporter::Dialogue
{
public:
    struct Report
    {
        juce::StringArray failed, stereo;
        juce::String note;
    };

    void report (const juce::Array<IRRecord*>& records, const juce::String& leftOutNote, std::function<void()> done) override
    {
        Report r { {}, {}, leftOutNote };
        for (auto* record : records)
            if (! record->ok)
                r.failed.add (juce::File (record->path).getFileName());
            else if (record->isStereo)
            {
                r.stereo.add (record->name);
                record->channel = channel;
            }
        reports.push_back (r);
        done();
    }

    void showProgress (int filesRead, int files, std::function<void()> cancel) override
    {
        progress.emplace_back (filesRead, files);
        cancelLoad = std::move (cancel);
    }

    void hideProgress() override { ++hidden; }

    int channel = IRRecord::leftChannel;
    std::vector<Report> reports;
    std::vector<std::pair<int, int>> progress;
    std::function<void()> cancelLoad;
    int hidden = 0;
};

class Importing : public ::testing::Test
{
protected:
    Importing() { preferences.defaultProcessingMode = ProcessingMode::none; }

    juce::String wav (const juce::String& name, int channels = 1) const
    {
        return files.sox (name, { "-r", "48000", "-b", "16", "-c", juce::String (channels) }, { "synth", "2000s", "sine", "1000", "gain", "-6" }).getFullPathName();
    }

    juce::String notASound (const juce::String& name) const
    {
        const auto file = files.file (name);
        file.replaceWithText ("not a sound file\n");
        return file.getFullPathName();
    }

    /** bad files that fail, then good ones that load, in this order. */
    juce::StringArray badThenGood (int bad, int good) const
    {
        juce::StringArray paths;
        for (int i = 0; i < bad; ++i)
            paths.add (notASound ("bad" + juce::String (i) + ".wav"));
        for (int i = 0; i < good; ++i)
            paths.add (wav ("good" + juce::String (i) + ".wav"));
        return paths;
    }

    /** Imports and runs the messages until the completion has run. */
    IRImporter::Outcome importAndWait (IRImporter& into, const juce::StringArray& paths, int firstSlot, IRImporter::Placement placement)
    {
        std::optional<IRImporter::Outcome> outcome;
        into.import (paths, firstSlot, placement, [&outcome] (const IRImporter::Outcome& o)
                     { outcome = o; });
        EXPECT_TRUE (runMessagesUntil ([&outcome]
                                       { return outcome.has_value(); },
                                       10000));
        return outcome.value_or (IRImporter::Outcome {});
    }

    juce::String pathIn (int slot)
    {
        juce::String path;
        session.getSlotPath ((unsigned) slot, path);
        return path;
    }

    ScopedTestHome home;
    TestFolder files;
    AppPreferences preferences;
    PreferencesOwner owner { preferences };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    FixturePanelSet panels;
    Drawers drawers;
    SlotEditor slots { session, processing, preferences, panels.faces(), drawers };
    Answers answers;
};
} // namespace

// Files are read in order until the slots from the first one on are full:
// a file that fails takes no slot, and the files never reached are counted
// in the report.
TEST_F (Importing, OnlyFilesThatLoadTakeASlotAndTheRestAreCounted)
{
    using P = IRImporter::Placement;
    const struct
    {
        const char* what;
        int bad, good, firstSlot;
        P placement;
        int placed, leftOut;
    } cases[] = {
        { "14 on slot 1, the first 7 failing", 7, 7, 0, P::anyCount, 7, 0 },
        { "14 on slot 1, the first 3 failing", 3, 11, 0, P::anyCount, 8, 3 },
        { "5 on slot 6", 0, 5, 5, P::anyCount, 3, 2 },
        { "2 below slot 3's row", 0, 2, 2, P::onlyAll, 0, 0 },
        { "a bad and 8 below slot 1's row", 1, 8, 0, P::onlyAll, 8, 0 },
    };

    for (const auto& c : cases)
    {
        session.resetAllSlots();
        answers.reports.clear();
        IRImporter importer (slots, preferences, answers);
        const auto paths = badThenGood (c.bad, c.good);
        const auto outcome = importAndWait (importer, paths, c.firstSlot, c.placement);

        EXPECT_EQ (outcome.placed, c.placed) << c.what;
        EXPECT_EQ (outcome.failed, c.bad) << c.what;
        EXPECT_EQ (outcome.leftOut, c.leftOut) << c.what;
        for (int slot = 0; slot < TavrinSession::numMixerSlots; ++slot)
        {
            const auto nth = slot - c.firstSlot;
            const auto expected = nth >= 0 && nth < c.placed ? paths[c.bad + nth] : juce::String();
            EXPECT_EQ (pathIn (slot), expected) << c.what << ", slot " << slot + 1;
        }

        // One report, the count left out inside it.
        ASSERT_EQ (answers.reports.size(), 1u) << c.what;
        EXPECT_EQ (answers.reports[0].failed.size(), c.bad) << c.what;
        EXPECT_EQ (answers.reports[0].note, c.leftOut > 0 ? IRImporter::leftOutText (c.leftOut, paths.size(), c.firstSlot + 1) : juce::String()) << c.what;
    }
    EXPECT_EQ (IRImporter::leftOutText (1, 9, 2), "1 of the 9 files was left out: the slots from slot 2 on are full.");
}

TEST_F (Importing, AStereoIRTakesTheChannelTheReportGave)
{
    answers.channel = IRRecord::rightChannel;
    IRImporter importer (slots, preferences, answers);
    importAndWait (importer, { wav ("wide.wav", 2) }, 3, IRImporter::Placement::anyCount);

    ASSERT_EQ (answers.reports.size(), 1u);
    EXPECT_EQ (answers.reports[0].stereo, juce::StringArray ("wide"));
    EXPECT_EQ (session.getSlotChannel (3), IRRecord::rightChannel);
    juce::String name;
    session.getSlotName (3, name);
    EXPECT_TRUE (name.startsWith ("R-")) << name;
}

// LOAD's chooser: the files chosen are imported, and the next chooser opens
// in the first one's folder; a choice of nothing changes neither.
TEST_F (Importing, AChoiceLoadsItsFilesAndRemembersTheirFolder)
{
    IRImporter importer (slots, preferences, answers);
    preferences.browseDir = home.getHome().getFullPathName();
    importer.importChosen ({}, 0);
    EXPECT_EQ (preferences.browseDir, home.getHome().getFullPathName());
    EXPECT_FALSE (importer.isLoading());

    const juce::File chosen (wav ("cab.wav"));
    bool done = false;
    importer.importChosen ({ chosen }, 1, [&done] (const IRImporter::Outcome&)
                           { done = true; });
    EXPECT_EQ (preferences.browseDir, files.getFolder().getFullPathName());
    ASSERT_TRUE (runMessagesUntil ([&done]
                                   { return done; },
                                   10000));
    EXPECT_EQ (pathIn (1), chosen.getFullPathName());
}

// A folder that answers slowly: the reads wait until the test lets them go.
// Meanwhile the message thread runs on, the load shows its progress, a
// second load is turned away, and a cancel stops it with nothing placed.
TEST_F (Importing, ASlowFolderLeavesTheMessageThreadFreeAndCanBeCancelled)
{
    juce::WaitableEvent folderAnswers;
    std::atomic<bool> readOnMessageThread { false };
    const IRImporter::Read slowRead = [&] (const juce::StringArray& paths)
    {
        readOnMessageThread = readOnMessageThread || juce::MessageManager::existsAndIsCurrentThread();
        folderAnswers.wait (10000);
        return IRImporter::readWithLoader (paths);
    };
    const juce::StringArray paths { wav ("first.wav"), wav ("second.wav") };

    for (const bool cancel : { true, false })
    {
        session.resetAllSlots();
        folderAnswers.reset();
        answers = {};
        IRImporter importer (slots, preferences, answers, slowRead);
        std::optional<IRImporter::Outcome> outcome;
        importer.import (paths, 0, IRImporter::Placement::anyCount, [&outcome] (const IRImporter::Outcome& o)
                         { outcome = o; });

        bool posted = false;
        juce::MessageManager::callAsync ([&posted]
                                         { posted = true; });
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return posted && ! answers.progress.empty(); },
                                       IRImporter::progressDelayMs + 3000));
        EXPECT_FALSE (outcome.has_value());
        EXPECT_EQ (answers.progress.front(), std::make_pair (0, 2));
        EXPECT_TRUE (importer.isLoading());

        std::optional<IRImporter::Outcome> second;
        importer.import ({ paths[0] }, 4, IRImporter::Placement::anyCount, [&second] (const IRImporter::Outcome& o)
                         { second = o; });
        ASSERT_TRUE (second.has_value());
        EXPECT_TRUE (second->refused);

        if (cancel)
        {
            answers.cancelLoad();
            ASSERT_TRUE (outcome.has_value());
            EXPECT_TRUE (outcome->cancelled);
            EXPECT_EQ (answers.hidden, 1);
            EXPECT_FALSE (importer.isLoading());
        }
        folderAnswers.signal();
        if (cancel)
            runMessagesUntil ([]
                              { return false; },
                              300);
        else
            ASSERT_TRUE (runMessagesUntil ([&outcome]
                                           { return outcome.has_value(); },
                                           10000));

        EXPECT_EQ (session.countLoadedSlots(), cancel ? 0 : 2) << (cancel ? "cancelled" : "answered");
        EXPECT_EQ (answers.reports.size(), cancel ? 0u : 1u);
        EXPECT_EQ (answers.hidden, 1);
        EXPECT_EQ (outcome->placed, cancel ? 0 : 2);
    }
    EXPECT_FALSE (readOnMessageThread);
}
