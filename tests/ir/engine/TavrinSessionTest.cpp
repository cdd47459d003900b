/*
 * Checks the session's slots, flags and session files. Slots 0 to 7 feed the mix and slot 8 is the
 * reference; each has its settings and three sample buffers, which hold the source, the
 * conditioned IR and the processed one. Changes set an unsaved flag and a mix-changed flag that
 * are cleared separately, and move a revision that readers can compare. A file brings back
 * settings by value and IRs by path, so an IR that has gone leaves its settings waiting in the
 * session until its file is located or the slot is cleared or filled.
 */
#include "SessionFixture.h"

#include "ir/core/IRBatchLoader.h"

#include "tests/support/SampleMeasures.h"
#include <gtest/gtest.h>

#include <functional>

namespace
{
using SampleMeasures::energy;
} // namespace

TEST_F (SessionFixture, NewSessionHasNineEmptySlotsAtTheirDefaults)
{
    // The reference at index 8 starts with the same defaults as the eight mixer slots.
    for (unsigned i = 0; i < 9; ++i)
    {
        SlotParameters p;
        ASSERT_TRUE (session->getSlotParameters (i, p));
        EXPECT_EQ (p.index, (int) i);
        EXPECT_TRUE (p.path.isEmpty());
        EXPECT_EQ (p.level, 0.0);
        EXPECT_EQ (p.lowCut, 20.0);
        EXPECT_EQ (p.highCut, 20000.0);
        EXPECT_EQ (p.processingMode, ProcessingMode::minimumPhase) << "the owner's default processing mode";
        EXPECT_EQ (session->getSlotChannel (i), 1);
    }
    EXPECT_FALSE (session->hasUnsavedChanges());
    EXPECT_FALSE (session->isMixChanged());
    EXPECT_EQ (session->getDocumentTitle(), "New Session");
    // A session that was never saved still names a file, the title inside the home folder; with no
    // owner, as below, it is an empty file instead.
    EXPECT_EQ (session->getFile(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("New Session"));

    // The default processing mode comes from the owner, so without one the slots fall back to
    // none.
    TavrinSession withoutOwner (nullptr);
    SlotParameters p;
    withoutOwner.getSlotParameters (0, p);
    EXPECT_EQ (p.processingMode, ProcessingMode::none);
    EXPECT_EQ (withoutOwner.getFile(), juce::File());
}

TEST_F (SessionFixture, ARefusedSlotIndexChangesNothing)
{
    // For an index past the last slot the getters answer with an empty slot's defaults, and the
    // gain is -1, the value for a slot that does not contribute.
    EXPECT_EQ (session->getSlotLowCut (9), 20.0);
    EXPECT_EQ (session->getSlotHighCut (9), 20000.0);
    EXPECT_EQ (session->getSlotDelay (9), 0.0);
    EXPECT_EQ (session->slotGain (9, false), -1.0);

    session->setSlotLevel (9, -6.0);
    EXPECT_TRUE (session->hasUnsavedChanges()) << "a setter sets both flags even for a refused index";
    EXPECT_TRUE (session->isMixChanged());
    // The two flags are independent, so each needs its own call before the next step can be
    // judged.
    session->setChanged (false);
    session->clearMixChangedFlag();

    session->setSlotMuted (100, true);
    EXPECT_TRUE (session->hasUnsavedChanges());
    // Cleared once more, because the calls from here to the end have to leave the flag alone.
    session->setChanged (false);
    session->clearSlot (9);
    records.push_back (makeRecord ("/irs/x.wav", "x", makeTestIR (100, 1)));
    session->loadSlots (juce::Array<IRRecord*> { records.back().get() }, 9);
    // Slot 0 is valid here, but a list holding only a null record loads nothing, so this does not
    // mark the session either.
    session->loadSlots (juce::Array<IRRecord*> { nullptr }, 0);
    for (unsigned i = 0; i < 9; ++i)
    {
        SlotParameters p;
        session->getSlotParameters (i, p);
        EXPECT_EQ (p.level, 0.0);
        EXPECT_FALSE (p.muted);
    }
    EXPECT_FALSE (session->hasUnsavedChanges()) << "neither clearing nor loading into no slot marks the session";
}

TEST_F (SessionFixture, LoadSlotsPlacesRecordsInOrderAndNeverPastTheReference)
{
    auto* a = record ("a", 1);
    auto* b = record ("b", 2);
    auto* c = record ("c", 3);

    // Records go into consecutive slots from the first one given. From slot 8 the second record is
    // dropped and does not wrap round to slot 7, and a null record leaves its slot empty while
    // still using up its place.
    const struct
    {
        int firstSlot;
        std::vector<IRRecord*> given;
        std::vector<std::pair<unsigned, juce::String>> expected;
    } cases[] = {
        { 7, { a, b }, { { 7, "a" }, { 8, "b" } } },
        { 8, { a, b }, { { 8, "a" }, { 7, "" } } },
        { 0, { a, nullptr, c }, { { 0, "a" }, { 1, "" }, { 2, "c" } } },
    };

    for (const auto& testCase : cases)
    {
        // Each row starts from an empty session, so a slot expected to be empty cannot hold a
        // record from the row before.
        session->resetSession();
        juce::Array<IRRecord*> array;
        for (auto* r : testCase.given)
            array.add (r);
        session->loadSlots (array, testCase.firstSlot);

        for (const auto& [slot, name] : testCase.expected)
            EXPECT_EQ (nameOf (slot), name) << "first slot " << testCase.firstSlot << ", slot " << slot;
        EXPECT_TRUE (session->hasUnsavedChanges());
        EXPECT_TRUE (session->isMixChanged());
    }
}

TEST_F (SessionFixture, StereoRecordsTakeTheChosenChannel)
{
    const auto left = makeTestIR (8192, 11);
    const auto right = makeTestIR (8192, 12);

    // Channel 1 takes the left samples and 2 the right, each with a letter in front of the name.
    // Channel 3 keeps the plain name and expects silence in all the buffers.
    const struct
    {
        int channel;
        const char* name;
        const std::vector<double>* samples;
    } cases[] = {
        { 1, "L-cab", &left },
        { 2, "R-cab", &right },
        { 3, "cab", nullptr },
    };

    for (const auto& c : cases)
    {
        records.push_back (makeRecord ("/irs/cab.wav", "cab", left, right, c.channel));
        load ({ records.back().get() }, 0);
        EXPECT_EQ (nameOf (0), c.name);

        // The buffers are the session's own memory, so its lock is held for as long as the
        // pointers are read.
        const juce::ScopedLock sl (session->getLock());
        for (int which = 0; which < 3; ++which)
        {
            const auto* buffer = session->getSlotBuffer (0, which);
            if (c.samples == nullptr)
            {
                EXPECT_EQ (energy (buffer, 16384), 0.0) << "buffer " << which;
            }
            else if (which == 0)
            {
                // This reads 16384 values from the test IR as well, so makeTestIR has to return
                // that many even when asked for a length of 8192.
                EXPECT_TRUE (std::equal (buffer, buffer + 16384, c.samples->begin()));
            }
        }
    }
}

TEST_F (SessionFixture, ReloadingKeepsTheSlotsSettingsAndAnEmptySlotStartsAtDefaults)
{
    load ({ record ("a", 1) }, 0);
    session->setSlotLevel (0, -12.0);
    session->setSlotProcessingMode (0, ProcessingMode::autoTrim);
    // One call covers both cases: the first record replaces the IR in a slot that has settings,
    // the second goes into a slot never used.
    load ({ record ("b", 2), record ("c", 3) }, 0);

    SlotParameters kept, fresh;
    session->getSlotParameters (0, kept);
    session->getSlotParameters (1, fresh);
    EXPECT_EQ (kept.level, -12.0);
    EXPECT_EQ (kept.processingMode, ProcessingMode::autoTrim);
    // Only the IR was replaced; the new path next to the old level shows that the two are handled
    // apart.
    EXPECT_EQ (kept.path, "/irs/b.wav");
    EXPECT_EQ (fresh.level, 0.0);
    // The new slot takes the owner's default mode, not the one just chosen for its neighbour.
    EXPECT_EQ (fresh.processingMode, ProcessingMode::minimumPhase);
}

TEST_F (SessionFixture, TheConditionedBufferIsFadedAtTheLengthAndAtUnitEnergy)
{
    // At a length of 2040 the fade covers the last 64 samples, 1976 to 2039, and everything after
    // that is zero.
    load ({ record ("block", 5, 2040) }, 0);
    const juce::ScopedLock sl (session->getLock());
    const auto* source = session->getSlotBuffer (0, 0);
    const auto* conditioned = session->getSlotBuffer (0, 1);

    // Unit energy is measured on the faded result, so the scaling has to come after the fade; the
    // other way round the fade would take some of the energy away.
    EXPECT_NEAR (energy (conditioned, 16384), 1.0, 1e-12);
    // Scaling to unit energy multiplies every sample by one factor. Sample 0 lies outside the
    // fade, so its ratio to the source gives that factor alone.
    const auto scale = conditioned[0] / source[0];
    EXPECT_NEAR (conditioned[1975] / source[1975], scale, 1e-12) << "untouched before the fade";
    EXPECT_NEAR (conditioned[1976] / source[1976], scale, 1e-12) << "the fade starts at exactly 1";
    // The last sample keeps less than a hundredth of its level, so the cut to zero at 2040 leaves
    // no audible step.
    EXPECT_LT (std::abs (conditioned[2039] / source[2039]), 0.01 * std::abs (scale));
    for (int i = 2040; i < 16384; ++i)
        ASSERT_EQ (conditioned[i], 0.0) << i;

    const auto original = makeTestIR (2040, 5);
    // Conditioning works on its own buffer. Were the source changed, reloading or conditioning
    // again would fade an IR that is already faded.
    EXPECT_TRUE (std::equal (source, source + 16384, original.begin())) << "the source stays as loaded";
}

TEST_F (SessionFixture, QueriesOverTheSlots)
{
    EXPECT_TRUE (session->areAllLoadedSlotsMuted()) << "also when none is loaded";
    load ({ record ("a", 1), record ("b", 2) }, 0);
    load ({ record ("ref", 3) }, 8);

    EXPECT_EQ (session->countLoadedSlots(), 2) << "the reference is not counted";
    EXPECT_TRUE (session->hasMixSlotLoaded());
    EXPECT_TRUE (session->isReferenceSlotLoaded());
    EXPECT_TRUE (session->isReferenceActive());
    // The reference is still loaded once muted, but it no longer counts as active.
    session->setSlotMuted (8, true);
    EXPECT_FALSE (session->isReferenceActive());

    session->setSlotMuted (0, true);
    // Slot 1 is still open. The muted reference has no say in this, just as it is left out of the
    // count above.
    EXPECT_FALSE (session->areAllLoadedSlotsMuted());
    session->setSlotMuted (1, true);
    EXPECT_TRUE (session->areAllLoadedSlotsMuted());
    session->setSlotMuted (0, false);
    session->setSlotMuted (1, false);

    // A gain of -1 means the slot is left out, which keeps it apart from a very small gain. The
    // fader's bottom, -68 dB, is out, while -67.9 dB still gives 10 to the power of -3.395, about
    // 0.0004. In solo mode a slot that is not soloed is out at any level. 30 dB is held to 12,
    // which gives 3.98.
    const struct
    {
        double level;
        bool soloed, soloMode;
        double expected;
    } gains[] = {
        { -68.0, false, false, -1.0 },
        { -67.9, false, false, 0.000402717 },
        { 0.0, false, true, -1.0 },
        { -6.0, true, true, 0.501187 },
        { 30.0, false, false, 3.9810717055 }, // held to the fader's +12 dB
    };
    for (const auto& g : gains)
    {
        session->setSlotLevel (0, g.level);
        session->setSlotSoloed (0, g.soloed);
        EXPECT_NEAR (session->slotGain (0, g.soloMode), g.expected, 1e-6) << g.level << " dB";
    }
    EXPECT_EQ (session->slotGain (2, false), -1.0) << "an empty slot never contributes";
    // The last row of the table left slot 0 without solo, so no slot is soloed at this point.
    EXPECT_FALSE (session->anySoloed());
    session->setSlotSoloed (1, true);
    EXPECT_TRUE (session->anySoloed());
}

TEST_F (SessionFixture, FlagsFollowEditsAndClearing)
{
    // Metadata can be set on an empty slot; it is kept there, but does not count as an edit worth
    // saving.
    session->setSlotMetadata (0, IRMetadata());
    EXPECT_FALSE (session->hasUnsavedChanges()) << "metadata alone does not mark the session";
    EXPECT_TRUE (session->hasSlotMetadata (0));

    session->setSlotName (0, "renamed");
    EXPECT_TRUE (session->hasUnsavedChanges());
    EXPECT_TRUE (session->isMixChanged());
    // Both flags are cleared here so that the series switch below has to set the unsaved one again
    // by itself.
    session->clearMixChangedFlag();
    session->setChanged (false);
    EXPECT_FALSE (session->hasUnsavedChanges());

    session->setSerialMix (true);
    EXPECT_TRUE (session->isSerialMix());
    EXPECT_TRUE (session->hasUnsavedChanges()) << "the series flag is kept in the session file";

    // Refusing the value keeps the old level, which is still the default of 0 as nothing has set
    // it in this test.
    session->setSlotLevel (0, std::numeric_limits<double>::quiet_NaN());
    SlotParameters p;
    session->getSlotParameters (0, p);
    EXPECT_EQ (p.level, 0.0) << "a level that is not a number is refused";

    // A reset also takes back the flags that the edits above set, so a new session does not ask to
    // be saved.
    session->resetSession();
    EXPECT_FALSE (session->hasUnsavedChanges());
    EXPECT_FALSE (session->isMixChanged());
    EXPECT_EQ (nameOf (0), "");
    EXPECT_FALSE (session->isSerialMix()) << "a new session mixes in parallel";
}

TEST_F (SessionFixture, EveryChangeAPanelShowsMovesTheRevisionAndReadsDoNot)
{
    load ({ record ("a", 1) }, 0);
    // The changes run in order on one session, each starting from what the one before left, and
    // the two that empty it come last. A setter with a refused slot index moves the revision as
    // well, in line with the flags it sets.
    const struct
    {
        const char* change;
        std::function<void (TavrinSession&)> make;
    } changes[] = {
        { "level", [] (TavrinSession& s)
          { s.setSlotLevel (0, -3.0); } },
        { "mute", [] (TavrinSession& s)
          { s.setSlotMuted (0, true); } },
        { "solo", [] (TavrinSession& s)
          { s.setSlotSoloed (0, true); } },
        { "phase", [] (TavrinSession& s)
          { s.setSlotPhaseInverted (0, true); } },
        { "delay", [] (TavrinSession& s)
          { s.setSlotDelay (0, 0.5); } },
        { "low cut", [] (TavrinSession& s)
          { s.setSlotLowCut (0, 80.0); } },
        { "high cut", [] (TavrinSession& s)
          { s.setSlotHighCut (0, 8000.0); } },
        { "name", [] (TavrinSession& s)
          { s.setSlotName (0, "renamed"); } },
        { "metadata", [] (TavrinSession& s)
          { s.setSlotMetadata (0, IRMetadata()); } },
        { "refused slot", [] (TavrinSession& s)
          { s.setSlotMuted (20, true); } },
        { "series", [] (TavrinSession& s)
          { s.setSerialMix (true); } },
        { "saved flag", [] (TavrinSession& s)
          { s.setChanged (false); } },
        { "mix sent", [] (TavrinSession& s)
          { s.clearMixChangedFlag(); } },
        { "cleared slot", [] (TavrinSession& s)
          { s.clearSlot (0); } },
        { "new session", [] (TavrinSession& s)
          { s.resetSession(); } },
    };
    for (const auto& c : changes)
    {
        const auto before = session->getRevision();
        c.make (*session);
        // Only a difference is required, not a step of one, so a change may move the revision more
        // than once.
        EXPECT_NE (session->getRevision(), before) << c.change;
    }

    // A reader that polls the revision must not move it by looking, or it would see a change on
    // every poll.
    const auto still = session->getRevision();
    SlotParameters p;
    session->getSlotParameters (0, p);
    (void) session->countLoadedSlots();
    (void) session->hasUnsavedChanges();
    EXPECT_EQ (session->getRevision(), still);
}

TEST_F (SessionFixture, DefaultProcessingModeReachesOnlyEmptyMixerSlots)
{
    load ({ record ("a", 1) }, 0);
    owner.defaultProcessingMode = ProcessingMode::autoTrim;
    // Changing the owner's default is not enough for a session that already exists; this call
    // hands it to the slots.
    session->applyDefaultProcessingMode();

    SlotParameters loaded, empty, reference;
    session->getSlotParameters (0, loaded);
    session->getSlotParameters (1, empty);
    session->getSlotParameters (8, reference);
    EXPECT_EQ (loaded.processingMode, ProcessingMode::minimumPhase);
    EXPECT_EQ (empty.processingMode, ProcessingMode::autoTrim);
    // Slot 8 is as empty as slot 1, but the reference is left out and keeps the mode it started
    // with.
    EXPECT_EQ (reference.processingMode, ProcessingMode::minimumPhase);
}

TEST_F (SessionDocumentFixture, SavedSessionLoadsBackWithItsSettingsAndIRs)
{
    const auto mono = folder.getChildFile ("mono.wav");
    const auto stereo = folder.getChildFile ("stereo.wav");
    // The three channels use three seeds, so a mix-up of files or channels shows in the samples.
    ASSERT_TRUE (writeTestWav (mono, { makeTestIR (8192, 1) }, 8192));
    ASSERT_TRUE (writeTestWav (stereo, { makeTestIR (8192, 2), makeTestIR (8192, 3) }, 8192));

    IRBatchLoader loader (juce::StringArray { mono.getFullPathName(), stereo.getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> loaded;
    loader.getRecords (loaded);
    ASSERT_EQ (loaded.size(), 2);
    // Picks the right channel of the stereo file before loading. The choice has to survive the
    // file, as the name R-stereo and the samples further down show.
    loaded[1]->channel = 2;
    // Slots 2 and 3 rather than 0 and 1, so a file that lost the slot numbers would put the IRs in
    // the wrong place.
    session->loadSlots (loaded, 2);
    session->setSlotLevel (2, -3.5);
    session->setSlotDelay (3, 0.25);
    session->setSlotLowCut (3, 95.0);
    session->setSlotPhaseInverted (3, true);
    session->setSerialMix (true);

    SlotParameters before2, before3;
    session->getSlotParameters (2, before2);
    session->getSlotParameters (3, before3);
    // A copy of the samples, since the reset below empties the slot.
    const auto samples3 = conditioned (3);

    const auto file = folder.getChildFile ("my mix.cls");
    ASSERT_TRUE (session->saveDocument (file).wasOk());
    EXPECT_FALSE (session->hasUnsavedChanges());

    // After the reset nothing of the old state is left, so whatever the checks below find has been
    // read from the file.
    session->resetSession();
    ASSERT_TRUE (session->loadDocument (file).wasOk());

    SlotParameters after2, after3;
    session->getSlotParameters (2, after2);
    session->getSlotParameters (3, after3);
    EXPECT_EQ (after2, before2);
    EXPECT_EQ (after3, before3);
    EXPECT_EQ (nameOf (3), "R-stereo");
    // The file holds paths and settings, so an exact match means the IR was read from its WAV
    // again and conditioned to the same samples.
    EXPECT_EQ (conditioned (3), samples3);
    EXPECT_TRUE (session->isSerialMix());
    // The title keeps the extension, the session name leaves it out.
    EXPECT_EQ (session->getDocumentTitle(), "my mix.cls");
    EXPECT_EQ (session->getSessionName(), "my mix");
    EXPECT_FALSE (session->hasUnsavedChanges());
    // A loaded session equals its file, so there is nothing to save, but its mix is new and counts
    // as changed.
    EXPECT_TRUE (session->isMixChanged());
    EXPECT_TRUE (session->getMissingFiles().isEmpty());

    // An IR that has gone away leaves its slot empty and is reported; located
    // elsewhere, it comes back with the slot's saved settings.
    const auto moved = folder.getChildFile ("moved.wav");
    ASSERT_TRUE (mono.moveFileTo (moved));
    // Loading still succeeds with one IR gone: slot 3 is filled, slot 2 stays empty, and the
    // session counts as unchanged.
    ASSERT_TRUE (session->loadDocument (file).wasOk());
    EXPECT_EQ (session->countLoadedSlots(), 1);
    EXPECT_EQ (session->getMissingFiles(), juce::StringArray (mono.getFullPathName()));
    EXPECT_FALSE (session->hasUnsavedChanges());

    const auto notAnIR = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (notAnIR.replaceWithText ("not an IR"));
    // Two refusals that must leave everything as it was: a replacement that is no IR, and a path
    // that is not on the missing list although the file offered is good.
    EXPECT_FALSE (session->relocateMissingFile (mono.getFullPathName(), notAnIR));
    EXPECT_FALSE (session->relocateMissingFile (stereo.getFullPathName(), moved)) << "that file is not missing";
    EXPECT_EQ (session->countLoadedSlots(), 1);
    EXPECT_FALSE (session->hasUnsavedChanges());

    ASSERT_TRUE (session->relocateMissingFile (mono.getFullPathName(), moved));
    SlotParameters relocated;
    session->getSlotParameters (2, relocated);
    EXPECT_EQ (relocated.path, moved.getFullPathName());
    // The path is the one field that should differ, so it is set back to the old one and a single
    // comparison covers the rest.
    relocated.path = before2.path;
    EXPECT_EQ (relocated, before2);
    EXPECT_TRUE (session->getMissingFiles().isEmpty());
    EXPECT_TRUE (session->hasUnsavedChanges()) << "the session now points at another file";
    // Once located, the path is off the missing list, so the same call is refused the second time.
    EXPECT_FALSE (session->relocateMissingFile (mono.getFullPathName(), moved));
}

TEST_F (SessionDocumentFixture, AnInvalidFileChangesNothingAndAFailedSaveStaysUnsaved)
{
    // Gives the session content and an unsaved edit, so that a failed load or save has something
    // to lose.
    load ({ record ("a", 1) }, 0);
    session->setSlotLevel (0, -9.0);
    ASSERT_TRUE (session->hasUnsavedChanges());

    const auto bad = folder.getChildFile ("bad.cls");
    // Well-formed XML with the right root, but the slot has neither path nor settings. Such a file
    // is refused as a whole, not loaded in part.
    ASSERT_TRUE (bad.replaceWithText (R"(<tavrin-session version="1" serial-mix="0"><slot slot="0"/></tavrin-session>)"));
    // A damaged file of deeply nested elements, well inside the size limit.
    const auto deep = folder.getChildFile ("deep.cls");
    ASSERT_TRUE (deep.replaceWithText (R"(<tavrin-session version="1" serial-mix="0">)" + juce::String::repeatedString ("<slot>", 100000)));
    const auto empty = folder.getChildFile ("empty.cls");
    ASSERT_TRUE (empty.create());
    const auto large = folder.getChildFile ("large.cls");
    // Spaces take one byte each, so this file is a single byte over the limit.
    ASSERT_TRUE (large.replaceWithText (juce::String::repeatedString (" ", (int) SessionFile::maxFileBytes + 1)));
    const struct
    {
        juce::File file;
        const char* reason;
    } cases[] = {
        { bad, "it holds no session, or a damaged one." },
        { deep, "it holds no session, or a damaged one." },
        { folder.getChildFile ("absent.cls"), "there is no such file." },
        { folder, "it is a folder." },
        { empty, "it is empty." },
        { large, "it is larger than a session file can be (1.0 MB)." },
    };
    for (const auto& c : cases)
    {
        // No reset between the rows: each refused load has to leave the session intact for the
        // next, and the checks after the loop cover all of them.
        const auto result = session->loadDocument (c.file);
        EXPECT_EQ (result.getErrorMessage(), "Invalid session file.\n\nCould not read " + c.file.getFullPathName() + ": " + c.reason);
    }
    SlotParameters p;
    session->getSlotParameters (0, p);
    EXPECT_EQ (p.level, -9.0);
    EXPECT_EQ (nameOf (0), "a");

    // A plain file stands where the save needs a folder, so writing fails for a reason the test
    // controls.
    const auto plainFile = folder.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    const auto result = session->saveDocument (plainFile.getChildFile ("mix.cls"));
    EXPECT_EQ (result.getErrorMessage(), "The session could not be saved.\n\nCould not write " + plainFile.getChildFile ("mix.cls").getFullPathName() + ": " + plainFile.getFullPathName() + " is not a folder.");
    // Had the failed save cleared the flag, the edits could be lost on closing without a question.
    EXPECT_TRUE (session->hasUnsavedChanges());
}

TEST_F (SessionDocumentFixture, SettingsBeyondTheMixerRangesAreSavedAsTheEngineAppliesThem)
{
    // The setters take any finite value; the saved file must still read back.
    const auto ir = folder.getChildFile ("ir.wav");
    // A real file is needed here, because loading the session reads the IR from its path again.
    ASSERT_TRUE (writeTestWav (ir, { makeTestIR (8192, 4) }, 8192));
    IRBatchLoader loader (juce::StringArray { ir.getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> loaded;
    loader.getRecords (loaded);
    session->loadSlots (loaded, 0);

    // Each value lies outside its range, and the file gets the nearest limit: 5 ms becomes 1, 3 Hz
    // becomes 20, 30000 Hz becomes 20000 and a dephase of 25 becomes 10. Written as they are, they
    // could make the session refuse its own file.
    session->setSlotDelay (0, 5.0);
    session->setSlotLowCut (0, 3.0);
    session->setSlotHighCut (0, 30000.0);
    session->setSlotDephase (0, 25.0);
    session->setSlotLevel (0, 20.0);

    const auto file = folder.getChildFile ("wide.cls");
    ASSERT_TRUE (session->saveDocument (file).wasOk());
    session->resetSession();
    // On a failure the text of the saved file is printed, which shows the value that was not
    // accepted.
    ASSERT_TRUE (session->loadDocument (file).wasOk()) << file.loadFileAsString();

    SlotParameters p;
    session->getSlotParameters (0, p);
    EXPECT_EQ (p.delay, 1.0);
    EXPECT_EQ (p.lowCut, 20.0);
    EXPECT_EQ (p.highCut, 20000.0);
    EXPECT_EQ (p.dephase, 10.0);
    // The limit of +12 dB applies when the gain is worked out, so the session may keep a higher
    // level without the mix getting louder than that.
    EXPECT_EQ (p.level, 20.0) << "any finite level is kept; the engine limits the gain";
}

// A slot whose IR is not found stays the session's: saved back as the file
// had it until the user removes it or gives the slot another IR.
TEST_F (SessionDocumentFixture, ASlotWhoseIRIsMissingIsSavedBackUntilTheUserReplacesOrRemovesIt)
{
    const auto present = folder.getChildFile ("present.wav");
    ASSERT_TRUE (writeTestWav (present, { makeTestIR (8192, 1) }, 8192));

    // Builds a slot whose file lies in a folder that is never created. The settings are set away
    // from an empty slot's defaults, so one that is dropped on the way through the session shows
    // up.
    auto missingSlot = [&] (int number, const char* name)
    {
        SessionFile::Slot slot;
        slot.number = number;
        slot.channel = 2;
        slot.parameters.path = folder.getChildFile ("gone").getChildFile (name).getFullPathName();
        slot.parameters.level = -7.5;
        slot.parameters.processingMode = ProcessingMode::autoTrim;
        slot.parameters.delay = 0.5;
        slot.parameters.lowCut = 80.0;
        slot.parameters.highCut = 9000.0;
        slot.parameters.phaseInverted = true;
        slot.parameters.muted = true;
        return slot;
    };
    SessionFile::Content written;
    written.slots.push_back (missingSlot (1, "cab.wav"));
    // The one slot whose IR exists sits between the two missing ones, so the saved order also has
    // to merge both kinds by slot number.
    SessionFile::Slot loaded;
    loaded.number = 3;
    loaded.parameters.path = present.getFullPathName();
    // Both filters are set to their off values, which the session is expected to write back
    // unchanged.
    loaded.parameters.lowCut = SlotParameters::lowCutOffHz;
    loaded.parameters.highCut = SlotParameters::highCutOffHz;
    written.slots.push_back (loaded);
    written.slots.push_back (missingSlot (8, "reference.wav"));
    const auto file = folder.getChildFile ("set.cls");
    ASSERT_TRUE (SessionFile::write (file, written));

    // Saves to a second file, so the original is never overwritten, and reads that one back
    // without the session. Whatever it returns is what a save would put on disk.
    auto savedAgain = [&]
    {
        const auto copy = folder.getChildFile ("copy.cls");
        EXPECT_TRUE (session->saveDocument (copy).wasOk());
        SessionFile::Content content;
        EXPECT_TRUE (SessionFile::read (copy, content));
        return content;
    };
    auto expectSlots = [] (const SessionFile::Content& content, const std::vector<SessionFile::Slot>& expected)
    {
        // Stops at a different count, since the loop below would otherwise index past the end of
        // the shorter list. The assertion leaves only this lambda, not the test.
        ASSERT_EQ (content.slots.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // Adds the position in the list to each failure message, as the comparisons look alike
            // for every slot.
            SCOPED_TRACE (i);
            EXPECT_EQ (content.slots[i].number, expected[i].number);
            EXPECT_EQ (content.slots[i].channel, expected[i].channel);
            EXPECT_EQ (content.slots[i].parameters, expected[i].parameters);
        }
    };

    ASSERT_TRUE (session->loadDocument (file).wasOk());
    EXPECT_EQ (session->getMissingSlotPath (1), written.slots[0].parameters.path);
    EXPECT_EQ (session->getMissingSlotPath (8), written.slots[2].parameters.path);
    // An empty path is the answer for a slot whose IR was found.
    EXPECT_EQ (session->getMissingSlotPath (3), "");
    EXPECT_EQ (session->countLoadedSlots(), 1);
    EXPECT_FALSE (session->hasUnsavedChanges()) << "nothing the file holds was changed";

    // The slots come back as 1, 3 and 8 with all their settings, although the session could load
    // only the one in the middle.
    expectSlots (savedAgain(), written.slots);

    // The slot's controls show the settings a save writes back, and no IR.
    SlotParameters shown;
    ASSERT_TRUE (session->getShownSlotParameters (1, shown));
    EXPECT_EQ (shown.path, "");
    // The shown path is empty because no IR is loaded. The saved one is filled in so that one
    // comparison can cover the remaining settings.
    shown.path = written.slots[0].parameters.path;
    EXPECT_EQ (shown, written.slots[0].parameters);
    // Checked separately, because the slots written by this test never set an index in their
    // parameters.
    EXPECT_EQ (shown.index, 1);

    // Another IR in slot 1, the reference removed: neither comes back.
    load ({ record ("new", 4) }, 1);
    // Clearing a slot that only waits for its IR has to drop the saved settings too, or the next
    // save would bring the reference back.
    session->clearSlot (8);
    EXPECT_EQ (session->getMissingSlotPath (1), "");
    EXPECT_EQ (session->getMissingSlotPath (8), "");
    // Filling slot 1 and clearing slot 8 settles both entries, so the user is no longer asked for
    // files the session does not use.
    EXPECT_TRUE (session->getMissingFiles().isEmpty());
    ASSERT_TRUE (session->getShownSlotParameters (8, shown));
    EXPECT_EQ (shown.lowCut, SlotParameters::lowCutOffHz) << "a removed slot shows an empty slot's settings";
    const auto content = savedAgain();
    // Slots 1 and 3 remain. The first now carries the new IR's path in place of the missing one,
    // and the reference is gone from the file.
    ASSERT_EQ (content.slots.size(), 2u);
    EXPECT_EQ (content.slots[0].parameters.path, "/irs/new.wav");
    EXPECT_EQ (content.slots[1].parameters.path, present.getFullPathName());
}
