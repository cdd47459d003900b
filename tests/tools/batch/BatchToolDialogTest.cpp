/*
 * Drives the batch tools' dialogs the way a user meets them: a test makes its choices on a dialog,
 * pumps the message loop until the outcome shows, then checks labels, buttons, boxes, preferences
 * and written files. A StandInToolHost supplies the services and preferences a dialog is built on,
 * so it is declared first and outlives the dialog. Runs happen on a worker thread while the test
 * holds the message thread, which is why outcomes are awaited with a time limit instead of being
 * read straight after the call. A BoxAnswerer has to exist before the action whose boxes it is to
 * record. Looks are checked on snapshots, by reference image, by contrast or by a single pixel.
 */
#include "BatchDialogRig.h"
#include "BatchTestSupport.h"

#include "app/look/TavrinLookAndFeel.h"
#include "ir/core/IrFile.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/TextContrast.h"
#include "tools/batch/BatchEndBox.h"
#include "tools/batch/BatchToolDialogs.h"
#include "widgets/TaskProgressBar.h"
#include "widgets/ZEBDrawableButton.h"

namespace
{
// A missing widget fails the test under its name and also counts as disabled, so a misspelt name
// cannot slip through an EXPECT_FALSE on the result.
bool enabled (BatchToolDialog& dialog, const char* name)
{
    auto* widget = dialog.findWidget (name);
    EXPECT_NE (widget, nullptr) << name;
    return widget != nullptr && widget->isEnabled();
}

juce::String labelText (BatchToolDialog& dialog, const char* name)
{
    auto* label = dynamic_cast<juce::Label*> (dialog.findWidget (name));
    return label != nullptr ? label->getText() : "<none>";
}

// Starts a run over the test folder's source and dest.
void startRun (BatchToolDialog& dialog, const TestFolder& folder)
{
    // No format is chosen here. That suits the phase invert tool, which the callers use; Wav2Syx
    // would keep Convert disabled until setOutputFormat was called.
    dialog.setSourceFolder (folder.file ("source"));
    dialog.setDestFolder (folder.file ("dest"));
    dialog.startConversion();
}

// For names known to be buttons of the dialog: the result is a reference, so there is no value
// that could stand for a missing one as in labelText.
juce::Button& button (BatchToolDialog& dialog, const char* name)
{
    auto* found = dynamic_cast<juce::Button*> (dialog.findWidget (name));
    EXPECT_NE (found, nullptr) << name;
    return *found;
}

// Whether the bar draws itself full once it has settled: its fill reaches
// its right end.
bool barDrawnFull (BatchToolDialog& dialog)
{
    // The condition is never true, so this pumps messages for the whole of settleMs. A snapshot
    // taken at once could catch the fill on its way to the new value.
    runMessagesUntil ([]
                      { return false; },
                      TaskProgressBar::settleMs);
    auto* bar = dialog.findWidget ("progressBar");
    if (bar == nullptr)
        return false;
    const auto drawn = bar->createComponentSnapshot (bar->getLocalBounds());
    // One pixel at nine tenths of the width and half the height decides: on a bar 200 wide that is
    // x = 180. It stays clear of the bar's right edge, and a fill that covers it is at least 90%
    // long, which is enough to tell the two outcomes tested here, empty and full.
    return drawn.getPixelAt (bar->getWidth() * 9 / 10, bar->getHeight() / 2) == bar->findColour (juce::ProgressBar::foregroundColourId);
}
} // namespace

// The opening state before any choice: the format box is the one open control, and Browse, Convert
// and Cancel are shut until a format, folders or a run give them something to do.
TEST (Wav2SyxDialog, OpensAsItsReferenceWithOnlyTheFormatChoiceOpen)
{
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    EXPECT_EQ (dialog.getWidth(), 700);
    EXPECT_EQ (dialog.getHeight(), 300);
    // The rectangle is x, y, width and height, so the strip takes drops from x 15 to 714 and from
    // y 130 to 149. The drop test further down probes just these edges.
    EXPECT_EQ (dialog.getSourceDropArea(), juce::Rectangle<int> (15, 130, 700, 20));
    EXPECT_EQ (dialog.getDestDropArea(), juce::Rectangle<int> (15, 190, 700, 20));
    // The four leading blanks belong to the label's text, and the comparison is exact.
    EXPECT_EQ (labelText (dialog, "IRFormatSelectLabel"), "    Select an IR format");
    EXPECT_EQ (labelText (dialog, "descriptionLabel"), "Convert WAV IRs to Vortan II Sysex IRs.");

    for (auto* name : { "sourceBrowse", "destBrowse", "convert", "cancel" })
    {
        EXPECT_FALSE (enabled (dialog, name)) << name;
        // Being disabled and being drawn dimmed are separate properties of a button, so both are
        // checked; a button that refuses clicks but looks active would pass the first check alone.
        EXPECT_FLOAT_EQ (dialog.findWidget (name)->getAlpha(), ZEBDrawableButton::dimmedAlpha) << name;
    }
    EXPECT_TRUE (enabled (dialog, "IRFormatSelectLabel"));

    ShownToolPanel shown (dialog, "Wav2Syx");
    auto& window = shown.getWindow();
    // The snapshot is of the whole window, frame included, because the reference image and the
    // skin check cover the frame as well as the dialog inside it.
    const auto shot = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_TRUE (ReferenceImage::matches (shot, "wav2syx-dialog"));
    EXPECT_TRUE (FrameworkLight::isSkinned (shot));
    // Disabled, the BROWSE... captions stay legible.
    for (auto* name : { "sourceBrowse", "destBrowse" })
    {
        auto* browse = dialog.findWidget (name);
        // The button's bounds are converted to window coordinates, as the snapshot is of the
        // window. Taking 3 pixels off each side keeps the button's edge from being measured as
        // text.
        EXPECT_GE (TextContrast::ofTextIn (shot, window.getLocalArea (browse, browse->getLocalBounds()).reduced (3)), 3.0) << name;
    }
}

