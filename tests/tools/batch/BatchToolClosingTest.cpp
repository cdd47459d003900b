// Stopping a tool's run from its window, as its Cancel and its closing do.
// These run under ThreadSanitizer too (scripts/tsan.sh).
#include "BatchDialogRig.h"
#include "StoppedRunSupport.h"

#include "app/ground/AppPreferences.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tools/batch/BatchToolDialogs.h"

#include <atomic>

namespace
{
int countOutputs (const TestFolder& folder)
{
    return folder.file ("dest/SYX").getNumberOfChildFiles (juce::File::findFiles, "*");
}

// A source folder of two files for the held worker to stop in.
void makeTwoFileSource (const TestFolder& folder)
{
    folder.file ("source").createDirectory();
    folder.file ("source/a.ir").create();
    folder.file ("source/b.ir").create();
}

// The Wav2Syx dialog with a format and both folders chosen, running.
void startDialogRun (Wav2SyxDialog& dialog, const TestFolder& folder)
{
    dialog.setOutputFormat (OutputFormat::standard);
    dialog.setSourceFolder (folder.file ("source"));
    dialog.setDestFolder (folder.file ("dest"));
    dialog.startConversion();
    ASSERT_TRUE (dialog.isConverting());
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return countOutputs (folder) > 0; },
                                   60000));
}

// A worker whose every file takes until the test lets it go (or ten seconds).
class HeldWorker : public BatchWorker
{
public:
    HeldWorker (BatchJob job, BatchReport& report) : BatchWorker ("Held", std::move (job), report) {}
    ~HeldWorker() override
    {
        stopRun();
        deleted = true;
    }

    // Five times the second a dialog that goes promises to wait.
    static constexpr int heldFileMs = 5000;
    static inline juce::WaitableEvent entered { false }, release { false };
    static inline std::atomic<bool> deleted { false }, leftFile { false };

private:
    FileResult convertFile (int, const juce::File&) override
    {
        entered.signal();
        // Held until the test lets go, or for heldFileMs: a dialog that
        // waits for the file, or much longer than it says, sees it left.
        release.wait (heldFileMs);
        leftFile = true;
        return FileResult::done (1);
    }
};

const BatchToolSettings heldSettings = []
{
    BatchToolSettings s;
    s.makeWorker = makeBatchWorker<HeldWorker>;
    s.section = "IRPhaseInvertSkin";
    s.searchPattern = "*.ir";
    s.sourceSetting = &ToolSettings::irphaseinvertSourceDir;
    s.destSetting = &ToolSettings::irphaseinvertDestDir;
    return s;
}();
} // namespace

TEST (BatchWorkerThreads, CancelInTheDialogStopsTheRunAndTheCountShowsWhatItReached)
{
    TestFolder folder;
    longRunOfWavs (folder);
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    startDialogRun (dialog, folder);

    BoxAnswerer boxes;
    dynamic_cast<juce::Button*> (dialog.findWidget ("cancel"))->triggerClick();
    auto* count = dynamic_cast<juce::Label*> (dialog.findWidget ("numConvertedLabel"));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return count->getText().endsWith ("converted."); },
                                   60000));

    EXPECT_FALSE (dialog.isConverting());
    const auto converted = countOutputs (folder);
    EXPECT_GE (converted, 1);
    EXPECT_LT (converted, longRunFiles) << "the run stopped before its end";
    // The line says after how many files, as the box does, beside the IRs.
    EXPECT_EQ (count->getText(), "Cancelled after " + juce::String (converted) + " of " + juce::String (longRunFiles) + " files: " + juce::String (converted) + " IRs converted.");
    EXPECT_EQ (dialog.getProgress(), (double) converted / longRunFiles) << "the bar stays where the run got to";
    expectNoPartialFile (folder);

    // One file per channel here, so the count is the files done.
    const auto text = "The run was cancelled after " + juce::String (converted) + " of " + juce::String (longRunFiles) + " files; "
                      + juce::String (longRunFiles - converted) + " files were left untouched.";
    ASSERT_TRUE (boxes.waitForText (text)) << (boxes.getBoxes().empty() ? juce::String ("no box") : boxes.getBoxes().back().text);
    EXPECT_EQ (boxes.getBoxes().back().title, "Cancelled");
    BoxAnswerer::closeAll();
}

TEST (BatchWorkerThreads, ClosingAToolMidRunEndsItsWorkerAndLeavesOnlyWholeFiles)
{
    TestFolder folder;
    longRunOfWavs (folder);
    StandInToolHost host;
    {
        Wav2SyxDialog dialog (host.basics());
        startDialogRun (dialog, folder);
        // What the program does when the tool's window closes.
        dialog.stopWorker (5000);
        EXPECT_FALSE (dialog.isConverting());
        EXPECT_LT (countOutputs (folder), longRunFiles);
        expectNoPartialFile (folder);

        // Closing the program with a run going deletes the dialog itself.
        folder.file ("dest").deleteRecursively();
        startDialogRun (dialog, folder);
    }
    EXPECT_LT (countOutputs (folder), longRunFiles);
    expectNoPartialFile (folder);
}

