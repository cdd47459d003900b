#include "tests/app/BoxAnswerer.h"
#include "tests/ir/core/SyxTestImages.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/EngineRig.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"

#include "app/boxes/StereoIRChannelChooser.h"
#include "app/ground/AppPreferences.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRConditioner.h"
#include "ir/engine/TavrinProcessing.h"
#include "tools/browser/BrowseDialog.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/skin/SkinManager.h"

#include "widgets/list/ListDrag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace syxtest;

namespace
{
// The browser's widgets, found by the skin's names as it shows them.
ZEBPaintedButton* browserButton (BrowseDialog& browser, const char* skinName) { return findChildComponent<ZEBPaintedButton> (browser, skinName); }
ZEBLabelComponent* scratchpadLabel (BrowseDialog& browser) { return findChildComponent<ZEBLabelComponent> (browser, "scratchpadLabel"); }
ZEBDrawableButton* scratchpadDropdown (BrowseDialog& browser) { return findChildComponent<ZEBDrawableButton> (browser, "scratchpadDropdown"); }
VortanReadout* searchField (BrowseDialog& browser) { return findChildComponent<VortanReadout> (browser, "searchField"); }
juce::ProgressBar* progressBar (BrowseDialog& browser) { return findChildComponent<juce::ProgressBar> (browser); }
/** A scan shows its Cancel button until the list has taken what it found. */
bool scanEnded (BrowseDialog& browser) { return ! browserButton (browser, "cancel")->isVisible(); }

juce::StringArray listedNames (ZebScrollableListCtrl& list)
{
    juce::StringArray names;
    for (int p = 0; p < list.getNumCells(); ++p)
    {
        juce::String number, name;
        list.getCell (p)->getTexts (number, name);
        if (name.isNotEmpty())
            names.add (name);
    }
    return names;
}

class BrowseDialogTest : public ::testing::Test
{
protected:
    void makeBrowser()
    {
        browser = std::make_unique<BrowseDialog> (host.sendingTools(), host);
        const auto background = host.skin.getImage ("browser_box.png");
        browser->initialise (background);
        browser->loadSkin();
        browser->setBounds (0, 0, background.getWidth(), background.getHeight());
        window.add (*browser);
    }

    void scan (const juce::File& folder)
    {
        browser->startScan (folder.getFullPathName());
        ASSERT_TRUE (WidgetTestWindow::runUntil ([this]
                                                 { return scanEnded (*browser); },
                                                 30000));
    }

    // The pointer goes off the panel, which waits until it has heard it
    // leave: an earlier test's pointer may rest on a control, whose hover
    // look a snapshot would show.
    void restPointerOffBrowser()
    {
        juce::Desktop::setMousePosition (window.getContent().getScreenBounds().getBottomRight() + juce::Point<int> (40, 40));
        ASSERT_TRUE (window.runUntil ([this]
                                      { return ! browser->isMouseOver (true); }))
            << "the panel never heard the pointer leave";
        window.runFor (100);
    }

    StandInToolHost host;
    WidgetTestWindow window { 341, 510 };
    std::unique_ptr<BrowseDialog> browser;
};
} // namespace

// A scan replaces the list in natural order; the search keeps names holding
// the text in any case, an empty search shows all again, and a new scan
// empties the search with the list.
TEST_F (BrowseDialogTest, ScanListsTheFolderAndSearchNarrowsIt)
{
    makeBrowser();
    TestFolder folder;
    for (const auto* name : { "a10.wav", "a9.wav", "A2.wav", "Cab x.ir" })
        folder.writeBytes (name, {});
    folder.writeBytes ("Cab 1.syx", cabImage ("Plain", decayingTone (300), 7));

    scan (folder.getFolder());
    auto& list = *browser->getList();
    EXPECT_EQ (listedNames (list), juce::StringArray ({ "A2.wav", "a9.wav", "a10.wav", "Cab 1.syx" }));
    EXPECT_TRUE (list.isEnabled());
    EXPECT_FALSE (progressBar (*browser)->isVisible());

    browser->applySearchFilter ("WAV");
    EXPECT_EQ (listedNames (list), juce::StringArray ({ "A2.wav", "a9.wav", "a10.wav" }));
    browser->applySearchFilter ({});
    EXPECT_EQ (listedNames (list).size(), 4);

    searchField (*browser)->setValueText ("cab");
    TestFolder empty;
    scan (empty.getFolder());
    EXPECT_TRUE (listedNames (list).isEmpty());
    EXPECT_TRUE (searchField (*browser)->getText().isEmpty());
}