TEST (BatchToolDialog, FormatPopupListsLumaspanFirstAndOpensTheFolderChoices)
{
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());

    // The menu is built and read without being opened, so no popup window has to be handled here.
    const auto menu = dialog.makeFormatMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Lumaspan");
    // IDs do not follow the order of display: Lumaspan comes first with ID 2 and Standard second
    // with ID 1. Code that handles the choice must go by the ID and not by the position.
    EXPECT_EQ (items.getItem().itemID, 2);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Standard");
    EXPECT_EQ (items.getItem().itemID, 1);

    dialog.setOutputFormat (OutputFormat::standard);
    EXPECT_EQ (labelText (dialog, "IRFormatSelectLabel"), "Standard");
    EXPECT_TRUE (enabled (dialog, "sourceBrowse"));
    EXPECT_TRUE (enabled (dialog, "destBrowse"));
    // The format opens the folder choices, but Convert still waits for both folders, which a fresh
    // host has not got.
    EXPECT_FALSE (enabled (dialog, "convert"));
}

TEST (BatchToolDialog, TogglesAreExclusiveAndGiveTheProcessingMode)
{
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    auto& minPhase = button (dialog, "minPhaseToggle");
    auto& autoTrim = button (dialog, "autoTrimToggle");

    EXPECT_EQ (dialog.getProcessingMode(), ProcessingMode::none);
    // triggerClick posts the click instead of carrying it out, so the toggle changes only once
    // messages run. Reading the mode without the wait would still give the old one.
    minPhase.triggerClick();
    runMessagesUntil ([&]
                      { return minPhase.getToggleState(); },
                      1000);
    EXPECT_EQ (dialog.getProcessingMode(), ProcessingMode::minimumPhase);
    autoTrim.triggerClick();
    runMessagesUntil ([&]
                      { return autoTrim.getToggleState(); },
                      1000);
    EXPECT_FALSE (minPhase.getToggleState());
    EXPECT_EQ (dialog.getProcessingMode(), ProcessingMode::autoTrim);
    // A second click on the toggle that is on turns it off and leaves none chosen. A plain JUCE
    // radio group would keep one button on, so the pair must not be turned into one.
    autoTrim.triggerClick();
    runMessagesUntil ([&]
                      { return ! autoTrim.getToggleState(); },
                      1000);
    EXPECT_EQ (dialog.getProcessingMode(), ProcessingMode::none);
}

TEST (BatchToolDialog, DropsFollowTheFramesRules)
{
    TestFolder folder;
    folder.file ("a").createDirectory();
    folder.file ("b").createDirectory();
    folder.file ("x.wav").create();

    // One drop and what must come of it: the items, the point in the dialog's own coordinates, the
    // message expected, and which of the two folder preferences takes the path.
    struct Case
    {
        const char* what;
        bool chooseFormat;
        juce::StringArray items;
        juce::Point<int> at;
        const char* message; // empty: none
        bool setsSource, setsDest;
    };
    const auto a = folder.file ("a").getFullPathName();
    const auto b = folder.file ("b").getFullPathName();
    const auto file = folder.file ("x.wav").getFullPathName();
    // The first three drops share a point inside the source strip, so the message depends on the
    // format or the items alone. The others test the edges: (714, 149) is the strip's last point,
    // x = 15 + 700 = 715 is the first one outside, (15, 190) is the destination strip's first
    // corner, and y = 160 falls in the gap between the strips, 150 to 189.
    const Case cases[] = {
        { "no format yet", false, { a }, { 20, 135 }, "Please select an output format before selecting source and destination folders.", false, false },
        { "two items", true, { a, b }, { 20, 135 }, "Please drop only one folder.", false, false },
        { "a file", true, { file }, { 20, 135 }, "Please select a folder instead of a file.", false, false },
        { "outside the strips", true, { a }, { 20, 160 }, "", false, false },
        { "on the source strip", true, { a }, { 714, 149 }, "", true, false },
        { "on the destination strip", true, { a }, { 15, 190 }, "", false, true },
        { "right of the strip", true, { a }, { 715, 135 }, "", false, false },
    };

    for (const auto& c : cases)
    {
        // A fresh host for each drop starts with its own preferences, so a folder taken in an
        // earlier case cannot satisfy or spoil the checks of a later one.
        StandInToolHost host;
        Wav2SyxDialog dialog (host.basics());
        BoxAnswerer boxes;
        if (c.chooseFormat)
            dialog.setOutputFormat (OutputFormat::lumaspan);

        dialog.filesDropped (c.items, c.at.x, c.at.y);
        // With a message expected, 3000 ms is an upper limit that ends as soon as a box appears.
        // With none expected nothing ends the wait early, so 200 ms is the time a wrong box is
        // given to show itself.
        runMessagesUntil ([&]
                          { return ! boxes.getBoxes().empty(); },
                          juce::String (c.message).isEmpty() ? 200 : 3000);

        if (juce::String (c.message).isEmpty())
            EXPECT_TRUE (boxes.getBoxes().empty()) << c.what;
        else
            EXPECT_TRUE (boxes.sawText (c.message)) << c.what;
        // Comparing the match with the expected flag checks both directions: the strip that was
        // hit took the folder, and the other one did not.
        EXPECT_EQ (host.preferences.tools.wav2syxSourceDir == a, c.setsSource) << c.what;
        EXPECT_EQ (host.preferences.tools.wav2syxDestDir == a, c.setsDest) << c.what;
        BoxAnswerer::closeAll();
    }
}