// Closing a tool's window waits for its worker only as long as it says: a
// worker still in a file then finishes it on its own, and the dialog shows
// the run's end once it has.
TEST (BatchWorkerThreads, ClosingAToolWaitsForItsWorkerOnlyForTheTimeGiven)
{
    TestFolder folder;
    makeTwoFileSource (folder);
    StandInToolHost host;
    BatchToolDialog dialog (host.basics(), heldSettings);
    dialog.setSourceFolder (folder.file ("source"));
    dialog.setDestFolder (folder.file ("dest"));
    dialog.startConversion();
    ASSERT_TRUE (HeldWorker::entered.wait (10000));

    dialog.stopWorker (100);
    const auto stillInItsFile = dialog.isConverting();
    HeldWorker::release.signal();
    EXPECT_TRUE (stillInItsFile) << "closing waited for the file in work";

    auto* count = dynamic_cast<juce::Label*> (dialog.findWidget ("numConvertedLabel"));
    ASSERT_NE (count, nullptr);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return count->getText().endsWith ("converted."); },
                                   10000));
    EXPECT_EQ (count->getText(), "Cancelled after 1 of 2 files: 1 IRs converted.") << "the file in work was finished and the next never begun";
}

// Closing a tool's window cancels its run: the user left it, so its end,
// whether it comes within the wait or after, shows the count and no box over
// the main window. A run started afterwards still says it was cancelled.
TEST (BatchWorkerThreads, ARunItsToolClosedOnEndsWithoutABox)
{
    const auto anAlertIsOnScreen = []
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->isVisible())
                return true;
        return false;
    };
    const auto countEnds = [] (BatchToolDialog& dialog)
    {
        auto* count = dynamic_cast<juce::Label*> (dialog.findWidget ("numConvertedLabel"));
        return count != nullptr && runMessagesUntil ([count]
                                                     { return count->getText().endsWith ("converted."); },
                                                     10000);
    };
    StandInToolHost host;

    TestFolder wavs;
    longRunOfWavs (wavs);
    Wav2SyxDialog dialog (host.basics());
    startDialogRun (dialog, wavs);
    dialog.stopWorker (5000);
    ASSERT_TRUE (countEnds (dialog));
    EXPECT_FALSE (anAlertIsOnScreen()) << "a run ended within the wait";
    BoxAnswerer::closeAll();

    BoxAnswerer boxes;
    wavs.file ("dest").deleteRecursively();
    startDialogRun (dialog, wavs);
    dialog.cancel();
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return ! boxes.getBoxes().empty(); },
                                   60000));
    EXPECT_EQ (boxes.getBoxes().empty() ? juce::String() : boxes.getBoxes().back().title, "Cancelled");
    BoxAnswerer::closeAll();

    TestFolder held;
    makeTwoFileSource (held);
    HeldWorker::entered.reset();
    HeldWorker::release.reset();
    BatchToolDialog heldDialog (host.basics(), heldSettings);
    heldDialog.setSourceFolder (held.file ("source"));
    heldDialog.setDestFolder (held.file ("dest"));
    heldDialog.startConversion();
    ASSERT_TRUE (HeldWorker::entered.wait (10000));
    heldDialog.stopWorker (100);
    HeldWorker::release.signal();
    ASSERT_TRUE (countEnds (heldDialog));
    EXPECT_FALSE (anAlertIsOnScreen()) << "a run ended after the wait";
    BoxAnswerer::closeAll();
}

// The program quits with a run in a file that takes long: the dialog goes
// at once, the file is finished on its own, and the run then goes too.
TEST (BatchWorkerThreads, ADialogThatGoesWaitsForItsRunOnlySoLong)
{
    TestFolder folder;
    makeTwoFileSource (folder);
    StandInToolHost host;
    HeldWorker::deleted = false;
    HeldWorker::leftFile = false;
    HeldWorker::entered.reset();
    HeldWorker::release.reset();
    auto dialog = std::make_unique<BatchToolDialog> (host.basics(), heldSettings);
    dialog->setSourceFolder (folder.file ("source"));
    dialog->setDestFolder (folder.file ("dest"));
    dialog->startConversion();
    ASSERT_TRUE (HeldWorker::entered.wait (10000));

    dialog.reset();
    EXPECT_FALSE (HeldWorker::leftFile) << "the dialog waited for the file in work";
    HeldWorker::release.signal();

    EXPECT_TRUE (runMessagesUntil ([]
                                   { return HeldWorker::deleted.load(); },
                                   10000))
        << "the run handed over deletes itself once its file is done";
}

// In the dialog, Start returns at once to a window that shows the search.
TEST (BatchWorkerThreads, StartInTheDialogReturnsAtOnceToAWindowShowingTheSearch)
{
    TestFolder folder;
    longRunOfWavs (folder);

    // A run an earlier test handed over can still be ending: its box is
    // answered here and not counted.
    BoxAnswerer boxes;
    runMessagesUntil ([]
                      { return false; },
                      1000);
    const auto earlierBoxes = boxes.getBoxes().size();

    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    dialog.setOutputFormat (OutputFormat::standard);
    dialog.setSourceFolder (folder.file ("source"));
    dialog.setDestFolder (folder.file ("dest"));
    dialog.startConversion();
    auto* count = dynamic_cast<juce::Label*> (dialog.findWidget ("numConvertedLabel"));
    EXPECT_EQ (count->getText(), "Searching the source folder: 0 files found so far.");
    EXPECT_TRUE (dialog.findWidget ("cancel")->isEnabled());
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return count->getText() == juce::String (longRunFiles) + " IRs converted."; },
                                   60000));
    EXPECT_EQ (boxes.getBoxes().size(), earlierBoxes);
}