// A search that finds nothing says so in the list; a folder with no IRs
// leaves it blank, as before any scan.
TEST_F (BrowseDialogTest, ASearchWithNoHitsSaysSoInTheList)
{
    makeBrowser();
    TestFolder folder;
    folder.writeBytes ("Cab x.ir", {});
    scan (folder.getFolder());
    auto& list = *browser->getList();
    const auto listPixels = [this, &list]
    {
        WidgetTestWindow::runFor (100);
        return window.snapshot().getClippedImage (list.getBounds() + browser->getPosition()).createCopy();
    };
    // Pixels of the list that differ from its top left corner, where no text is.
    const auto marked = [] (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) != image.getPixelAt (0, 0) ? 1 : 0;
        return count;
    };

    browser->applySearchFilter ("amp");
    EXPECT_TRUE (listedNames (list).isEmpty());
    EXPECT_GT (marked (listPixels()), 100) << "the list shows nothing after a search that found nothing";

    TestFolder empty;
    scan (empty.getFolder());
    EXPECT_EQ (marked (listPixels()), 0) << "an empty folder's list says something";
}

// A folder the scan cannot look into is named once in a box after the scan,
// with the system's reason, and the IRs beside it are listed. Its bits
// decide, so this holds when the tests run as root.
TEST_F (BrowseDialogTest, AFolderThatCannotBeSearchedIsNamedAfterTheScan)
{
    makeBrowser();
    TestFolder folder;
    folder.writeBytes ("Cab 1.syx", cabImage ("Plain", decayingTone (300), 7));
    folder.writeBytes ("locked/Cab 2.syx", cabImage ("Plain", decayingTone (300), 7));
    const auto locked = folder.file ("locked");
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
    ASSERT_TRUE (locked.createSymbolicLink (folder.file ("again"), false));

    BoxAnswerer boxes;
    scan (folder.getFolder());
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (listedNames (*browser->getList()), juce::StringArray ({ "Cab 1.syx" }));
    EXPECT_TRUE (boxes.waitForText ("1 folder could not be searched, so any IRs in it are not listed:\n\n" + locked.getFullPathName() + " could not be searched: Permission denied."));
    BoxAnswerer::closeAll();
}

// What a drag to a slot carries: the files of the selected entries in list
// order, each found where the scan found it (two folders may hold the same
// name), and none for a selected cell that shows no entry.
TEST_F (BrowseDialogTest, ADragCarriesTheSelectionAsTheListedFiles)
{
    makeBrowser();
    TestFolder folder;
    for (const auto* name : { "b/cab.wav", "a/cab.wav", "a/Amp.wav" })
        folder.writeBytes (name, {});

    scan (folder.getFolder());
    auto& list = *browser->getList();
    ASSERT_EQ (listedNames (list), juce::StringArray ({ "Amp.wav", "cab.wav", "cab.wav" }));
    list.selectAll();
    const auto all = ListDrag::filesOf (list.describeDrag());
    ASSERT_EQ (all.size(), 3);
    EXPECT_EQ (all[0], folder.file ("a/Amp.wav").getFullPathName());
    const juce::StringArray cabs { all[1], all[2] };
    EXPECT_TRUE (cabs.contains (folder.file ("a/cab.wav").getFullPathName()) && cabs.contains (folder.file ("b/cab.wav").getFullPathName()));
    EXPECT_GT (list.getNumCells(), 3) << "the grid shows empty cells past the entries";
    EXPECT_EQ (ListDrag::sourceOf (list.describeDrag()), BrowseDialog::dragDescription);

    browser->applySearchFilter ("amp");
    list.setCellSelected (0, true, true, false);
    EXPECT_EQ (ListDrag::filesOf (list.describeDrag()), juce::StringArray ({ folder.file ("a/Amp.wav").getFullPathName() }));
}

