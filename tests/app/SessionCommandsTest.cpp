// The session commands over a real session and real files; the dialogs are a
// host that answers as the test says and records what the user would see.

#include "app/shell/SessionCommands.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/engine/SessionFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ir/engine/EngineTestSupport.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Stands in for the dialogs. Each method that takes a callback calls it before it returns, so a
// test can check results right after a command. Answers are fields set before the command; the
// records grow from one command to the next until a test clears them.
struct ScriptedHost : public SessionCommands::Host
{
    // With cancel as the default, a question a test did not plan for stops the command instead of
    // letting the session be replaced.
    SessionCommands::SaveChoice answer = SessionCommands::SaveChoice::cancel;
    // A default juce::File stands for a cancelled chooser.
    juce::File fileToChoose;
    int questions = 0;
    int changes = 0;
    // One entry per chooser opened, so its size also tells how many choosers the user would have
    // seen.
    juce::Array<juce::File> chooserStarts;
    juce::StringArray errors;

    void askToSaveChanges (std::function<void (SessionCommands::SaveChoice)> reply) override
    {
        ++questions;
        reply (answer);
    }

    // As the chooser does: a file written that exists is asked about, and a
    // No there leaves the user to cancel the chooser.
    void chooseFile (bool, const juce::File& start, std::function<juce::File (const juce::File&)> written, std::function<void (const juce::File&)> chosen) override
    {
        chooserStarts.add (start);
        // The written function turns the typed file into the one the save will write. With "Live
        // Set" typed, the question is about "Live Set.cls". Without that function, or with a
        // cancelled chooser, nothing is asked.
        if (written && fileToChoose != juce::File() && written (fileToChoose).exists())
        {
            replaceAsked.add (written (fileToChoose));
            if (! replace)
                return chosen ({});
        }
        // The file goes back as typed, not as mapped by written, so the command has to arrive at
        // the ".cls" name by itself when it saves.
        chosen (fileToChoose);
    }

    void showError (const juce::String& message) override { errors.add (message); }
    void sessionChanged() override { ++changes; }

    // Answers as the search would: each path whose file name it knows moves there.
    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done) override
    {
        // Recorded before the loop, which overwrites the paths in place; afterwards the old
        // locations would be gone.
        searched.addArray (paths);
        for (auto& path : paths)
            if (auto* found = foundFiles.getVarPointer (juce::File (path).getFileName()))
                path = found->toString();
        // Called only after the array is updated, since the results travel back in it. A path with
        // an unknown file name is left as it was and so counts as still missing.
        done();
    }

    void askLocateManually (const juce::StringArray& missingPaths, std::function<void (bool)> reply) override
    {
        // Each question adds one entry, with its paths joined by "|". Two files listed in one
        // question thus differ from two questions about one file each.
        listedAsMissing.add (missingPaths.joinIntoString ("|"));
        reply (locate);
    }

    // Chooses the file the test gave for the missing file's name, or cancels.
    void chooseFileToLocate (const juce::String& missingPath, std::function<void (const juce::File&)> chosen) override
    {
        locateAsked.add (missingPath);
        // Looked up by file name alone, so a test can name the file without its old folder. A name
        // that was not set acts as a cancelled chooser.
        const auto* file = filesLocated.getVarPointer (juce::File (missingPath).getFileName());
        chosen (file != nullptr ? juce::File (file->toString()) : juce::File());
    }

    void askToLocateNext (int remaining, std::function<void (bool)> reply) override
    {
        // Keeps the count of files still to be located, so a test can check both how often the
        // question came and what it said.
        nextAsked.add (remaining);
        reply (locateNext);
    }

    juce::NamedValueSet foundFiles, filesLocated;
    juce::StringArray searched, listedAsMissing, locateAsked;
    juce::Array<int> nextAsked;
    bool locateNext = true;
    juce::Array<juce::File> replaceAsked;
    bool locate = false;
    bool replace = false;
};

// Makes a mono 16-bit WAV with the sox command line tool: 2000 samples at 48000 Hz, about 42 ms of
// a 1 kHz sine. It returns a value, so it cannot use a fatal assertion; on failure the test is
// marked failed but runs on with a file that may not exist.
juce::File soxWav (const juce::File& folder, const juce::String& name)
{
    const auto file = folder.getChildFile (name);
    juce::ChildProcess sox;
    const juce::StringArray command { "sox", "-n", "-r", "48000", "-b", "16", "-c", "1", file.getFullPathName(), "synth", "2000s", "sine", "1000", "gain", "-6" };
    // A tool that cannot be started, one that takes over ten seconds and one that ends without
    // writing the file all count as failures.
    if (! sox.start (command) || ! sox.waitForProcessToFinish (10000) || ! file.existsAsFile())
        ADD_FAILURE() << "sox could not make " << name;
    return file;
}

