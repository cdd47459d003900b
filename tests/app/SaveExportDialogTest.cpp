// The save-and-export panel made from the skin on the real engines, and in
// the whole program where a session is opened through its command.

#include "app/boxes/ImportNotification.h"
#include "app/boxes/StereoIRChannelChooser.h"
#include "app/ground/FileNameChars.h"
#include "app/shell/MainAppWindow.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/ChooserDriver.h"
#include "tests/app/SaveExportPanelRig.h"
#include "tests/app/SaveExportTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The framework keeps an alert's message in its description, after the title.
juce::String messageOf (const juce::AlertWindow& alert)
{
    // Skips the title and the two characters that join it to the message. With an empty title, as
    // the help boxes have, just those two are dropped.
    return alert.getDescription().substring (alert.getName().length() + 2);
}

juce::String mixNameOf (SaveExportDialog& panel)
{
    return exportLabel (panel, "mixedIrNameLabel")->getText();
}

// The panel alone, made from the skin on the engines without a window.
struct SaveExportTest : public ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the home is in place before the
    // rig is made and outlives it.
    ScopedTestHome home;
    SaveExportPanelRig rig;
    juce::TemporaryFile folder { "saveexport" };

    // TemporaryFile only picks an unused path; the folder itself has to be made before files can
    // go into it.
    SaveExportTest() { folder.getFile().createDirectory(); }

    SaveExportDialog& panel() { return *rig.panel; }
    TavrinSession& session() { return rig.session; }

    bool load (int slot, const juce::String& name)
    {
        // The slot number makes the file name, so slot 3 reads "ir3.wav" and slots never share a
        // file. The slot's name is passed on its own and may be empty.
        return loadTestSlot (session(), slot, writeTestWav (folder.getFile().getChildFile ("ir" + juce::String (slot) + ".wav"), slot), name);
    }
    bool waitUntilSaveEnabled()
    {
        // The save button comes on once the mix has stood still, so it serves as the sign of a
        // settled mix. Gives false if that takes more than five seconds.
        return runMessagesUntil ([this]
                                 { return exportButton (panel(), "saveAsFile")->isEnabled(); },
                                 5000);
    }
    juce::String mixNameText() { return mixNameOf (panel()); }
};

// Sessions opened through the program's own command and chooser.
struct SaveExportInProgram : public ::testing::Test
{
    // Comes before the assembled program for the same reason as in the fixture above: it must
    // exist when the program starts and last until it is gone.
    ScopedTestHome home;
    AssembledProgram assembled;
    juce::TemporaryFile folder { "saveexport" };

    SaveExportInProgram() { folder.getFile().createDirectory(); }

    TavrinProgram& program() { return assembled.program; }
    // Looked up afresh on each call and dereferenced directly, so the program must have its panel
    // by the time a test calls this.
    SaveExportDialog& panel() { return *findSaveExport (program()); }
    TavrinSession& session() { return program().getSession(); }
    juce::String mixNameText() { return mixNameOf (panel()); }
};
} // namespace