// The search takes the query as typed, accents included, and finds names
// whatever their case and accents.
TEST_F (BrowseDialogTest, SearchTakesTheQueryAsTypedIgnoringCaseAndAccents)
{
    makeBrowser();
    TestFolder folder;
    for (const auto* name : { "\xc3\x96hm 4x12.wav", "OHM.wav", "Hm.wav" })
        folder.writeBytes (juce::CharPointer_UTF8 (name), {});
    scan (folder.getFolder());

    auto& field = *searchField (*browser);
    field.showEditor();
    auto* editor = field.getInnerLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->insertTextAtCaret (juce::CharPointer_UTF8 ("\xc3\xb6hm"));
    field.getInnerLabel().hideEditor (false);
    runMessagesUntil ([this]
                      { return listedNames (*browser->getList()).size() < 3; },
                      2000);

    EXPECT_EQ (field.getText(), juce::String (juce::CharPointer_UTF8 ("\xc3\xb6hm")));
    juce::StringArray expected;
    expected.add (juce::CharPointer_UTF8 ("\xc3\x96hm 4x12.wav"));
    expected.add ("OHM.wav");
    EXPECT_EQ (listedNames (*browser->getList()).joinIntoString ("|"), expected.joinIntoString ("|"));
}

// While the user types in the search field its clear button stays beside
// it, and a click there empties the search and shows every entry again.
TEST_F (BrowseDialogTest, TheClearButtonStaysWhileTypingAndClearsTheSearch)
{
    makeBrowser();
    TestFolder folder;
    for (const auto* name : { "amp.wav", "cab.wav" })
        folder.writeBytes (name, {});
    scan (folder.getFolder());
    auto& field = *searchField (*browser);
    auto& clear = *findChildComponent<ZEBDrawableButton> (*browser, "clearSearch");

    window.click (window.centreOf (field));
    window.type ("amp");
    ASSERT_TRUE (window.runUntil ([&]
                                  { return field.isTextEntryActive(); }));
    window.runFor (100);
    EXPECT_TRUE (clear.isShowing()) << "the clear button hides while the field is edited";
    restPointerOffBrowser();
    const auto searchRow = field.getBounds().getUnion (clear.getBounds()).expanded (4);
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot().getClippedImage (searchRow + window.toWindow (*browser, {})), "browser-search-typing"));

    window.click (window.centreOf (clear));
    ASSERT_TRUE (window.runUntil ([&]
                                  { return listedNames (*browser->getList()).size() == 2; }))
        << "one click on the clear button while typing did not clear the search";
    EXPECT_FALSE (field.isTextEntryActive());
    EXPECT_TRUE (field.getText().isEmpty());
    EXPECT_TRUE (clear.isVisible());
}

// Without a unit the audition controls are inert and the dropdown dimmed;
// the pad index is clamped to the unit's pads and named on the label.
TEST_F (BrowseDialogTest, WithoutAUnitTheAuditionControlsAreInert)
{
    makeBrowser();
    browser->setConnected (false);
    EXPECT_FALSE (scratchpadLabel (*browser)->isEnabled());
    EXPECT_FALSE (browserButton (*browser, "autoAudition")->isEnabled());
    EXPECT_NEAR (scratchpadDropdown (*browser)->getAlpha(), ZEBDrawableButton::dimmedAlpha, 0.01f);
    EXPECT_TRUE (browserButton (*browser, "browse")->isEnabled());
    restPointerOffBrowser();
    // The window gives a control the focus when the display's focus reaches
    // it, which can come after the panel is shown; the panel is pictured with
    // none. The focus ring follows the focus a message later.
    juce::Component::unfocusAllComponents();
    window.runFor (200);
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot(), "BrowseDialog"));

    browser->setConnected (true);
    EXPECT_EQ (scratchpadDropdown (*browser)->getAlpha(), 1.0f);
    browser->setAuditionScratchpad (1);
    EXPECT_EQ (scratchpadLabel (*browser)->getText(), "Scratch Pad 2");
}