// Loads one file through the batch loader into the given slot, counted from 0. The files must be
// loaded before the records are fetched, and the loader stays alive until loadSlots has returned.
void loadInto (TavrinSession& session, const juce::File& file, int slot)
{
    IRBatchLoader loader (juce::StringArray { file.getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    session.loadSlots (records, slot);
}

// Each test gets a new set of these members. They are built in the order declared and destroyed in
// reverse, so the home exists before anything that follows it, and the commands go before the
// session, preferences and host they were given. Keep that order when adding members.
struct SessionCommandsTest : public ::testing::Test
{
    ScopedTestHome home;
    AppPreferences preferences;
    TavrinSession session { nullptr };
    ScriptedHost host;
    SessionCommands commands { session, preferences, host };
    juce::File folder = home.getHome().getChildFile ("sessions");

    // A fatal failure here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
};
} // namespace

TEST_F (SessionCommandsTest, SaveOfAnUntitledSessionAsksForAFileAndRemembersItsFolder)
{
    preferences.saveDirSession = folder.getFullPathName();
    // Gives the session an unsaved change, so that the cleared flag after the save means
    // something.
    session.setSerialMix (true);
    host.fileToChoose = folder.getChildFile ("Live Set");

    commands.saveSession();

    ASSERT_EQ (host.chooserStarts.size(), 1) << "no file yet: Save is Save As";
    EXPECT_EQ (host.chooserStarts[0], folder.getChildFile ("New Session.cls")) << "the session's name is proposed";
    const auto saved = folder.getChildFile ("Live Set.cls");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (session.getFile(), saved);
    EXPECT_EQ (session.getSessionName(), "Live Set");
    EXPECT_FALSE (session.hasUnsavedChanges());
    EXPECT_EQ (preferences.saveDirSession, folder.getFullPathName());
    EXPECT_EQ (preferences.lastSession, folder.getFullPathName());
    EXPECT_EQ (host.changes, 1);

    // A second change after the first save. Only the chooser count tells the two saves apart: it
    // must stay at 1.
    session.setSerialMix (false);
    commands.saveSession();
    EXPECT_EQ (host.chooserStarts.size(), 1) << "a saved session is saved in place";
    EXPECT_FALSE (session.hasUnsavedChanges());
}

TEST_F (SessionCommandsTest, ARealSessionSavedClearedAndReopenedGetsItsIRBack)
{
    const auto wav = soxWav (home.getHome(), "Cab One.wav");
    loadInto (session, wav, 1);
    // A level other than the 0.0 of a new session, so that finding -9.5 after reopening proves it
    // came from the file.
    session.setSlotLevel (1, -9.5);
    host.fileToChoose = folder.getChildFile ("cab.cls");
    commands.saveSessionAs();

    // The host would answer cancel here, so the cleared slot also shows that no question stood in
    // the way.
    commands.newSession();
    EXPECT_EQ (host.questions, 0) << "nothing unsaved: no question";
    juce::String path;
    session.getSlotPath (1, path);
    EXPECT_TRUE (path.isEmpty());
    EXPECT_EQ (session.getSessionName(), "New Session");

    // The host still holds cab.cls from the save, so the same file is now chosen for opening.
    commands.openSession();
    EXPECT_EQ (host.chooserStarts.getLast(), folder) << "the chooser starts where the session was saved";
    session.getSlotPath (1, path);
    EXPECT_EQ (path, wav.getFullPathName());
    SlotParameters parameters;
    ASSERT_TRUE (session.getSlotParameters (1, parameters));
    EXPECT_DOUBLE_EQ (parameters.level, -9.5);
    EXPECT_EQ (session.getSessionName(), "cab");
    EXPECT_FALSE (session.hasUnsavedChanges());
    EXPECT_TRUE (host.errors.isEmpty()) << host.errors.joinIntoString ("; ");
}

TEST_F (SessionCommandsTest, AModifiedSessionIsOfferedForSavingBeforeItIsReplaced)
{
    const struct
    {
        SessionCommands::SaveChoice answer;
        bool replaced;
        bool saved;
    } cases[] = {
        { SessionCommands::SaveChoice::cancel, false, false },
        { SessionCommands::SaveChoice::discard, true, false },
        { SessionCommands::SaveChoice::save, true, true },
    };

    for (const auto& c : cases)
    {
        // Each row starts from a new session. The cancel row leaves its session modified, and a
        // session that already had a file would be saved there instead of at this row's target.
        session.resetSession();
        // The level is both the unsaved change and the marker: 0.0 afterwards means the session
        // was replaced, -6.0 that it was kept.
        session.setSlotLevel (0, -6.0);
        // The answer's number is part of the name, so a file written in one row cannot be taken
        // for the result of another.
        const auto target = folder.getChildFile ("offered" + juce::String ((int) c.answer) + ".cls");
        host.answer = c.answer;
        host.fileToChoose = target;
        host.questions = 0;

        commands.newSession();

        EXPECT_EQ (host.questions, 1);
        SlotParameters parameters;
        session.getSlotParameters (0, parameters);
        EXPECT_EQ (parameters.level == 0.0, c.replaced) << (int) c.answer;
        EXPECT_EQ (target.existsAsFile(), c.saved) << (int) c.answer;
        EXPECT_EQ (session.hasUnsavedChanges(), ! c.replaced) << (int) c.answer;
    }
}

TEST_F (SessionCommandsTest, FailuresShowTheSessionsMessageAndChangeNothing)
{
    session.setSerialMix (true);
    const auto damaged = folder.getChildFile ("damaged.cls");
    ASSERT_TRUE (damaged.replaceWithText ("<SESSION><SLOT"));
    // The session has an unsaved change, so without this answer the open would stop at the
    // question and never reach the damaged file.
    host.answer = SessionCommands::SaveChoice::discard;
    host.fileToChoose = damaged;

    commands.openSession();
    EXPECT_EQ (host.errors, juce::StringArray ("Invalid session file.\n\nCould not read " + damaged.getFullPathName() + ": it holds no session, or a damaged one."));
    // The user agreed to discard the changes, yet they survive: the session may be replaced only
    // once the new file has been read.
    EXPECT_TRUE (session.isSerialMix()) << "the session in hand stays";
    EXPECT_EQ (session.getSessionName(), "New Session");
    EXPECT_TRUE (preferences.lastSession.isEmpty());

    // A folder that cannot be written to, whoever runs the test: its "folder" is a file.
    const auto notAFolder = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    host.fileToChoose = notAFolder.getChildFile ("mix.cls");
    commands.saveSessionAs();
    EXPECT_EQ (host.errors[1], "The session could not be saved.\n\nCould not write " + host.fileToChoose.getFullPathName() + ": " + notAFolder.getFullPathName() + " is not a folder.");
    EXPECT_TRUE (session.hasUnsavedChanges()) << "still marked unsaved";
    EXPECT_TRUE (preferences.saveDirSession.isEmpty()) << "a failed save is not remembered";

    // A session file nobody may write keeps its bytes and its bits, and the box says why.
    const auto locked = folder.getChildFile ("locked.cls");
    ASSERT_TRUE (locked.replaceWithText ("the user's session"));
    ASSERT_TRUE (locked.setReadOnly (true));
    host.fileToChoose = locked;
    // The locked file exists, so the host has to agree to replace it. A No would act as a
    // cancelled chooser and the write would never be tried.
    host.replace = true;
    commands.saveSessionAs();
    EXPECT_EQ (host.errors[2], "The session could not be saved.\n\n" + locked.getFullPathName() + " is read-only; it was left unchanged.");
    EXPECT_EQ (locked.loadFileAsString(), "the user's session");
    // The full set of permission bits is compared, read by everyone and written by nobody, so a
    // save that loosened them on the way would show up.
    EXPECT_EQ (std::filesystem::status (locked.getFullPathName().toStdString()).permissions() & std::filesystem::perms::all,
               std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);

    host.fileToChoose = juce::File();
    commands.saveSessionAs();
    EXPECT_EQ (host.errors.size(), 3) << "a cancelled chooser is no failure";
    // Covers all four attempts above: a failed or cancelled command does not tell the host that
    // the session changed.
    EXPECT_EQ (host.changes, 0);
}

TEST_F (SessionCommandsTest, AnOpenedSessionsMovedIRIsLoadedFromWhereTheSearchFoundIt)
{
    const auto wav = soxWav (home.getHome(), "Moved Cab.wav");
    loadInto (session, wav, 2);
    host.fileToChoose = folder.getChildFile ("moved.cls");
    commands.saveSessionAs();
    const auto moved = home.getHome().getChildFile ("pack").getChildFile ("Moved Cab.wav");
    ASSERT_TRUE (moved.getParentDirectory().createDirectory());
    // Moved only after the save, so the session file still names the old place.
    ASSERT_TRUE (wav.moveFileTo (moved));
    host.foundFiles.set ("Moved Cab.wav", moved.getFullPathName());

    // No search folders: nothing is looked for, and the user declines to look by hand.
    commands.openSession();
    // The host already knows where the file went, so the empty list shows that it was never asked,
    // not that it found nothing.
    EXPECT_TRUE (host.searched.isEmpty());
    EXPECT_EQ (host.listedAsMissing, juce::StringArray (wav.getFullPathName()));
    EXPECT_TRUE (host.locateAsked.isEmpty());
    EXPECT_EQ (session.getMissingFiles(), juce::StringArray (wav.getFullPathName()));

    // A non-empty setting is what brings the search into play. The scripted host does not look in
    // the folder; it answers from foundFiles.
    preferences.irSearchPaths = moved.getParentDirectory().getFullPathName();
    const auto changesBefore = host.changes;
    // The host's answer is still cancel, so this open gets through only because opening with a
    // missing file left the session unmodified.
    commands.openSession();
    EXPECT_EQ (host.searched, juce::StringArray (wav.getFullPathName()));
    EXPECT_TRUE (session.getMissingFiles().isEmpty());
    juce::String path;
    session.getSlotPath (2, path);
    EXPECT_EQ (path, moved.getFullPathName());
    EXPECT_EQ (host.changes, changesBefore + 2) << "opened, then relocated";
    EXPECT_EQ (host.listedAsMissing.size(), 1) << "nothing is left to locate by hand";
}

// Three moved IRs: the search finds the first; the user locates the second by
// hand and picks a text file for the third, which stays missing.
TEST_F (SessionCommandsTest, IRsTheSearchMissesAreLocatedByHandOneChooserAfterTheOther)
{
    const juce::StringArray names { "Found.wav", "By Hand.wav", "Wrong Pick.wav" };
    juce::StringArray oldPaths;
    for (int slot = 0; slot < names.size(); ++slot)
    {
        const auto wav = soxWav (home.getHome(), names[slot]);
        loadInto (session, wav, slot);
        oldPaths.add (wav.getFullPathName());
    }
    host.fileToChoose = folder.getChildFile ("three.cls");
    commands.saveSessionAs();

    const auto pack = home.getHome().getChildFile ("pack");
    ASSERT_TRUE (pack.createDirectory());
    for (const auto& name : names)
        ASSERT_TRUE (home.getHome().getChildFile (name).moveFileTo (pack.getChildFile (name)));
    const auto notAnIR = pack.getChildFile ("notes.wav");
    ASSERT_TRUE (notAnIR.replaceWithText ("not a wave file"));
    host.foundFiles.set (names[0], pack.getChildFile (names[0]).getFullPathName());
    host.filesLocated.set (names[1], pack.getChildFile (names[1]).getFullPathName());
    host.filesLocated.set (names[2], notAnIR.getFullPathName());
    // This folder is never created. The setting only has to be non-empty for the host to be asked.
    preferences.irSearchPaths = home.getHome().getChildFile ("elsewhere").getFullPathName();

    // Cancel on the question: no chooser, both stay missing.
    commands.openSession();
    // A single question lists both files the search left over; the one it found is not mentioned.
    EXPECT_EQ (host.listedAsMissing, juce::StringArray (oldPaths[1] + "|" + oldPaths[2]));
    EXPECT_TRUE (host.locateAsked.isEmpty());
    EXPECT_EQ (session.getMissingFiles(), juce::StringArray (oldPaths[1], oldPaths[2]));

    host.locate = true;
    host.answer = SessionCommands::SaveChoice::discard; // the search's relocation changed the session
    const auto changesBefore = host.changes;
    commands.openSession();
    EXPECT_EQ (host.locateAsked, juce::StringArray (oldPaths[1], oldPaths[2])) << "one chooser per file, in slot order";
    // The picked text file does not take the slot's place: the old path stays on record as
    // missing.
    EXPECT_EQ (session.getMissingFiles(), juce::StringArray (oldPaths[2]));
    for (int slot = 0; slot < 2; ++slot)
    {
        juce::String path;
        session.getSlotPath (slot, path);
        EXPECT_EQ (path, pack.getChildFile (names[slot]).getFullPathName());
    }
    EXPECT_EQ (host.changes, changesBefore + 3) << "opened, relocated by the search, then by hand";
}

// A file the session names that is there but cannot be read (a device, a
// FIFO, a damaged WAV) is reported with the loader's reason and never offered
// to Locate; only the file that is gone is. Saving keeps all four slots.
TEST_F (SessionCommandsTest, UnreadableFilesAreNamedWithTheirReasonAndOnlyMissingOnesAreLocated)
{
    const auto pipe = folder.getChildFile ("pipe.wav");
    // Opening a FIFO that has no writer normally blocks, so a loader that simply opened the file
    // would hang this test instead of failing it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto damaged = folder.getChildFile ("damaged.wav");
    ASSERT_TRUE (damaged.replaceWithText ("RIFF but no wave"));
    const auto gone = folder.getChildFile ("gone.wav");
    // The session file is written directly, because the paths below could not be loaded into a
    // session first.
    SessionFile::Content content;
    int number = 0;
    for (const auto& path : { juce::String ("/dev/zero"), pipe.getFullPathName(), damaged.getFullPathName(), gone.getFullPathName() })
    {
        SessionFile::Slot slot;
        slot.number = number++;
        slot.parameters.path = path;
        slot.parameters.lowCut = SlotParameters::lowCutOffHz;
        slot.parameters.highCut = SlotParameters::highCutOffHz;
        content.slots.push_back (slot);
    }
    const auto file = folder.getChildFile ("four.cls");
    ASSERT_TRUE (SessionFile::write (file, content));

    host.fileToChoose = file;
    host.locate = true;
    commands.openSession();
    ASSERT_EQ (host.errors.size(), 1);
    // One box names all three files in slot order. The missing file is not in it.
    EXPECT_EQ (host.errors[0], juce::String (SessionCommands::unreadableHeading) + "\n/dev/zero: File data cannot be read." + "\n" + pipe.getFullPathName() + ": File data cannot be read." + "\n" + damaged.getFullPathName() + ": File data cannot be read.");
    EXPECT_EQ (host.listedAsMissing, juce::StringArray (gone.getFullPathName()));
    EXPECT_EQ (host.locateAsked, juce::StringArray (gone.getFullPathName()));
    for (unsigned slot = 0; slot < 3; ++slot)
        EXPECT_TRUE (session.isSlotUnreadable (slot)) << slot;
    EXPECT_FALSE (session.isSlotUnreadable (3));

    // Saves over the file just opened, straight through the session, then reads it back. Dropping
    // the slots that failed to load would lose the user's paths here.
    ASSERT_TRUE (session.saveDocument (file));
    SessionFile::Content saved;
    ASSERT_TRUE (SessionFile::read (file, saved));
    EXPECT_EQ (saved.slots.size(), 4u) << "what could not be read is kept for later";
}

// Three IRs missing and every chooser cancelled: after each Cancel the user is
// asked whether to go on, and "Skip the Rest" ends the choosers there.
TEST_F (SessionCommandsTest, ACancelledLocateChooserOffersToSkipTheRest)
{
    juce::StringArray oldPaths;
    for (int slot = 0; slot < 3; ++slot)
    {
        const auto wav = soxWav (home.getHome(), "gone" + juce::String (slot) + ".wav");
        loadInto (session, wav, slot);
        oldPaths.add (wav.getFullPathName());
    }
    host.fileToChoose = folder.getChildFile ("gone.cls");
    commands.saveSessionAs();
    for (const auto& path : oldPaths)
        ASSERT_TRUE (juce::File (path).deleteFile());
    host.locate = true;
    host.answer = SessionCommands::SaveChoice::discard;

    commands.openSession();
    EXPECT_EQ (host.locateAsked, oldPaths) << "Locate Next goes on to every file";
    // A list of two entries, 2 and then 1: the first Cancel leaves two files, the second leaves
    // one, and the third leaves none, so no question follows it.
    EXPECT_EQ (host.nextAsked, juce::Array<int> (2, 1)) << "the last Cancel leaves nothing to ask about";

    // The records add up across commands, so they are emptied before the second open.
    host.locateAsked.clear();
    host.nextAsked.clear();
    host.locateNext = false;
    commands.openSession();
    EXPECT_EQ (host.locateAsked, juce::StringArray (oldPaths[0])) << "no chooser after Skip the Rest";
    // A single entry of 2: the question comes once, after the first Cancel, and its No ends the
    // round.
    EXPECT_EQ (host.nextAsked, juce::Array<int> (2));
    EXPECT_EQ (session.getMissingFiles(), oldPaths);
}

// Save As writes the typed name with ".cls" added unless it ends with it, and
// asks before that file, not the name as typed, replaces another.
TEST_F (SessionCommandsTest, SaveAsAsksBeforeReplacingTheFileItWritesAndKeepsADotInTheName)
{
    const auto liveSet = folder.getChildFile ("Live Set.cls");
    const auto gig = folder.getChildFile ("Gig 2.cls");
    ASSERT_TRUE (liveSet.replaceWithText ("the user's other session"));
    ASSERT_TRUE (gig.replaceWithText ("the user's gig"));
    session.setSerialMix (true);

    // The order of the rows matters: the last one overwrites "Live Set.cls", whose old text the
    // refused rows check. "Gig 2.0" must become "Gig 2.0.cls"; taking ".0" for an extension would
    // give "Gig 2.cls", which is another file of the user's.
    const struct
    {
        const char* typed;
        bool replace;
        const char* asked; // nullptr when nothing is asked
        const char* written; // nullptr when nothing is written
    } cases[] = {
        { "Live Set", false, "Live Set.cls", nullptr },
        { "Live Set.cls", false, "Live Set.cls", nullptr },
        { "Gig 2.0", false, nullptr, "Gig 2.0.cls" },
        { "Live Set", true, "Live Set.cls", "Live Set.cls" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        host.replaceAsked.clear();
        host.replace = c.replace;
        host.fileToChoose = folder.getChildFile (c.typed);
        // An unchanged count after a refusal shows that nothing was written under another name
        // either, such as "Live Set" without its ending.
        const auto filesBefore = folder.getNumberOfChildFiles (juce::File::findFiles);

        commands.saveSessionAs();

        EXPECT_EQ (host.replaceAsked, c.asked != nullptr ? juce::Array<juce::File> { folder.getChildFile (c.asked) } : juce::Array<juce::File>());
        EXPECT_EQ (gig.loadFileAsString(), "the user's gig");
        if (c.written != nullptr)
        {
            const auto written = folder.getChildFile (c.written);
            EXPECT_EQ (session.getFile(), written);
            EXPECT_EQ (session.getSessionName(), written.getFileNameWithoutExtension());
            SessionFile::Content content;
            // The file held plain text before, so reading a session from it, with the serial mix
            // set above, proves it was really replaced.
            EXPECT_TRUE (SessionFile::read (written, content));
            EXPECT_TRUE (content.serialMix);
        }
        else
        {
            EXPECT_EQ (liveSet.loadFileAsString(), "the user's other session");
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), filesBefore);
        }
    }
}

