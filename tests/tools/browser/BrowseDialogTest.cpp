#include "tests/ir/core/SyxTestImages.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/EngineRig.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"

#include "app/AppPreferences.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "ir/engine/TavrinProcessing.h"
#include "resources/EmbeddedSkin.h"
#include "tools/browser/BrowseDialog.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

using namespace syxtest;

namespace
{
/** The program as the browser reaches it: the skin, plain preferences and,
    when a test links one, the engine and the transaction engine. */
class BrowserHost : public ToolHost
{
public:
    AppPreferences* getPreferences() override { return &preferences; }
    TavrinSession* getSession() override { return nullptr; }
    TavrinProcessing* getProcessing() override { return processing; }
    TavrinCommunicator* getCommunicator() override { return communicator; }
    SkinManager* getSkinManager() override { return &skin; }
    ZEBProgressBar* getProgressBar() override { return nullptr; }
    void readCabBlockSetup() override { calls.add ("readCabBlockSetup"); }
    void showCabEasySetup() override { calls.add ("showCabEasySetup"); }
    void showMixerView (bool mixer) override { calls.add ("showMixerView " + juce::String ((int) mixer)); }

    SkinManager skin;
    AppPreferences preferences;
    TavrinProcessing* processing = nullptr;
    TavrinCommunicator* communicator = nullptr;
    juce::StringArray calls;
};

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
    void SetUp() override
    {
        ASSERT_TRUE (EmbeddedSkin::load (host.skin).wasOk());
    }

    void makeBrowser()
    {
        browser = std::make_unique<BrowseDialog> (host);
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
                                                 { return ! browser->isScanning(); },
                                                 30000));
    }

    BrowserHost host;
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
    EXPECT_FALSE (browser->getProgressBar()->isVisible());

    browser->applySearchFilter ("WAV");
    EXPECT_EQ (listedNames (list), juce::StringArray ({ "A2.wav", "a9.wav", "a10.wav" }));
    browser->applySearchFilter ({});
    EXPECT_EQ (listedNames (list).size(), 4);

    browser->getSearchField()->setValueText ("cab");
    TestFolder empty;
    scan (empty.getFolder());
    EXPECT_TRUE (listedNames (list).isEmpty());
    EXPECT_TRUE (browser->getSearchField()->getText().isEmpty());
}

// Without a unit the audition controls are inert and the dropdown dimmed;
// the pad index is clamped to the unit's pads and named on the label.
TEST_F (BrowseDialogTest, WithoutAUnitTheAuditionControlsAreInert)
{
    makeBrowser();
    browser->setConnected (false);
    EXPECT_FALSE (browser->getScratchpadLabel()->isEnabled());
    EXPECT_FALSE (browser->getAutoAuditionButton()->isEnabled());
    EXPECT_NEAR (browser->getScratchpadDropdown()->getAlpha(), 77.0f / 255.0f, 0.01f);
    EXPECT_TRUE (browser->getBrowseButton()->isEnabled());
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot(), "BrowseDialog"));

    browser->setConnected (true);
    EXPECT_EQ (browser->getScratchpadDropdown()->getAlpha(), 1.0f);
    browser->setAuditionScratchpad (1);
    EXPECT_EQ (browser->getScratchpadLabel()->getText(), "Scratch Pad 2");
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

        BrowserHost host;
        ASSERT_TRUE (EmbeddedSkin::load (host.skin).wasOk());
        host.processing = &processing;
        host.communicator = &rig.comm;
        host.preferences.defaultProcessingMode = 2;
        BrowseDialog browser (host);
        browser.initialise ({});
        browser.loadSkin();
        browser.setConnected (true);
        browser.setAuditionScratchpad (c.padAskedFor);
        EXPECT_EQ (browser.getScratchpadLabel()->getText(), "Scratch Pad " + juce::String (c.padUsed + 1)) << c.model;

        TestFolder folder;
        std::vector<float> samples (4000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (float) (std::exp (-(double) i / 300.0) * std::sin ((double) i * 0.2));
        const auto wav = folder.writeWav ("tone.wav", { samples }, 44100.0, 24);

        ASSERT_TRUE (browser.auditionFile (wav.getFullPathName())) << c.model;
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