// With no unit a double-click or Enter on an entry says that auditioning
// needs one, where it used to do nothing; a single click only selects, and
// the help behind "?" says it too.
TEST_F (BrowseDialogTest, WithoutAUnitAChosenEntrySaysAuditioningNeedsOne)
{
    TavrinProcessing processing;
    host.processing = &processing;
    makeBrowser();
    BoxAnswerer boxes;
    TestFolder folder;
    for (const auto* name : { "a.wav", "b.wav" })
        folder.writeBytes (name, {});
    scan (folder.getFolder());
    auto& list = *browser->getList();
    const juce::String needsUnit (BrowseDialog::needsUnitText);

    window.click (window.centreOf (*list.getCell (0)));
    WidgetTestWindow::runFor (200);
    EXPECT_FALSE (boxes.sawText (needsUnit)) << "a single click only selects";

    window.doubleClick (window.centreOf (*list.getCell (1)));
    ASSERT_TRUE (boxes.waitForText (needsUnit));
    ASSERT_TRUE (window.focus (list));
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return boxes.countText (needsUnit) == 2; }));

    juce::Component* question = nullptr;
    for (auto* child : browser->getChildren())
        if (child->getName() == "autoAuditionQuestion")
            question = child;
    ASSERT_NE (question, nullptr);
    window.click (window.centreOf (*question));
    ASSERT_TRUE (boxes.waitForText (BrowseDialog::autoAuditionHelp));
    EXPECT_TRUE (juce::String (BrowseDialog::autoAuditionHelp).contains ("Auditioning needs a connected unit."));
    BoxAnswerer::closeAll();
    browser.reset();
}