// A disabled strip differs from a missing format: the drop is passed over in silence and no box
// explains why.
TEST (BatchToolDialog, ADisabledStripIgnoresADropWithoutAMessage)
{
    TestFolder folder;
    folder.file ("a").createDirectory();
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    BoxAnswerer boxes;
    // Formats come from the popup; without one both strips are disabled, and the
    // format message shows first. Disable the source strip by a run instead.
    dialog.setOutputFormat (OutputFormat::standard);
    // The Browse button stands for its strip, so disabling it is enough to shut the strip; no run
    // is started. The format was chosen first because that is what enables the button, and
    // choosing it afterwards would open the strip again.
    dynamic_cast<ZEBDrawableButton&> (button (dialog, "sourceBrowse")).setEnabledAndDim (false, true);

    // The point lies in the source strip, rows 130 to 149, and a folder dropped there is taken
    // when the button is enabled. The disabled button is therefore the one thing that can keep the
    // preference empty.
    dialog.filesDropped ({ folder.file ("a").getFullPathName() }, 20, 135);
    runMessagesUntil ([]
                      { return false; },
                      200);
    EXPECT_TRUE (boxes.getBoxes().empty());
    EXPECT_TRUE (host.preferences.tools.wav2syxSourceDir.isEmpty());
}

TEST (BatchToolDialog, ARunOfOneFileShowsItsCountAndRestoresTheButtons)
{
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.file ("dest").createDirectory();
    folder.writeWav ("source/one.wav", { std::vector<float> (800, 0.25f) }, 48000, 16);

    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    BoxAnswerer boxes;
    dialog.setOutputFormat (OutputFormat::standard);
    dialog.setSourceFolder (folder.file ("source"));
    // The source alone does not open Convert; the destination is still to come.
    EXPECT_FALSE (enabled (dialog, "convert"));
    dialog.setDestFolder (folder.file ("dest"));
    EXPECT_TRUE (enabled (dialog, "convert"));

    button (dialog, "convert").triggerClick();
    // The click is carried out later, so this waits for either sign of a start: the running state
    // or the first text in the count label, which Start fills with its search line.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return dialog.isConverting() || labelText (dialog, "numConvertedLabel").isNotEmpty(); },
                                   2000));
    // The test holds the message thread from here to the next wait, so the buttons keep their
    // running state for these checks even if the worker has already finished its one file.
    EXPECT_FALSE (enabled (dialog, "convert"));
    EXPECT_FALSE (enabled (dialog, "sourceBrowse"));
    EXPECT_FALSE (enabled (dialog, "minPhaseToggle"));
    EXPECT_FALSE (enabled (dialog, "IRFormatSelectLabel"));
    EXPECT_TRUE (enabled (dialog, "cancel"));

    // The ending "converted." tells the final line from the search line, which ends in "found so
    // far.", so the wait is not met too early.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return labelText (dialog, "numConvertedLabel").endsWith ("converted."); },
                                   10000));
    EXPECT_EQ (labelText (dialog, "numConvertedLabel"), "1 IRs converted.");
    EXPECT_EQ (dialog.getProgress(), 1.0) << "the bar stays full at the end";
    EXPECT_TRUE (enabled (dialog, "convert"));
    EXPECT_TRUE (enabled (dialog, "sourceBrowse"));
    EXPECT_TRUE (enabled (dialog, "IRFormatSelectLabel"));
    EXPECT_FALSE (enabled (dialog, "cancel"));
    // Wav2Syx writes into a SYX folder below the chosen destination and swaps the extension, so
    // one.wav becomes SYX/one.syx.
    EXPECT_TRUE (folder.file ("dest/SYX/one.syx").existsAsFile());

    // An empty source gives the tool's alert and leaves Start as it was.
    folder.file ("empty").createDirectory();
    dialog.setSourceFolder (folder.file ("empty"));
    dialog.startConversion();
    EXPECT_TRUE (boxes.waitForText ("The SOURCE directory does not contain any .wav files."));
    EXPECT_TRUE (enabled (dialog, "convert"));
    BoxAnswerer::closeAll();
}