TEST (SaveExportNames, TheProposalIsAStoredNameWithRoomForTheSuffix)
{
    // Thirty characters: the 26 letters and four digits. The proposal keeps the first 27 and adds
    // the four of "-mix", which makes 31. The 28-character case shows the cut starting one past
    // that limit. An accented letter becomes its plain one, and a character without such a
    // counterpart becomes an underscore.
    const auto thirty = juce::String ("abcdefghijklmnopqrstuvwxyz0123");
    const std::pair<juce::String, juce::String> cases[] = {
        { "Cab", "Cab-mix" },
        { thirty, thirty.substring (0, 27) + "-mix" },
        { thirty.substring (0, 28), thirty.substring (0, 27) + "-mix" },
        { "", "-mix" },
        { juce::CharPointer_UTF8 ("Cab\xc3\xa9"), "Cabe-mix" },
        { juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xc3\xb1"), "Cafe __ n-mix" },
    };
    for (auto& [slotName, expected] : cases)
        EXPECT_EQ (SaveExportDialog::proposeMixName (slotName), expected) << slotName;
}

TEST_F (SaveExportTest, TheNameIsProposedFromTheFirstNamedSlotKeptWhenTypedAndOfferedAgainOnceAllIRsGo)
{
    ASSERT_NE (rig.panel, nullptr);
    EXPECT_EQ (mixNameText(), SaveExportDialog::mixNamePrompt);
    // Slot 2 is loaded without a name, so the proposal has to pass over it and take slot 3's,
    // although slot 2 comes first.
    ASSERT_TRUE (load (2, ""));
    ASSERT_TRUE (load (3, "Green 4x12"));
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return mixNameText() == "Green 4x12-mix"; },
                                   3000))
        << mixNameText();

    // The notification makes the label tell its listeners, as it does after a typed edit, so the
    // panel takes this as the user's own name.
    exportLabel (panel(), "mixedIrNameLabel")->setText ("My Mix", juce::sendNotification);
    // Slot 0 now comes before slot 3 and has a name: a panel that still proposed would change the
    // text to "Other-mix".
    ASSERT_TRUE (load (0, "Other"));
    // The condition is never met on purpose. Nothing is expected to change, so there is nothing to
    // wait for but time enough for a refresh to do wrong.
    runMessagesUntil ([]
                      { return false; },
                      300);
    EXPECT_EQ (mixNameText(), "My Mix");

    // With the last IR gone the typed name is dropped as well. The prompt is read with no messages
    // run in between, so the removal itself has to bring it back; the next load then gets a
    // proposal again.
    rig.slots.removeAllIRs();
    EXPECT_EQ (mixNameText(), SaveExportDialog::mixNamePrompt);
    ASSERT_TRUE (load (1, "Again"));
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return mixNameText() == "Again-mix"; },
                                   3000));
}

TEST_F (SaveExportTest, WithoutAUnitASettledMixCanBeSavedButNotSent)
{
    EXPECT_FALSE (exportButton (panel(), "saveAsFile")->isEnabled());
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());
    for (auto* button : { exportButton (panel(), "sendToScratchpad"), exportButton (panel(), "sendToUserCab"), exportButton (panel(), "easyCabButton") })
        EXPECT_FALSE (button->isEnabled());
    // The LED is on here though the send buttons are off, so the two are not tied to the same
    // condition.
    EXPECT_TRUE (exportEditLed (panel())->isEnabled()) << "a new mix is not on the unit yet";
    EXPECT_TRUE (ReferenceImage::matches (panel().createComponentSnapshot (panel().getLocalBounds()), "save-export-panel"));
}

TEST_F (SaveExportTest, MovingAFaderKeepsTheButtonsOffUntilTheMixStandsStill)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());

    // A fader step every 50 ms for a second: every step remixes. Each new plot
    // counter is a remix, seen here when it happens.
    int counter = rig.processing.getPlotCounter();
    // Millisecond times of the last fader step and of the last remix noticed; the delay of the
    // buttons is measured against both.
    juce::uint32 lastStep = 0, lastRemix = 0;
    // Notes the time of a remix when the counter has moved and tells whether the save button is
    // on, so it can serve both as a side job in a wait and as the condition of one.
    const auto watchRemixes = [&]
    {
        if (const int now = rig.processing.getPlotCounter(); now != counter)
        {
            counter = now;
            lastRemix = juce::Time::getMillisecondCounter();
        }
        return exportButton (panel(), "saveAsFile")->isEnabled();
    };
    for (int step = 0; step < 20; ++step)
    {
        lastStep = juce::Time::getMillisecondCounter();
        // Goes from -1.0 down to -10.5 in steps of 0.5, a different level each time, so no step
        // repeats the last value.
        rig.slots.setSlotLevel (0, -1.0 - step * 0.5);
        // Read before any message runs: the buttons have to go off inside the level change itself
        // and not at a later refresh.
        EXPECT_FALSE (exportButton (panel(), "saveAsFile")->isEnabled()) << "off at once, step " << step;
        // Always runs the full 50 ms, since the condition gives false, and looks for a remix each
        // time it is evaluated.
        runMessagesUntil ([&]
                          { watchRemixes();
                            return false; },
                          50);
        // A loaded machine may stall this thread past half a second: then the
        // mix did stand still that long.
        if (exportButton (panel(), "saveAsFile")->isEnabled())
        {
            // Time is read as unsigned milliseconds, so the difference stays right even if the
            // counter wraps. The step's time was taken before the level was set, so the real pause
            // can only be shorter than the one measured.
            EXPECT_GE (juce::Time::getMillisecondCounter() - lastStep, 500u) << step;
        }
    }
    // No more steps come, so now the buttons must turn on; remixes are still watched, because the
    // last step's mix may arrive during this wait.
    ASSERT_TRUE (runMessagesUntil (watchRemixes, 5000));
    const auto enabledAt = juce::Time::getMillisecondCounter();
    // Makes sure the remix noted belongs to the last step. Without this the upper limit below
    // could be measured from an older mix. With a step at 1000 and its remix seen at 1030, the
    // button may come on from 1500 up to 1930.
    ASSERT_GT (lastRemix, lastStep) << "the last step remixed";
    EXPECT_GE (enabledAt - lastStep, 500u);
    EXPECT_LE (enabledAt - lastRemix, 900u) << "half a second after the last remix, within a few refreshes";
}