// An audition sends one image of the unit's size to the audition pad,
// through the real transaction engine to an emulated unit; the pad asked for
// is clamped to the pads the unit has (one on older firmware).
TEST (BrowseDialogAudition, SendsOneImageOfTheModelsSizeToThePad)
{
    const struct
    {
        int model, firmware, padAskedFor, padUsed, imageSize;
    } cases[] = { { 7, 0, 2, 2, 10905 }, { 3, 14, 1, 0, 10904 }, { 16, 0, 5, 5, 10345 } };

    for (const auto& c : cases)
    {
        EngineRig rig (c.model, EmulatedConnection::Transport::inMemory, 200);
        ASSERT_TRUE (rig.isLinked());
        if (c.firmware != 0)
            rig.unit().setFirmwareMajor (c.firmware);
        ASSERT_TRUE (rig.identify()) << c.model;
        TavrinProcessing processing;
        processing.setCommunicator (&rig.comm);

        StandInToolHost host;
        host.processing = &processing;
        host.useEngine (rig.comm);
        host.preferences.defaultProcessingMode = ProcessingMode::autoTrim;
        BrowseDialog browser (host.sendingTools(), host);
        browser.initialise ({});
        browser.loadSkin();
        browser.setConnected (true);
        browser.setAuditionScratchpad (c.padAskedFor);
        EXPECT_EQ (scratchpadLabel (browser)->getText(), "Scratch Pad " + juce::String (c.padUsed + 1)) << c.model;

        TestFolder folder;
        std::vector<float> samples (4000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (float) (std::exp (-(double) i / 300.0) * std::sin ((double) i * 0.2));
        const auto wav = folder.writeWav ("tone.wav", { samples }, 44100.0, 24);

        browser.auditionFile (wav.getFullPathName());
        rig.tick();
        EXPECT_TRUE (browser.isBusy()) << "the list waits for the send, model " << c.model;
        EXPECT_FALSE (browser.getList()->isEnabled()) << c.model;
        ASSERT_TRUE (rig.runUntilIdle()) << c.model;
        EXPECT_FALSE (browser.isBusy()) << c.model;
        const auto image = rig.unit().getUploadedImage();
        EXPECT_EQ ((int) image.getSize(), c.imageSize) << c.model;

        IRDataBlock block;
        int slot = -1;
        ASSERT_TRUE (decodeCabIRSyx (image, block, &slot)) << c.model;
        DeviceInfo device;
        SystemInfo system;
        rig.comm.getDeviceInfo (device);
        const bool hasSystem = rig.comm.getSystemInfo (system);
        EXPECT_EQ (slot, getTotalCabSlotCount (device, hasSystem ? &system : nullptr) + c.padUsed) << c.model;
    }
}

namespace
{
/** A decaying tone: a plausible IR whose shape the period sets. */
std::vector<float> decayingWave (double period, double decay)
{
    std::vector<float> samples (4000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (std::exp (-(double) i / decay) * std::sin ((double) i * juce::MathConstants<double>::twoPi / period));
    return samples;
}

/** The browser in a window, auditioning through the mix engine and the
    transaction engine to an emulated unit that has identified itself. */
class AuditionRig
{
public:
    explicit AuditionRig (int model) : rig (model, EmulatedConnection::Transport::inMemory, 200)
    {
        identified = rig.isLinked() && rig.identify();
        processing.setCommunicator (&rig.comm);
        host.processing = &processing;
        host.useEngine (rig.comm);
        browser = std::make_unique<BrowseDialog> (host.sendingTools(), host);
        const auto background = host.skin.getImage ("browser_box.png");
        browser->initialise (background);
        browser->loadSkin();
        browser->setConnected (true);
        browser->setBounds (0, 0, background.getWidth(), background.getHeight());
        window.add (*browser);
    }

    ~AuditionRig() { BoxAnswerer::closeAll(); }

    bool isReady() const { return identified; }
    size_t uploaded() { return rig.unit().getUploadedImage().getSize(); }

    /** The sample bytes of the image the unit took after the first `before`
        bytes; empty when none came. */
    juce::MemoryBlock samplesSince (size_t before)
    {
        const auto all = rig.unit().getUploadedImage();
        IRDataBlock block;
        if (all.getSize() <= before || ! decodeCabIRSyx (juce::MemoryBlock (juce::addBytesToPointer (all.getData(), before), all.getSize() - before), block))
            return {};
        constexpr size_t sampleStart = 32; // after the name and the flag word
        return { block.bytes + sampleStart, sizeof (block.bytes) - sampleStart };
    }

    /** Auditions a file and runs the send to its end; the samples the unit took. */
    juce::MemoryBlock audition (const juce::File& file)
    {
        const auto before = uploaded();
        browser->auditionFile (file.getFullPathName());
        // A notice is answered from the message loop; the send starts once
        // it has closed, before its window goes.
        EXPECT_TRUE (WidgetTestWindow::runUntil ([]
                                                 {
                                                     auto& desktop = juce::Desktop::getInstance();
                                                     for (int i = 0; i < desktop.getNumComponents(); ++i)
                                                         if (dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)) != nullptr)
                                                             return false;
                                                     return true; },
                                                 5000));
        EXPECT_TRUE (rig.runUntilIdle());
        return samplesSince (before);
    }

    void scan (const juce::File& folder)
    {
        browser->startScan (folder.getFullPathName());
        EXPECT_TRUE (WidgetTestWindow::runUntil ([this]
                                                 { return scanEnded (*browser); },
                                                 30000));
    }

    juce::Point<int> rowCentre (int position) { return window.centreOf (*browser->getList()->getCell (position)); }

    EngineRig rig;
    TavrinProcessing processing;
    StandInToolHost host;
    WidgetTestWindow window { 341, 510 };
    std::unique_ptr<BrowseDialog> browser;

private:
    bool identified = false;
};
} // namespace