// The bar ends at the share of files a run converted: empty under "0 IRs
// converted." for a run refused at its start or one that failed every file,
// full for one that converted all; a change of folder empties it again.
TEST (BatchToolDialogs, TheBarEndsAtTheShareOfFilesConverted)
{
    TestFolder folder;
    for (auto* name : { "dest", "good", "broken" })
        folder.file (name).createDirectory();
    folder.writeWav ("good/a.wav", { decay (2000, 100) }, 48000, 16);
    folder.file ("broken/a.wav").replaceWithText ("no IR");
    folder.file ("broken/b.wav").replaceWithText ("no IR either");
    folder.writeWav ("reference.wav", { decay (2000, 100) }, 48000, 16);
    folder.file ("unusable.wav").replaceWithText ("no reference");
    // The compensation tool logs the files it fails on to the desktop, and two of the cases below
    // fail, so the home is set up before the dialog runs.
    const ScopedHome home;

    StandInToolHost host;
    // One dialog serves all the cases, so each run begins with whatever bar and line the last one
    // left. The case that fills the bar comes last, to leave something for the folder change at
    // the end to clear.
    BatchCompensationDialog dialog (host.basics());
    dialog.setOutputFormat (OutputFormat::standard);
    dialog.setDestFolder (folder.file ("dest"));
    const struct
    {
        const char* what;
        const char* source;
        const char* reference;
        const char* count;
        bool full;
    } cases[] = {
        { "a run refused at its start", "good", "unusable.wav", "0 IRs converted.", false },
        { "a run whose every file failed", "broken", "reference.wav", "0 IRs converted.", false },
        { "a run that converted every file", "good", "reference.wav", "1 IRs converted.", true },
    };
    for (const auto& c : cases)
    {
        BoxAnswerer boxes;
        dialog.setReference (folder.file (c.reference));
        // The source differs from the one before it in each case (good, broken, good), and such a
        // change clears the last run's line. Without that, an old "0 IRs converted." could be
        // taken for the new result.
        dialog.setSourceFolder (folder.file (c.source));
        dialog.startConversion();
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return ! dialog.isConverting() && labelText (dialog, "numConvertedLabel").endsWith ("converted."); },
                                       10000))
            << c.what;
        EXPECT_EQ (labelText (dialog, "numConvertedLabel"), c.count) << c.what;
        // Exact comparison of doubles works here because the shares are whole: 0 of 2 files in
        // broken gives 0.0, and 1 of 1 in good gives 1.0.
        EXPECT_EQ (dialog.getProgress(), c.full ? 1.0 : 0.0) << c.what;
        EXPECT_EQ (barDrawnFull (dialog), c.full) << c.what;
        BoxAnswerer::closeAll();
    }

    dialog.setSourceFolder (folder.file ("broken"));
    EXPECT_EQ (dialog.getProgress(), 0.0);
    // The value and the drawing are checked apart, since the bar needs time to settle and could go
    // on showing a full fill after its value has dropped to 0.
    EXPECT_FALSE (barDrawnFull (dialog)) << "the bar still draws the last run's end";
}

// The format menu opens as wide as the box it opens from.
TEST (BatchToolDialog, TheFormatMenuIsAsWideAsItsBox)
{
    StandInToolHost host;
    Wav2SyxDialog dialog (host.basics());
    ShownToolPanel shown (dialog, "Wav2Syx");
    auto* box = dialog.findWidget ("IRFormatSelectLabel");
    ASSERT_NE (box, nullptr);
    // Counted after the panel is on screen, so its window is part of the number and one more
    // component means the menu has opened.
    const auto before = juce::Desktop::getInstance().getNumComponents();
    ASSERT_TRUE (clickThroughPeer (*box));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return juce::Desktop::getInstance().getNumComponents() > before; },
                                   3000))
        << "no menu opened";
    // The component at the last index is taken to be the menu, the one window to have been added
    // since the count.
    auto* menu = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    EXPECT_GE (menu->getWidth(), box->getWidth());
    juce::PopupMenu::dismissAllActiveMenus();
    // Dismissed menus go away through messages, so the test waits for the old count. Otherwise the
    // popup could still be there when the dialog it belongs to is destroyed, or be counted by a
    // later test.
    runMessagesUntil ([&]
                      { return juce::Desktop::getInstance().getNumComponents() == before; },
                      3000);
}

TEST (BatchToolDialogs, EachOpensAsItsReferenceAtItsSize)
{
    // The dialogs are made by a function because they differ in type and in what they are built
    // from: IR2SyxDialog takes the host's windowTools, the others its basics. The reference names
    // both the image and the case, and sourceRow is the y of the source strip, which moves with
    // the rows a tool has above it.
    struct Case
    {
        const char* reference;
        std::function<std::unique_ptr<BatchToolDialog> (StandInToolHost&)> make;
        int height;
        int sourceRow;
    };
    const Case cases[] = {
        { "ir2syx-dialog", [] (StandInToolHost& h)
          { return std::make_unique<IR2SyxDialog> (h.windowTools()); },
          300,
          130 },
        { "rawsyx2ir-dialog", [] (StandInToolHost& h)
          { return std::make_unique<RawSyx2IRDialog> (h.basics()); },
          260,
          90 },
        { "ir2rawdata-dialog", [] (StandInToolHost& h)
          { return std::make_unique<IR2RawDataDialog> (h.basics()); },
          260,
          90 },
        { "irphaseinvert-dialog", [] (StandInToolHost& h)
          { return std::make_unique<IRPhaseInvertDialog> (h.basics()); },
          240,
          70 },
        { "copyfilename-dialog", [] (StandInToolHost& h)
          { return std::make_unique<CopyFilenameToIRNameDialog> (h.basics()); },
          200,
          70 },
        { "batchcompensation-dialog", [] (StandInToolHost& h)
          { return std::make_unique<BatchCompensationDialog> (h.basics()); },
          300,
          90 },
    };

    for (const auto& c : cases)
    {
        StandInToolHost host;
        // Made after the host and so destroyed before it, in every round of the loop.
        auto dialog = c.make (host);
        EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 700, c.height)) << c.reference;
        EXPECT_EQ (dialog->getSourceDropArea(), juce::Rectangle<int> (15, c.sourceRow, 700, 20)) << c.reference;

        ShownToolPanel shown (*dialog, c.reference);
        auto& window = shown.getWindow();
        const auto shot = window.createComponentSnapshot (window.getLocalBounds());
        EXPECT_TRUE (ReferenceImage::matches (shot, c.reference));
        EXPECT_TRUE (FrameworkLight::isSkinned (shot)) << c.reference;
    }
}