// A new session is only named after a file in the sessions folder; a file of
// that name is the user's, and Save asks where to write until the session has
// been saved or opened.
TEST_F (SessionCommandsTest, SaveOfANewSessionAsksEvenWhenAFileHasItsDefaultName)
{
    // Declared before the session that is given its address, so it outlives that session.
    FakeMixerOwner owner;
    owner.lastSessionFolder = folder.getFullPathName();
    TavrinSession named { &owner };
    SessionCommands namedCommands { named, preferences, host };
    const auto usersFile = folder.getChildFile ("New Session");
    // Checks the ground for this test: a session that was never saved already returns a file. Save
    // therefore cannot go by getFile, nor by whether that file exists.
    ASSERT_EQ (named.getFile(), usersFile);
    ASSERT_TRUE (usersFile.replaceWithText ("the user's notes"));
    named.setSerialMix (true);
    host.fileToChoose = folder.getChildFile ("Gig");

    namedCommands.saveSession();

    EXPECT_EQ (host.chooserStarts.size(), 1) << "never saved: Save is Save As";
    EXPECT_EQ (usersFile.loadFileAsString(), "the user's notes");
    EXPECT_EQ (named.getFile(), folder.getChildFile ("Gig.cls"));

    named.resetSession();
    named.setSerialMix (true);
    // The host still offers "Gig", but "Gig.cls" now exists and replace is false, so this chooser
    // ends as cancelled. The test needs only the second chooser, not a second save.
    namedCommands.saveSession();
    EXPECT_EQ (host.chooserStarts.size(), 2) << "a new session again has no file";
    EXPECT_EQ (usersFile.loadFileAsString(), "the user's notes");
}