// A file that does not load is reported in the audition notice and nothing
// is sent; a stereo file asks which channel to audition and sends that one,
// the same samples as a mono file of that channel. A good mono file shows
// no notice.
TEST (BrowseDialogAudition, AFailedOrStereoFileGoesThroughTheAuditionNotice)
{
    AuditionRig r (7);
    ASSERT_TRUE (r.isReady());
    BoxAnswerer boxes;
    TestFolder folder;

    const auto broken = folder.file ("broken.wav");
    broken.replaceWithText ("not a sound file\n");
    EXPECT_TRUE (r.audition (broken).isEmpty());
    ASSERT_EQ (boxes.getBoxes().size(), 1u);
    EXPECT_EQ (boxes.getBoxes()[0].title, "Audition Notification");
    EXPECT_EQ (boxes.getBoxes()[0].text, "The following file(s) could not be auditioned.\n\nbroken.wav: File data cannot be read.\n");

    const auto left = decayingWave (40.0, 300.0), right = decayingWave (9.0, 120.0);
    const auto leftSamples = r.audition (folder.writeWav ("left.wav", { left }, 48000.0, 24));
    const auto rightSamples = r.audition (folder.writeWav ("right.wav", { right }, 48000.0, 24));
    ASSERT_FALSE (leftSamples.isEmpty());
    ASSERT_NE (leftSamples, rightSamples);
    EXPECT_EQ (boxes.getBoxes().size(), 1u) << "mono files load without a notice";

    const auto wide = folder.writeWav ("wide.wav", { left, right }, 48000.0, 24);
    for (const bool chooseRight : { false, true })
    {
        boxes.onBox = [chooseRight] (const BoxAnswerer::Box&)
        {
            for (auto* child : juce::Component::getCurrentlyModalComponent()->getChildren())
                if (auto* chooser = dynamic_cast<StereoIRChannelChooser*> (child))
                    findChildComponent<juce::ComboBox> (*chooser)->setSelectedId (chooseRight ? 2 : 1);
        };
        EXPECT_EQ (r.audition (wide), chooseRight ? rightSamples : leftSamples) << chooseRight;
        EXPECT_EQ (boxes.getBoxes().back().title, "Audition Notification");
        EXPECT_EQ (boxes.getBoxes().back().text, "A stereo IR has been selected. Use the option below to choose which channel to audition.");
    }
}