TEST (BatchToolDialogs, TheRawDataToolDropTestsTheApplicationsFormatAndTheCompensationToolThePosition)
{
    TestFolder folder;
    folder.file ("a").createDirectory();
    folder.file ("ref.wav").create();
    const auto a = folder.file ("a").getFullPathName();

    {
        StandInToolHost host;
        // The raw data tool goes by the application's output format and not by one of its own, so
        // that preference has to be empty for the message to appear.
        host.preferences.outputFormat = std::nullopt;
        IR2RawDataDialog dialog (host.basics());
        BoxAnswerer boxes;
        // This tool's source strip starts at row 90 and is 20 high, so y = 95 is inside it and the
        // missing format is the one thing wrong with the drop.
        dialog.filesDropped ({ a }, 20, 95);
        EXPECT_TRUE (boxes.waitForText ("An output format must be specified. Choose a format from Settings->Output Format."));
        BoxAnswerer::closeAll();
    }

    StandInToolHost host;
    BatchCompensationDialog dialog (host.basics());
    BoxAnswerer boxes;
    dialog.setOutputFormat (OutputFormat::standard);
    // The same two items land on two strips that want opposite things. At y = 145, the reference
    // strip, a folder is refused and a file is wanted; at y = 95, the source strip, a file is
    // refused and a folder is wanted.
    dialog.filesDropped ({ a }, 20, 145);
    EXPECT_TRUE (boxes.waitForText ("Please select a file."));
    dialog.filesDropped ({ folder.file ("ref.wav").getFullPathName() }, 20, 95);
    EXPECT_TRUE (boxes.waitForText ("Please select a folder instead of a file."));
    dialog.filesDropped ({ folder.file ("ref.wav").getFullPathName() }, 20, 145);
    // This preference keeps the folder that holds the reference, not the reference itself. The
    // file's own path is kept as well, as the restart test shows by reading it back into its box.
    EXPECT_EQ (host.preferences.tools.batchcompRefirDir, folder.getFolder().getFullPathName());
    BoxAnswerer::closeAll();
}

// The tools with a log name it in one box at a run's end, however many
// lines the run wrote.
TEST (BatchToolDialogs, ARunThatLoggedErrorsNamesItsLog)
{
    // One file that converts and two that fail give a log of more than one entry, so a box shown
    // per error would be noticed.
    TestFolder folder;
    folder.file ("source").createDirectory();
    folder.file ("dest").createDirectory();
    folder.writeWav ("source/a.wav", { std::vector<float> (800, 0.25f) }, 48000, 16);
    folder.file ("source/b.wav").replaceWithText ("no IR");
    folder.file ("source/c.wav").replaceWithText ("no IR either");
    folder.writeWav ("reference.wav", { decay (2000, 100) }, 48000, 16);
    const ScopedHome home;

    // Runs one dialog over the shared source and checks its closing box. The BoxAnswerer is made
    // anew on each call, so the count of one box covers this run alone.
    const auto expectLogBox = [&] (BatchToolDialog& dialog, const char* activity, const char* logName, const char* count)
    {
        BoxAnswerer boxes;
        dialog.setOutputFormat (OutputFormat::standard);
        dialog.setSourceFolder (folder.file ("source"));
        dialog.setDestFolder (folder.file ("dest"));
        dialog.startConversion();

        // The log's path is built from the test's home, so this also checks that the log is named
        // on that desktop and not in the destination folder.
        EXPECT_TRUE (boxes.waitForText ("Errors were encountered while " + juce::String (activity) + " the specified IRs.\n\nPlease see the file "
                                            + home.getDesktop().getChildFile (logName).getFullPathName()
                                            + " for a listing of errors.",
                                        10000));
        EXPECT_EQ (labelText (dialog, "numConvertedLabel"), count);
        EXPECT_EQ (boxes.getBoxes().size(), 1u);
        BoxAnswerer::closeAll();
    };

    StandInToolHost host;
    BatchCompensationDialog compensation (host.basics());
    // The reference is the one input the helper does not set, since Wav2Syx has none; it must be
    // in place before the helper starts the run.
    compensation.setReference (folder.file ("reference.wav"));
    expectLogBox (compensation, "compensating", "Tavrin-Ref-IR-Batch-Errors.log", "1 IRs converted.");

    Wav2SyxDialog wav2Syx (host.basics());
    expectLogBox (wav2Syx, "converting", "Tavrin-Wav2Syx-Batch-Errors.log", "1 IRs converted.");
}

// Phase invert goes on past a file it cannot write and ends at one it cannot
// read: one box at the end says both, naming the files.
TEST (BatchToolDialogs, ARunThatStoppedEarlyOrFailedToWriteSaysSoInOneBox)
{
    TestFolder folder;
    // The six files are taken in name order: a, b and c fail to write and are passed over, d
    // cannot be read and ends the run, and e and f are the 2 files reported as untouched. Nothing
    // is converted, hence the count of 0.
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    for (const auto* name : { "a", "b", "c", "d", "e", "f" })
        folder.writeBytes ("source/" + juce::String (name) + ".ir", makeIrFileImage (name, samples.data(), false));
    // Replaces the valid image written by the loop above, so d is still found by its extension and
    // fails when it is read.
    folder.file ("source/d.ir").replaceWithText ("broken");
    // A folder where an output belongs cannot be replaced by a file.
    for (const auto* name : { "a", "b", "c" })
        folder.file ("dest/" + juce::String (name) + ".ir").createDirectory();

    StandInToolHost host;
    IRPhaseInvertDialog dialog (host.basics());
    BoxAnswerer boxes;
    startRun (dialog, folder);

    // Builds the line expected for an output that could not be written: the source's path, then
    // the reason with the path of the output. The order of the lines in the box is the order of
    // the files in the run.
    const auto written = [&] (const char* name)
    {
        const auto path = folder.file ("dest").getChildFile (name).getFullPathName();
        return folder.file ("source").getChildFile (name).getFullPathName() + ": Not a file path: " + path + ".";
    };
    EXPECT_TRUE (boxes.waitForText ("The run stopped early at " + folder.file ("source/d.ir").getFullPathName() + ": it could not be read as an .ir file.\n"
                                        + "2 files after it were left untouched.\n\n"
                                        + "Errors were encountered while converting the specified IRs:\n\n"
                                        + written ("a.ir") + "\n" + written ("b.ir") + "\n" + written ("c.ir"),
                                    10000));
    EXPECT_EQ (labelText (dialog, "numConvertedLabel"), "0 IRs converted.");
    EXPECT_EQ (boxes.getBoxes().size(), 1u);
    // Uses exists, which would also notice a folder of that name, to show that the run did not go
    // on to e after stopping at d.
    EXPECT_FALSE (folder.file ("dest/e.ir").exists());
    BoxAnswerer::closeAll();
}