TEST_F (SaveExportTest, PlotKindSwitchesRedrawAtOnceAndLiveModeShowsBypassWhenAllAreMuted)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return panel().getPlot()->getDisplay().getNumCurves() == 1; },
                                   3000));

    // The engine's plot counter stays as it is; the switch draws by itself.
    panel().getPlot()->clearCurves();
    // False picks the time plot. The curves were cleared by hand just before and no messages run
    // until the count is read, so a curve can have come from nothing but this call.
    panel().setPlotMode (false);
    EXPECT_EQ (exportButton (panel(), "timePlotButton")->getToggleState(), 1);
    EXPECT_EQ (exportButton (panel(), "freqPlotButton")->getToggleState(), 0);
    EXPECT_EQ (panel().getPlot()->getDisplay().getNumCurves(), 1) << "drawn again without waiting for a new mix";

    EXPECT_FALSE (exportLabel (panel(), "cabProcessingBypassedLabel")->isVisible());
    // Slot 0 is the one loaded slot, so muting it leaves nothing audible, which is the case the
    // bypass label reports.
    rig.slots.setSlotMuted (0, true);
    rig.processing.startLiveMode();
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return exportLabel (panel(), "cabProcessingBypassedLabel")->isVisible(); },
                                   3000));
    // Live mode was started by this test, so it is ended here before the fixture is taken down.
    rig.processing.stopLiveMode();
}

TEST_F (SaveExportTest, HelpButtonsSayTheirTextsWordForWord)
{
    // Checks distinctive pieces of the texts, double spaces and line breaks included. The loop
    // below then checks that each box shows its whole text.
    EXPECT_TRUE (SaveExportDialog::referenceHelpText().contains ("under TOOLS.  IRs captured using the new DI-box-based \"Method 2\" are created"));
    EXPECT_TRUE (SaveExportDialog::saveHelpText().startsWith ("Press the \"Save Mix to File\" button to save your cab mix to your computer.\n\nThis creates TWO files:"));
    EXPECT_TRUE (SaveExportDialog::scratchpadHelpText().endsWith ("This feature is only available in the standalone version of Tavrin."));
    EXPECT_TRUE (SaveExportDialog::userCabHelpText().startsWith ("The Vortan II stores User Cabs in its own memory slots.\n\nPress the \"Send Mix to User Cab #\" button"));

    const std::pair<const char*, juce::String> buttons[] = {
        { "referenceIRQuestion", SaveExportDialog::referenceHelpText() },
        { "scratchpadQuestion", SaveExportDialog::scratchpadHelpText() },
        { "sendToUserCabQuestion", SaveExportDialog::userCabHelpText() },
        { "saveAsFileQuestion", SaveExportDialog::saveHelpText() },
    };
    for (auto& [name, text] : buttons)
    {
        juce::Button* button = nullptr;
        // Searches the panel's direct children. A child with the right name that is not a button
        // leaves the pointer null and fails the assertion.
        for (auto* child : panel().getChildren())
            if (child->getName() == name)
                button = dynamic_cast<juce::Button*> (child);
        ASSERT_NE (button, nullptr) << name;
        // triggerClick() posts the click instead of running it, so the box appears only once
        // messages are run.
        button->triggerClick();
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr) << name;
        EXPECT_EQ (messageOf (*alert), text) << name;
        EXPECT_EQ (alert->getName(), "");
        alert->exitModalState (0);
        // The box has to be gone before the next button is clicked, or it could be taken for that
        // button's box and compared with the wrong text.
        runMessagesUntil ([]
                          { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                          3000);
    }
}