// A unit's own dump is auditioned as a WAV or an .ir file is: levelled to
// unit energy and shaped by the Default Processing Mode, not sent as the
// file holds it.
TEST (BrowseDialogAudition, ADumpIsLevelledAndShapedByTheDefaultProcessingMode)
{
    AuditionRig r (7);
    ASSERT_TRUE (r.isReady());
    r.host.preferences.outputFormat = OutputFormat::standard;
    TestFolder folder;
    // A quiet IR behind a pre-delay, so that levelling and each mode change it.
    std::vector<double> quiet (16384, 0.0);
    const auto tone = decayingTone (2000);
    for (size_t i = 0; i < 2000; ++i)
        quiet[i + 300] = 0.05 * tone[i];
    const auto dump = folder.writeBytes ("quiet.syx", cabImage ("Quiet", quiet, 7));

    IRBatchLoader loader (juce::StringArray { dump.getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    ASSERT_TRUE (records.size() == 1 && records[0]->ok);
    const auto& record = *records[0];

    IRConditioner conditioner;
    const std::pair<int, std::function<void (double*)>> modes[] = {
        { 1, [] (double*) {} },
        { 2, [] (double* x)
          { trimPreDelay (x); } },
        { 3, [&conditioner] (double* x)
          { conditioner.makeMinimumPhase (0.0, x); } },
    };
    for (const auto& [mode, shape] : modes)
    {
        std::vector<double> expected (16384);
        record.left.copyTo (expected.data(), (int) expected.size());
        normaliseEnergy (expected.data(), record.length);
        shape (expected.data());
        const auto block = blockOf ("Quiet", expected);

        r.host.preferences.defaultProcessingMode = static_cast<ProcessingMode> (mode);
        const auto sent = r.audition (dump);
        ASSERT_EQ (sent.getSize(), sizeof (block.bytes) - 32) << mode;
        EXPECT_EQ (std::memcmp (sent.getData(), block.bytes + 32, sent.getSize()), 0) << "mode " << mode;
    }
}

// With Auto off a single click only selects; a double click, or Enter on
// the one selected row, auditions that row.
TEST (BrowseDialogAudition, ADoubleClickOrEnterAuditionsAndASingleClickSelects)
{
    AuditionRig r (7);
    ASSERT_TRUE (r.isReady());
    TestFolder folder;
    folder.writeWav ("a.wav", { decayingWave (40.0, 300.0) }, 48000.0, 24);
    folder.writeWav ("b.wav", { decayingWave (9.0, 120.0) }, 48000.0, 24);
    r.scan (folder.getFolder());
    ASSERT_EQ (listedNames (*r.browser->getList()), juce::StringArray ({ "a.wav", "b.wav" }));

    r.window.click (r.rowCentre (1));
    WidgetTestWindow::runFor (100);
    EXPECT_FALSE (r.rig.comm.isBusy());
    EXPECT_EQ (r.uploaded(), 0u) << "a single click sends nothing";

    r.window.doubleClick (r.rowCentre (1));
    WidgetTestWindow::runUntil ([&r]
                                { return r.rig.comm.isBusy(); });
    ASSERT_TRUE (r.rig.runUntilIdle());
    const auto afterDoubleClick = r.uploaded();
    EXPECT_EQ ((int) afterDoubleClick, 10905);

    r.window.click (r.rowCentre (0));
    ASSERT_TRUE (r.window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    WidgetTestWindow::runUntil ([&r]
                                { return r.rig.comm.isBusy(); });
    ASSERT_TRUE (r.rig.runUntilIdle());
    EXPECT_EQ (r.uploaded(), 2 * afterDoubleClick) << "Enter auditions the selected row";
}

// In live mode nothing reaches the unit: a double click shows the warning,
// switching Auto on shows it and leaves Auto off, and a selection with Auto
// already on switches Auto off with one warning.
TEST (BrowseDialogAudition, LiveModeRefusesEveryAuditionWithOneWarning)
{
    AuditionRig r (7);
    ASSERT_TRUE (r.isReady());
    BoxAnswerer boxes;
    TestFolder folder;
    folder.writeWav ("a.wav", { decayingWave (40.0, 300.0) }, 48000.0, 24);
    folder.writeWav ("b.wav", { decayingWave (9.0, 120.0) }, 48000.0, 24);
    r.scan (folder.getFolder());
    auto& autoAudition = *browserButton (*r.browser, "autoAudition");
    autoAudition.setToggleState (1);
    r.processing.startLiveMode();

    const juce::String warning ("Please disable Live Mode before sending a mix to the connected device or enabling Auto Audition.");
    r.window.click (r.rowCentre (0));
    ASSERT_TRUE (boxes.waitForText (warning));
    WidgetTestWindow::runFor (200);
    EXPECT_EQ (boxes.countText (warning), 1);
    EXPECT_EQ (autoAudition.getToggleState(), 0);

    r.window.doubleClick (r.rowCentre (1));
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return boxes.countText (warning) == 2; }));

    r.window.click (r.window.centreOf (autoAudition));
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return boxes.countText (warning) == 3; }));
    EXPECT_EQ (autoAudition.getToggleState(), 0);

    r.rig.settle();
    EXPECT_FALSE (r.rig.comm.isBusy());
    EXPECT_EQ (r.uploaded(), 0u);
    r.processing.stopLiveMode();
}

// Switching Auto on while the easy setup is wanted reads the unit's preset;
// the list waits meanwhile, and the end of the read opens the easy setup.
// When it is not wanted, Auto on reads nothing.
TEST (BrowseDialogAudition, AutoOnReadsThePresetWhoseEndOpensTheEasySetup)
{
    for (const bool wanted : { false, true })
    {
        AuditionRig r (7);
        ASSERT_TRUE (r.isReady());
        r.host.easySetupWanted = wanted;
        r.window.click (r.window.centreOf (*browserButton (*r.browser, "autoAudition")));
        WidgetTestWindow::runFor (50);
        EXPECT_EQ (browserButton (*r.browser, "autoAudition")->getToggleState(), 1);
        EXPECT_EQ (r.rig.comm.isBusy(), wanted);
        if (wanted)
        {
            r.rig.tick();
            EXPECT_TRUE (r.browser->isBusy());
            EXPECT_FALSE (r.browser->getList()->isEnabled());
        }
        ASSERT_TRUE (r.rig.runUntilIdle());
        EXPECT_FALSE (r.browser->isBusy());
        EXPECT_EQ (r.host.calls, wanted ? juce::StringArray ({ "readCabBlockSetup", "showCabEasySetup" }) : juce::StringArray()) << wanted;
    }
}