// However long its paths and its list, a run's end box fits the screen: long
// paths wrap, the list scrolls, and its last line can be reached.
TEST (BatchToolDialogs, TheEndBoxFitsTheScreenWrappingLongPathsAndScrollingALongList)
{
    TestFolder folder;
    // One folder name of 34 × 6 = 204 characters without a blank: the box has to break it inside
    // the word to wrap it, yet it stays below the 255 bytes that common file systems allow for a
    // name.
    const juce::String deep = "source/" + juce::String::repeatedString ("VeryLongFolderNameWithoutAnySpaces", 6) + "/";
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    constexpr int numFiles = 60;
    for (int i = 0; i < numFiles; ++i)
    {
        // The number is padded to two digits so that name order and number order agree: ir00 to
        // ir59. Without it ir10 would sort before ir2, and ir59 could not be relied on as the last
        // line.
        const auto name = "ir" + juce::String (i).paddedLeft ('0', 2) + ".ir";
        folder.writeBytes (deep + name, makeIrFileImage (name, samples.data(), false));
        // A folder where each output belongs: no write succeeds.
        folder.file ("dest").getChildFile (deep.fromFirstOccurrenceOf ("/", false, false) + name).createDirectory();
    }

    StandInToolHost host;
    IRPhaseInvertDialog dialog (host.basics());
    ShownToolPanel shown (dialog, "IR Phase Invert");
    BoxAnswerer boxes;
    juce::Component::SafePointer<BatchEndBox> box;
    // The hook must be set before the run starts. It measures the box while it is still on screen,
    // which the code after the wait could not count on. The ASSERT inside leaves the hook and not
    // the test.
    boxes.onBox = [&] (const BoxAnswerer::Box&)
    {
        box = dynamic_cast<BatchEndBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (box, nullptr);
        // userArea is the part of the display left free by task bars and the like, so the box must
        // fit into that and not just into the full screen.
        const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (box->getScreenBounds())->userArea;
        EXPECT_TRUE (screen.contains (box->getScreenBounds())) << box->getScreenBounds().toString() << " on " << screen.toString();
        auto& field = *findChildComponent<juce::TextEditor> (*box);
        EXPECT_TRUE (box->getLocalBounds().contains (field.getBounds())) << field.getBounds().toString();
        // Text taller than the field can be reached only by scrolling, and text no wider than the
        // field has been wrapped. The two together mean that nothing is cut off on either side.
        EXPECT_GT (field.getTextHeight(), field.getHeight()) << "the list scrolls";
        EXPECT_LE (field.getTextWidth(), field.getWidth()) << "long paths wrap";
    };
    dialog.setSourceFolder (folder.file ("source"));
    dialog.setDestFolder (folder.file ("dest"));
    dialog.startConversion();

    // Dropping the leading "source/" from the path gives the part below the source folder, which
    // the tool repeats below the destination.
    const auto lastPath = folder.file ("dest").getChildFile (deep.fromFirstOccurrenceOf ("/", false, false) + "ir59.ir").getFullPathName();
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return ! boxes.getBoxes().empty(); },
                                   20000));
    ASSERT_FALSE (boxes.getBoxes().empty());
    EXPECT_EQ (boxes.getBoxes().back().title, "Error");
    const auto lastSource = folder.file (deep + "ir59.ir").getFullPathName();
    // The text must end with the last file's line, so a list cut short after some number of
    // entries would fail.
    EXPECT_TRUE (boxes.getBoxes().back().text.endsWith ("\n" + lastSource + ": Not a file path: " + lastPath + "."))
        << "every file is named, the last one too";
    BoxAnswerer::closeAll();
}