TEST_F (SaveExportTest, AReferenceIRShowsItsFileNameWithThePathAsTooltipAndADropLoadsIt)
{
    const auto wav = writeTestWav (folder.getFile().getChildFile ("Power Amp.wav"), 9);
    // One file, loaded within the call: the slot, the label and the tooltip are all checked
    // without running messages. The folder it came from is remembered as well.
    panel().filesDropped ({ wav.getFullPathName() }, 10, 10);
    EXPECT_TRUE (session().isReferenceSlotLoaded());
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getText(), "Power Amp.wav");
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getTooltip(), wav.getFullPathName());
    EXPECT_EQ (rig.preferences.browseRefirDir, folder.getFile().getFullPathName());

    // The panel is not told directly; taking the IR out of its slot has to be enough to bring the
    // prompt back.
    rig.slots.removeIR (TavrinSession::referenceSlot, false);
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getText(), SaveExportDialog::referencePrompt);

    // The same path twice still counts as two files. The slot was emptied above, so finding it
    // empty afterwards shows that neither was taken.
    panel().filesDropped ({ wav.getFullPathName(), wav.getFullPathName() }, 10, 10);
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr) << "two files are refused";
    alert->exitModalState (0);
    EXPECT_FALSE (session().isReferenceSlotLoaded());
}

namespace
{
// A stereo 48 kHz WAV whose left channel is a decaying tone and whose right is silent.
juce::File writeLeftOnlyStereoWav (const juce::File& file)
{
    // 4800 samples at 48 kHz are a tenth of a second. The buffer's memory is not zeroed when it is
    // made, so clear() is what makes the right channel silent; the loop then fills channel 0
    // alone.
    juce::AudioBuffer<float> samples (2, 4800);
    samples.clear();
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, std::sin ((float) i * 0.3f) * std::exp (-(float) i / 400.0f));
    // An output stream on an existing file starts at its end, so an old file is deleted first to
    // keep its bytes out of the new one.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
    if (writer != nullptr)
    {
        // A writer that was made owns the stream and deletes it, so the pointer has to let go here
        // to avoid a double delete. If no writer was made, the stream stays with its own pointer.
        // The WAV header is completed when the writer is destroyed on return.
        stream.release();
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }
    return file;
}

// Picks the channel in the notice's chooser, as the user does before OK.
void chooseChannelInShownNotice (const juce::String& channel)
{
    // Does nothing when the modal component is no alert, so a hook that runs for other boxes is
    // harmless.
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    if (alert == nullptr)
        return;
    // The synchronous notification hands the choice to the chooser before this returns, so it is
    // in place when the box is answered.
    for (auto* child : alert->getChildren())
        if (auto* line = dynamic_cast<StereoIRChannelChooser*> (child))
            findChildComponent<juce::ComboBox> (*line)->setText (channel, juce::sendNotificationSync);
}
} // namespace

// A stereo reference asks which channel to take, as a slot does; a channel,
// or a file, that gives no samples is refused with a message and the loaded
// reference stays.
TEST_F (SaveExportTest, AStereoReferenceAsksItsChannelAndOneWithoutSamplesIsRefused)
{
    BoxAnswerer boxes;
    juce::String channel;
    // Captures the string by reference: setting it before a drop decides what the next notice is
    // given.
    boxes.onBox = [&channel] (const BoxAnswerer::Box&)
    { chooseChannelInShownNotice (channel); };
    const auto stereo = writeLeftOnlyStereoWav (folder.getFile().getChildFile ("Amp.wav"));
    juce::String name;

    channel = "Left";
    panel().filesDropped ({ stereo.getFullPathName() }, 10, 10);
    // The drop returns while the question is still open, so nothing may be in the slot yet; the
    // wait below runs the messages that answer it.
    EXPECT_FALSE (session().isReferenceSlotLoaded()) << "loaded before the channel was chosen";
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return session().isReferenceSlotLoaded(); },
                                   5000));
    ASSERT_EQ (boxes.getBoxes().size(), 1u) << "the channel question";
    EXPECT_EQ (boxes.getBoxes()[0].title, "Import Notification");
    EXPECT_TRUE (boxes.getBoxes()[0].text.startsWith ("The following stereo IRs have been selected.")) << boxes.getBoxes()[0].text;
    ASSERT_TRUE (session().isReferenceSlotLoaded());
    session().getSlotName (TavrinSession::referenceSlot, name);
    // The slot's name gets "L-" for the left channel in front of the file's name, while the label
    // checked at the end shows the plain file name.
    EXPECT_EQ (name, "L-Amp");

    // The same file with its silent channel. The refusal has to come after the choice and before
    // the slot is touched, which the old name still in the slot shows.
    channel = "Right";
    panel().filesDropped ({ stereo.getFullPathName() }, 10, 10);
    ASSERT_TRUE (boxes.waitForText (SaveExportDialog::silentReferenceText));
    session().getSlotName (TavrinSession::referenceSlot, name);
    EXPECT_EQ (name, "L-Amp") << "the silent channel was not loaded over it";

    // Carries the .wav extension but holds plain text, so it gets past the name and fails when its
    // data is read. The message lists the file with its reason.
    const auto broken = folder.getFile().getChildFile ("broken.wav");
    ASSERT_TRUE (broken.replaceWithText ("no sound in here"));
    panel().filesDropped ({ broken.getFullPathName() }, 10, 10);
    EXPECT_TRUE (boxes.waitForText ("The following file(s) could not be imported.\n\nbroken.wav: File data cannot be read.\n")) << boxes.getBoxes().back().text;
    session().getSlotName (TavrinSession::referenceSlot, name);
    EXPECT_EQ (name, "L-Amp");
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getText(), "Amp.wav");
}

TEST_F (SaveExportTest, SavingWritesTheModelsImageAndAnIrFileAndARefusedFolderLeavesNothing)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());
    exportLabel (panel(), "mixedIrNameLabel")->setText ("a/b", juce::sendNotification);

    // Calls the saving step directly, without the chooser. The slash is dropped from the name and
    // not replaced, so "a/b" gives ab.syx and ab.ir.
    ASSERT_TRUE (panel().saveMixToFiles (folder.getFile(), removeIllegalFileNameChars ("a/b")));
    const auto syx = folder.getFile().getChildFile ("ab.syx");
    const auto ir = folder.getFile().getChildFile ("ab.ir");
    // No unit is connected, so the image has the size of the default model's.
    EXPECT_EQ (syx.getSize(), (juce::int64) getSyxImageSize (SaveExportDialog::defaultSaveModel));
    ASSERT_EQ (ir.getSize(), (juce::int64) irFileBytes);
    juce::MemoryBlock irData;
    ir.loadFileAsData (irData);
    EXPECT_TRUE (hasIrFileSignature (irData.getData(), irData.getSize()));
    EXPECT_EQ (rig.preferences.saveDir, folder.getFile().getFullPathName());

    // A folder nothing can be written into (the tests may run as root, whom
    // permissions do not stop): a file standing where the folder should be.
    const auto locked = folder.getFile().getChildFile ("locked");
    ASSERT_TRUE (locked.replaceWithText ("not a folder"));
    // The path below a plain file cannot be created, which makes the write fail for any user. The
    // box must name the first file it could not write and the reason.
    EXPECT_FALSE (panel().saveMixToFiles (locked, "ab"));
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (*alert), juce::String (SaveExportDialog::saveFailedText) + "\n\nCould not write " + locked.getChildFile ("ab.syx").getFullPathName() + ": " + locked.getFullPathName() + " is not a folder.");
    alert->exitModalState (0);
    EXPECT_FALSE (locked.getChildFile ("ab.syx").exists());
    EXPECT_FALSE (locked.getChildFile ("ab.ir").exists());
}

namespace
{
// Searches the tree depth first, the root itself included, and gives the first component that has
// the wanted type and passes the test, or null. A component of the right type that fails the test
// is still searched for children.
template <typename Wanted, typename Test>
Wanted* descendant (juce::Component& root, Test&& isWanted)
{
    if (auto* found = dynamic_cast<Wanted*> (&root); found != nullptr && isWanted (*found))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = descendant<Wanted> (*child, isWanted))
            return found;
    return nullptr;
}

// In the chooser that shows next: the name typed in the folder, and Return.
void chooseInShownChooser (const juce::File& dir, const juce::String& typed)
{
    auto* chooser = waitForChooser();
    // A failed assertion leaves just this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE (chooser, nullptr);
    // Types the full path, so the result does not depend on the folder the chooser opened in.
    typeAndReturn (*chooser, dir.getChildFile (typed).getFullPathName());
}

// Presses "Save Mix to File" and saves under the name typed in the chooser's folder.
void saveMixAs (SaveExportDialog& panel, const juce::File& dir, const juce::String& typed)
{
    // Returns with the chooser still to come, which the next call waits for.
    panel.saveMixToFile();
    chooseInShownChooser (dir, typed);
}
} // namespace