// The box itself, with a text that holds what clipped before: a path far
// wider than the box and more lines than the screen is high.
TEST (BatchEndBox, WrapsALongPathAndScrollsALongListWithinTheScreen)
{
    ProgramSkin skin;
    TavrinLookAndFeel look (skin.skin);
    look.reloadSkin();
    // The default look is global and JUCE does not own it. The block below makes sure the box is
    // gone before the default is put back, and that happens before the local look is destroyed;
    // later tests would otherwise draw with a dangling one.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    {
        // The path is only text for the box and is not opened, so its folder name may be 32 × 8 =
        // 256 characters long.
        const auto path = "/home/user/IRs/" + juce::String::repeatedString ("AVeryLongFolderNameWithoutSpaces", 8) + "/cab.ir";
        juce::StringArray lines { "The run was cancelled after 3 of 90 files; 87 files were left untouched.", "", "Errors were encountered while converting the specified IRs:", "" };
        // With the four lines above this makes 84 lines. On a screen 768 high that leaves about 9
        // pixels a line even before the long paths wrap, so the list has to scroll.
        for (int i = 0; i < 80; ++i)
            lines.add ("An error was encountered while writing " + path + juce::String (i) + " to disk: Permission denied.");
        // A fixed screen size makes the layout, and with it the reference image, independent of
        // the display the test runs on.
        const juce::Rectangle<int> screen (0, 0, 1024, 768);
        BatchEndBox box ("Error", lines.joinIntoString ("\n"), juce::MessageBoxIconType::WarningIcon, screen);
        box.setTopLeftPosition (0, 0);

        EXPECT_LE (box.getWidth(), screen.getWidth());
        EXPECT_LE (box.getHeight(), screen.getHeight());
        auto& field = *findChildComponent<juce::TextEditor> (box);
        EXPECT_TRUE (box.getLocalBounds().contains (field.getBounds())) << field.getBounds().toString();
        EXPECT_LT (field.getBottom(), box.getOkButton()->getY()) << "the text ends above the button";
        EXPECT_GT (field.getTextHeight(), field.getHeight()) << "the list scrolls";
        EXPECT_LE (field.getTextWidth(), field.getWidth()) << "long paths wrap";
        EXPECT_TRUE (ReferenceImage::matches (box.createComponentSnapshot (box.getLocalBounds()), "batch-end-box"));
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The processing toggles of the four converters: caption and tick read
// against what they are drawn on, in the skin's colours, and apart.
TEST (BatchToolDialogs, ProcessingTogglesAreReadableAndDoNotOverlap)
{
    const std::function<std::unique_ptr<BatchToolDialog> (StandInToolHost&)> makers[] = {
        [] (StandInToolHost& h)
        { return std::make_unique<Wav2SyxDialog> (h.basics()); },
        [] (StandInToolHost& h)
        { return std::make_unique<IR2SyxDialog> (h.windowTools()); },
        [] (StandInToolHost& h)
        { return std::make_unique<RawSyx2IRDialog> (h.basics()); },
        [] (StandInToolHost& h)
        { return std::make_unique<IR2RawDataDialog> (h.basics()); },
    };
    for (const auto& make : makers)
    {
        StandInToolHost host;
        auto dialog = make (host);
        auto& minPhase = button (*dialog, "minPhaseToggle");
        auto& autoTrim = button (*dialog, "autoTrimToggle");
        EXPECT_FALSE (minPhase.getBounds().intersects (autoTrim.getBounds())) << minPhase.getBounds().toString() << " and " << autoTrim.getBounds().toString();

        ShownToolPanel shown (*dialog, "Toggles");
        // Set directly and without notification, as this test is about drawing and not about the
        // mode. With minPhase on and autoTrim off, one snapshot shows a caption in each state as
        // well as a tick.
        minPhase.setToggleState (true, juce::dontSendNotification);
        auto& window = shown.getWindow();
        const auto shot = window.createComponentSnapshot (window.getLocalBounds());
        for (auto* toggle : { &minPhase, &autoTrim })
        {
            const auto area = window.getLocalArea (toggle, toggle->getLocalBounds());
            // The tick box is the button's height square at its left; the caption follows it.
            const auto caption = area.withTrimmedLeft (area.getHeight() + 6);
            EXPECT_GE (TextContrast::ofTextIn (shot, caption), 4.5) << toggle->getName() << " caption";
        }
        // The square at the left is cut to the button's height and then reduced by 6 on each side,
        // which leaves out the box's outline: 20 by 20 becomes 8 by 8 around the tick.
        const auto tickArea = window.getLocalArea (&minPhase, minPhase.getLocalBounds()).withWidth (minPhase.getHeight()).reduced (6);
        EXPECT_GE (TextContrast::ofTextIn (shot, tickArea), 4.5) << "the tick";
    }
}

// Folders chosen in an earlier session come back with the settings: shown in
// their boxes and taken as chosen, so Convert waits only for the format. The
// home folder the settings give where none was kept is not taken. The format
// of a tool's popup and the reference IR come back too.
TEST (BatchToolDialogs, ShowTheFoldersTheSettingsKeptAfterARestart)
{
    TestFolder folder;
    const auto source = folder.file ("source");
    const auto dest = folder.file ("dest");
    source.createDirectory();
    dest.createDirectory();
    const ScopedHome home;
    // The config folder is worked out from the home directory, so it has to come after ScopedHome.
    // Both must be in place before preferences are saved or loaded.
    const ScopedConfigHome config (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config"));
    {
        // Saved by one object and loaded by another, so what comes back has passed through the
        // stored settings and not through memory.
        AppPreferences stored;
        stored.tools.wav2syxSourceDir = source.getFullPathName();
        stored.tools.wav2syxDestDir = dest.getFullPathName();
        // The destination of this tool is left out on purpose: the checks below expect its box to
        // stay empty and Convert to stay shut, although the settings give the home folder for it.
        stored.tools.irphaseinvertSourceDir = source.getFullPathName();
        ASSERT_TRUE (stored.save());
    }

    StandInToolHost host;
    // Loaded before any dialog is built on this host, as happens when the program starts.
    host.preferences.load();
    const auto boxText = [] (BatchToolDialog& dialog, const char* name)
    {
        auto* box = dynamic_cast<juce::TextEditor*> (dialog.findWidget (name));
        return box != nullptr ? box->getText() : "<none>";
    };

    Wav2SyxDialog wav2Syx (host.basics());
    EXPECT_EQ (boxText (wav2Syx, "sourceDirTextBox"), source.getFullPathName());
    EXPECT_EQ (boxText (wav2Syx, "destDirTextBox"), dest.getFullPathName());
    EXPECT_FALSE (enabled (wav2Syx, "convert")) << "the format is still to be chosen";
    wav2Syx.setOutputFormat (OutputFormat::standard);
    EXPECT_TRUE (enabled (wav2Syx, "convert"));

    IRPhaseInvertDialog invert (host.basics());
    EXPECT_EQ (boxText (invert, "sourceDirTextBox"), source.getFullPathName());
    EXPECT_EQ (boxText (invert, "destDirTextBox"), "");
    EXPECT_FALSE (enabled (invert, "convert"));

    // The compensation tool's choices, made in one session and saved at its end.
    const auto reference = folder.file ("reference.wav");
    reference.create();
    {
        // The dialog puts its choices into the host's preferences, and the save writes them out
        // before the dialog goes. The block ends that session before the next one begins.
        BatchCompensationDialog compensation (host.basics());
        compensation.setOutputFormat (OutputFormat::standard);
        compensation.setSourceFolder (source);
        compensation.setDestFolder (dest);
        compensation.setReference (reference);
        ASSERT_TRUE (host.preferences.save());
    }
    // A second host starts with preferences of its own, so the values found below can have come
    // only from the saved settings.
    StandInToolHost restarted;
    restarted.preferences.load();
    BatchCompensationDialog compensation (restarted.basics());
    EXPECT_EQ (labelText (compensation, "IRFormatSelectLabel"), "Standard");
    EXPECT_EQ (boxText (compensation, "refIfDirTextBox"), reference.getFullPathName());
    EXPECT_TRUE (enabled (compensation, "convert")) << "every input came back";
    // A tool's format is its own.
    IR2SyxDialog ir2Syx (restarted.windowTools());
    EXPECT_EQ (labelText (ir2Syx, "IRFormatSelectLabel"), "    Select an IR format");
}

// A run the window closed on leaves its line for the tool's next opening; a
// change of folder clears the line and the bar of the last run.
TEST (BatchToolDialog, ARunItsWindowClosedOnIsToldWhenTheToolOpensAgain)
{
    TestFolder folder;
    folder.file ("dest").createDirectory();
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    // Enough files for the run to be still at work when the window closes on it. With a handful it
    // could finish first and would then not be reported as cancelled.
    constexpr int numFiles = 600;
    for (int i = 0; i < numFiles; ++i)
        folder.writeBytes ("source/ir" + juce::String (i) + ".ir", makeIrFileImage ("x", samples.data(), false));

    StandInToolHost host;
    IRPhaseInvertDialog dialog (host.basics());
    BoxAnswerer boxes;
    startRun (dialog, folder);
    // The window closes once the run is in its files.
    for (int i = 0; i < 1000 && folder.file ("dest").getNumberOfChildFiles (juce::File::findFiles) == 0; ++i)
        juce::Thread::sleep (5);
    // The loop above looks into the destination for up to 1000 × 5 ms = 5 s and runs no messages
    // meanwhile. Waiting for a first output makes sure the run is cancelled among its files and
    // not during the search.
    dialog.stopWorker (5000);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return ! dialog.isConverting() && labelText (dialog, "numConvertedLabel").startsWith ("Cancelled"); },
                                   10000))
        << labelText (dialog, "numConvertedLabel");
    const auto line = labelText (dialog, "numConvertedLabel");
    // How far the run gets varies, so only the fixed parts are compared; a line might read
    // "Cancelled after 12 of 600 files: 12 IRs converted."
    EXPECT_TRUE (line.startsWith ("Cancelled after ") && line.contains (" of " + juce::String (numFiles) + " files: ") && line.endsWith (" IRs converted.")) << line;
    EXPECT_TRUE (boxes.getBoxes().empty()) << "the user left the run with its window";

    dialog.resetProgress(); // the tool opens again
    // Opening the tool again must keep the line, as it is the user's only word on how that run
    // ended. The change of folder below is what clears it.
    EXPECT_EQ (labelText (dialog, "numConvertedLabel"), line);

    folder.file ("other").createDirectory();
    dialog.setSourceFolder (folder.file ("other"));
    EXPECT_EQ (labelText (dialog, "numConvertedLabel"), "");
    EXPECT_EQ (dialog.getProgress(), 0.0);
}

// The frame shows the help of a tool that has one, from its settings.
TEST (BatchToolDialogs, TheRenamingToolsHelpButtonExplainsTheTool)
{
    StandInToolHost host;
    CopyFilenameToIRNameDialog dialog (host.basics());
    // An ASSERT and not an EXPECT, because the next lines make a string from the pointer and must
    // not be reached with a null one.
    ASSERT_NE (CopyFilenameToIRNameDialog::toolSettings.helpText, nullptr);
    // The run renames below the folder too, which the user must know before it starts.
    EXPECT_TRUE (juce::String (CopyFilenameToIRNameDialog::toolSettings.helpText).contains ("in every folder below it"));
    BoxAnswerer boxes;
    button (dialog, "question").triggerClick();
    // The wait is needed because the click is posted, and the box appears only once messages run.
    // It is compared with the settings' own text, so rewording the help does not break this check.
    EXPECT_TRUE (boxes.waitForText (CopyFilenameToIRNameDialog::toolSettings.helpText));
    BoxAnswerer::closeAll();
}