// The name typed in the chooser keeps its dot, the save asks before either
// of the files it writes replaces one, whichever of them exists, and writes
// both or neither.
TEST_F (SaveExportTest, SaveMixToFileKeepsADotInTheNameAsksBeforeReplacingEitherFileAndWritesBothOrNeither)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());
    const auto dir = folder.getFile();
    const auto syx = dir.getChildFile ("Gig 2.0.syx"), ir = dir.getChildFile ("Gig 2.0.ir");
    // Only the .ir exists and the .syx is free, so a check of one file alone could miss that the
    // save would replace something.
    ASSERT_TRUE (ir.replaceWithText ("the user's own IR"));

    auto saveAs = [&] (const juce::String& typed)
    { saveMixAs (panel(), dir, typed); };

    saveAs ("Gig 2.0");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr) << "the .ir the save would write exists";
    EXPECT_EQ (messageOf (*alert), "There's already a file called: " + ir.getFullPathName() + "\n\nAre you sure you want to overwrite it?");
    // Zero stands for Cancel here and 1, further down, for overwriting.
    alert->exitModalState (0);
    // Cancel goes back to the chooser, which is then cancelled.
    auto* chooser = waitForChooser (1000);
    ASSERT_NE (chooser, nullptr) << "Cancel closed the chooser";
    chooser->closeButtonPressed();
    // Leaves time for a save that should not happen, so the checks after it do not pass merely by
    // being early.
    runMessagesUntil ([]
                      { return false; },
                      300);
    EXPECT_EQ (ir.loadFileAsString(), "the user's own IR");
    EXPECT_FALSE (syx.exists());
    // Replacing an extension naively would take ".0" for one and turn "Gig 2.0" into "Gig 2.syx".
    EXPECT_FALSE (dir.getChildFile ("Gig 2.syx").exists()) << "the dot is part of the name";

    saveAs ("Gig 2.0");
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    alert->exitModalState (1);
    // The .ir existed before, so its presence proves nothing; its size tells when the user's text
    // has been replaced by a real IR file. The .syx is new and its existence is enough.
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return syx.existsAsFile() && ir.getSize() == (juce::int64) irFileBytes; },
                                   5000));
    EXPECT_FALSE (dir.getChildFile ("Gig 2.ir").exists());

    // Overwriting a pair whose .ir the user may not write writes neither
    // file, and the box names the file and why; the .ir keeps its bytes and bits.
    ASSERT_TRUE (syx.deleteFile());
    ASSERT_TRUE (ir.replaceWithText ("the user's own IR"));
    ASSERT_TRUE (ir.setReadOnly (true));
    saveAs ("Gig 2.0");
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    alert->exitModalState (1);
    // Lets the answered overwrite question go away, so the next alert found is the one about the
    // failure.
    runMessagesUntil ([]
                      { return false; },
                      300);
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (*alert), juce::String (SaveExportDialog::saveFailedText) + "\n\n" + ir.getFullPathName() + " is read-only; it was left unchanged.");
    alert->exitModalState (0);
    EXPECT_FALSE (syx.exists());
    EXPECT_EQ (ir.loadFileAsString(), "the user's own IR");
    // Read for owner, group and others and no write bit: the mode setReadOnly() left. A save that
    // had made the file writable to get at it would show here.
    EXPECT_EQ (std::filesystem::status (ir.getFullPathName().toStdString()).permissions() & std::filesystem::perms::all,
               std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// A name the chooser was given that keeps nothing once cleaned saves under the
// name field's name, in the folder the chooser showed and nowhere else.
TEST_F (SaveExportTest, SaveMixToFileUnderANameOfIllegalCharactersWritesTheFieldsNameInTheFolder)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());
    // A folder within the test's own folder, so that files written beside it can be noticed too.
    const auto dir = folder.getFile().getChildFile ("mixes");
    ASSERT_TRUE (dir.createDirectory());
    // The name the files must fall back to, made from the slot's name; the loop relies on it.
    ASSERT_EQ (mixNameText(), "Cab-mix");

    // Names of which nothing usable is left: illegal characters alone, the same with an extension
    // behind them, and dots alone.
    for (const auto* typed : { "???", ":", "?*.syx", "..." })
    {
        SCOPED_TRACE (typed);
        saveMixAs (panel(), dir, typed);
        // A file that does not exist has size 0, so this waits both for the file to appear and for
        // it to be complete.
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return dir.getChildFile ("Cab-mix.ir").getSize() == (juce::int64) irFileBytes; },
                                       5000));
        EXPECT_TRUE (dir.getChildFile ("Cab-mix.syx").existsAsFile());
        // Exactly the pair: no temporary file and no file under some remainder of the typed name.
        EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
        // An empty name added to the folder's path gives the folder itself, and an extension on
        // that gives mixes.syx next to the folder. These two checks rule that out.
        EXPECT_FALSE (folder.getFile().getChildFile ("mixes.syx").exists()) << "nothing outside the folder chosen";
        EXPECT_FALSE (folder.getFile().getChildFile ("mixes.ir").exists());
        // Each round starts with an empty folder. Files left from the last one would bring up the
        // overwrite question and make the size check pass at once.
        dir.deleteRecursively();
        dir.createDirectory();
    }
}

// A name that starts with a dot would hide the files: typed in the name field
// or in the chooser, it is refused and nothing is written.
TEST_F (SaveExportTest, SaveMixToFileRefusesANameStartingWithADot)
{
    ASSERT_TRUE (load (0, "Cab"));
    ASSERT_TRUE (waitUntilSaveEnabled());
    const auto dir = folder.getFile().getChildFile ("mixes");
    ASSERT_TRUE (dir.createDirectory());

    exportLabel (panel(), "mixedIrNameLabel")->setText ("..", juce::sendNotification);
    panel().saveMixToFile();
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (*alert), SaveExportDialog::dotNameText);
    alert->exitModalState (0);
    EXPECT_EQ (shownChooser(), nullptr) << "refused before the chooser";

    // A good name in the field lets the save get as far as the chooser, so this time it is the
    // typed name that gets refused.
    exportLabel (panel(), "mixedIrNameLabel")->setText ("Cab-mix", juce::sendNotification);
    saveMixAs (panel(), dir, ".hidden");
    alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (messageOf (*alert), SaveExportDialog::dotNameText);
    alert->exitModalState (0);
    // The flags do not ask to skip hidden files, so a ".hidden.syx" or ".hidden.ir" would be
    // counted.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

namespace
{
// A session file whose slots, by number from 0, hold these IRs under these names.
juce::File writeSessionFile (const juce::File& file, const std::vector<std::tuple<int, juce::File, juce::String>>& irs)
{
    SessionFile::Content content;
    for (const auto& [number, ir, name] : irs)
    {
        SessionFile::Slot slot;
        slot.number = number;
        slot.parameters.path = ir.getFullPathName();
        slot.parameters.name = name;
        // Both filters are set to their off values explicitly, so the slots load with their cuts
        // off.
        slot.parameters.lowCut = SlotParameters::lowCutOffHz;
        slot.parameters.highCut = SlotParameters::highCutOffHz;
        content.slots.push_back (slot);
    }
    // An EXPECT and not an ASSERT, because an ASSERT returns without a value and this function has
    // to return the file.
    EXPECT_TRUE (SessionFile::write (file, content));
    return file;
}

// Session > Open Session, and the file chosen in its chooser.
void openSessionFile (TavrinProgram& program, const juce::File& file)
{
    // Goes through the program's command manager, as the menu does, and so through the same
    // chooser and loading path.
    firstCommandTarget (program.getCommandManager()).invokeCommand (1001);
    chooseInShownChooser (file.getParentDirectory(), file.getFileName());
    // The session takes its name from the file, "A.cls" giving "A", which marks the load as done.
    // This works as long as the session open before has another name; the same file opened twice
    // in a row would meet the condition at once.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return program.getSession().getSessionName() == file.getFileNameWithoutExtension(); },
                                   5000));
}
} // namespace

// Each session opened shows its own reference, or the prompt, and a mix name
// proposed from its own slots, whatever the last one showed or was typed.
TEST_F (SaveExportInProgram, OpeningASessionShowsItsReferenceAndProposesItsMixName)
{
    const auto dir = folder.getFile();
    const auto amp = writeTestWav (dir.getChildFile ("Power Amp.wav"), 9);
    // Slot 8 is the reference. Its slot name "Amp" differs from its file name on purpose, as the
    // label has to show the file's. Session B has no slot 8, so nothing of A's reference may
    // remain after it opens.
    const auto sessionA = writeSessionFile (dir.getChildFile ("A.cls"), { { 0, writeTestWav (dir.getChildFile ("Cab A.wav"), 1), "Cab A" }, { 8, amp, "Amp" } });
    const auto sessionB = writeSessionFile (dir.getChildFile ("B.cls"), { { 0, writeTestWav (dir.getChildFile ("b.wav"), 2), "b" } });
    // Refreshes the panel by hand, so the texts can be read at once without waiting for the
    // program's own refresh.
    const auto refresh = [this]
    { panel().refresh (session()); };

    openSessionFile (program(), sessionA);
    refresh();
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getText(), "Power Amp.wav");
    EXPECT_EQ (mixNameText(), "Cab A-mix");

    openSessionFile (program(), sessionB);
    refresh();
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getText(), SaveExportDialog::referencePrompt);
    // The tooltip must go along with the text, or the prompt would still carry the path of session
    // A's reference.
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getTooltip(), "");
    EXPECT_EQ (mixNameText(), "b-mix");

    // The typed name must hold within session B but not survive opening another one, unlike a load
    // into a slot, which keeps it.
    exportLabel (panel(), "mixedIrNameLabel")->setText ("typed", juce::sendNotification);
    openSessionFile (program(), sessionA);
    refresh();
    EXPECT_EQ (mixNameText(), "Cab A-mix") << "a name typed for another session goes with it";
}

// A reference the opened session could not find, its locate cancelled, shows
// as missing with its old path; × lets it go, and the session saved after it
// no longer holds it.
TEST_F (SaveExportInProgram, AMissingReferenceShowsAsMissingAndRemoveLetsItGo)
{
    BoxAnswerer boxes;
    const auto dir = folder.getFile();
    // The folder "amps" is never made, so the path cannot exist.
    const auto gone = dir.getChildFile ("amps").getChildFile ("Gone Amp.wav");
    const auto sessionFile = writeSessionFile (dir.getChildFile ("M.cls"), { { 0, writeTestWav (dir.getChildFile ("m.wav"), 3), "m" }, { 8, gone, "Gone" } });
    // Registered before the session is opened, because the box can come up while openSessionFile()
    // is still running messages.
    boxes.answer ("The following file(s) could not be located.\n\n\nGone Amp.wav" + juce::String (ImportNotification::locateQuestion), "Cancel");

    openSessionFile (program(), sessionFile);
    // Waits until a box has been seen and none is modal any longer. The second part alone would
    // also hold before the box appears.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return ! boxes.getBoxes().empty() && juce::Component::getCurrentlyModalComponent() == nullptr; },
                                   5000));
    panel().refresh (session());
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return exportLabel (panel(), "referenceIRLabel")->getText() == "Missing: Gone Amp.wav"; },
                                   2000))
        << exportLabel (panel(), "referenceIRLabel")->getText();
    EXPECT_EQ (exportLabel (panel(), "referenceIRLabel")->getTooltip(), gone.getFullPathName());
    // Searched through the whole tree, so the buttons are found however deep in the panel they
    // sit.
    auto* remove = descendant<juce::Button> (panel(), [] (juce::Button& button)
                                             { return button.getName() == "removeReferenceIR"; });
    auto* mute = descendant<juce::Button> (panel(), [] (juce::Button& button)
                                           { return button.getName() == "muteReferenceIR"; });
    ASSERT_NE (remove, nullptr);
    ASSERT_NE (mute, nullptr);
    // A missing reference can still be removed, since its path is kept, but it has no sound to
    // mute.
    EXPECT_TRUE (remove->isEnabled());
    EXPECT_FALSE (mute->isEnabled()) << "nothing to mute";

    remove->triggerClick();
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return exportLabel (panel(), "referenceIRLabel")->getText() == SaveExportDialog::referencePrompt; },
                                   2000));
    EXPECT_TRUE (session().getMissingFiles().isEmpty());
    // Saves over the file that was opened, so the slot 8 it held before must be absent when it is
    // read back, with slot 0 left as the one entry.
    ASSERT_TRUE (session().saveDocument (sessionFile));
    SessionFile::Content saved;
    ASSERT_TRUE (SessionFile::read (sessionFile, saved));
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].number, 0);
    panel().refresh (session());
    // With the path let go there is nothing left to remove, and the button goes off at the next
    // refresh.
    EXPECT_FALSE (remove->isEnabled());
}
