/*
 * Runs the program and its main window in a home of the test's own and checks what a user would
 * find: the audio device, the stored settings, the title and size, the skin and the buttons. A
 * made-up audio device type stands in for hardware and records how it is opened, so that stored
 * preferences can be compared with the real request. Settings are written as the program goes, so
 * tests that read them back keep the program in an inner block and look after it. Much of the work
 * arrives through the message loop: a test acts, then runs messages until the result shows or the
 * time is up.
 */
#include "app/shell/MainAppWindow.h"
#include "app/content/TavrinDialog.h"
#include "app/shell/TavrinCommandTarget.h"
#include "resources/EmbeddedSkin.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "widgets/skin/DeferredSkinImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The name the window is created with; once the session is there, the window is titled after the
// session instead.
constexpr const char* applicationName = "Quarvel Audio Systems - Tavrin 3";

// Looks among the alert's direct children only. The click is posted to the message loop, so a
// caller has to run messages before its effect shows.
void press (juce::AlertWindow& alert, const juce::String& buttonText)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == buttonText)
            return button->triggerClick();
    ADD_FAILURE() << "no button " << buttonText;
}

// A zip with a single entry, built in memory, for trying out skin archives.
juce::MemoryBlock zipOf (const juce::String& entryName, const juce::String& text)
{
    juce::ZipFile::Builder builder;
    // The builder takes over the stream and deletes it. The stream copies the text (true), and
    // level 0 stores the entry uncompressed.
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, entryName, juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
/** Sends what this process writes to stderr into a file while it lives. */
class CapturedStderr
{
public:
    // Redirects the descriptor itself, so what C libraries print is caught as well as what goes
    // through the C++ streams.
    CapturedStderr()
    {
        // Text still in the buffer was printed before the capture and belongs to the old stderr.
        std::fflush (stderr);
        // A second descriptor for the real stderr, kept so that restore can put it back.
        saved = ::dup (STDERR_FILENO);
        const auto fd = ::open (file.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2 (fd, STDERR_FILENO);
        ::close (fd);
    }
    // Puts stderr back when a test leaves before it calls finish.
    ~CapturedStderr() { restore(); }

    juce::String finish()
    {
        // Restoring comes first, because its flush pushes the last buffered text into the file
        // that is then read.
        restore();
        return file.getFile().loadFileAsString();
    }

private:
    void restore()
    {
        // Negative means stderr is already back, so the destructor does nothing after finish.
        if (saved < 0)
            return;
        // Flushed while stderr still leads to the file; after the dup2 this text would go to the
        // real stderr and be missing from the result.
        std::fflush (stderr);
        ::dup2 (saved, STDERR_FILENO);
        ::close (saved);
        saved = -1;
    }

    juce::TemporaryFile file { ".txt" };
    int saved = -1;
};

/** An audio device type of the test's own, listed alone: it counts the opens
    of its one device and keeps the format of the last. Without its device
    the type is there and lists nothing, as on a system with no interface. */
struct TallyDeviceType : juce::AudioIODeviceType
{
    // What one call of open was asked for, with the channels as bit masks.
    struct Opening
    {
        juce::BigInteger inputs, outputs;
        double sampleRate;
        int bufferSize;
    };

    // Grants whatever format it is asked for and runs no audio.
    struct Device : juce::AudioIODevice
    {
        Device (TallyDeviceType& t) : juce::AudioIODevice ("Tally", "Tally"), type (t) {}
        juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override { return { "Left", "Right" }; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 64, 128, 256 }; }
        int getDefaultBufferSize() override { return 64; }
        // The empty string returned is JUCE's sign that the device opened.
        juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate, int size) override
        {
            type.openings.push_back ({ inputs, outputs, rate, size });
            // A copy, so the format reported below stays valid when openings grows and moves its
            // elements.
            opening = type.openings.back();
            isOpened = true;
            return {};
        }
        void close() override { isOpened = false; }
        bool isOpen() override { return isOpened; }
        // The callback is never called, so no audio block reaches the program through this device.
        void start (juce::AudioIODeviceCallback*) override {}
        void stop() override {}
        bool isPlaying() override { return false; }
        juce::String getLastError() override { return {}; }
        // This and the getters below repeat the request, so the manager takes it as granted in
        // full.
        int getCurrentBufferSizeSamples() override { return opening.bufferSize; }
        double getCurrentSampleRate() override { return opening.sampleRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return opening.outputs; }
        juce::BigInteger getActiveInputChannels() const override { return opening.inputs; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

        TallyDeviceType& type;
        Opening opening {};
        bool isOpened = false;
    };

    explicit TallyDeviceType (const juce::String& name = "Tally") : juce::AudioIODeviceType (name) {}
    void scanForDevices() override {}
    // The names, the default index and createDevice all follow hasDevice, so they agree: without
    // the device they give an empty list, -1 and null.
    juce::StringArray getDeviceNames (bool) const override { return hasDevice ? juce::StringArray { "Tally" } : juce::StringArray(); }
    int getDefaultDeviceIndex (bool) const override { return hasDevice ? 0 : -1; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    // The caller owns the new device, which keeps a reference to this type and so must not outlive
    // it.
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return hasDevice ? new Device (*this) : nullptr; }

    // Kept in the type rather than the device, so the count carries on when the manager deletes
    // one device and creates another.
    std::vector<Opening> openings;
    // Tests set this before they hand the type to the manager, which owns it from then on.
    bool hasDevice = true;
};

// The tally device stored as the one to open: 44.1 kHz, 128 samples, both
// inputs and the right output alone (decimal masks).
bool storeTallyDevice()
{
    AppPreferences stored;
    stored.audioDeviceType = "Tally";
    stored.audioInputDevice = stored.audioOutputDevice = "Tally";
    stored.audioSampleRate = 44100.0;
    stored.audioBufferSize = 128;
    // As bits, 3 is 11, channels 0 and 1, and 2 is 10, channel 1 alone. An output mask that
    // differs from the input's shows up any mix-up of the two.
    stored.audioInputChannel = "3";
    stored.audioOutputChannel = "2";
    return stored.save();
}
} // namespace

TEST (MainAppWindow, OpensTheStoredAudioDeviceOnceAfterTheWindowIsUp)
{
    // Comes before the preferences are stored, so that they are written to the test's home.
    ScopedTestHome home;
    ASSERT_TRUE (storeTallyDevice());
    // Listed before the device manager looks for types, it is the only one.
    auto tally = std::make_unique<TallyDeviceType>();
    // Taken before the move, which hands over the pointer but leaves the object where it is. The
    // reference holds as long as the program, so it is used only inside the block.
    auto& openings = tally->openings;
    {
        TavrinProgram program ({});
        program.getAudio().getDeviceManager().addAudioDeviceType (std::move (tally));
        MainAppWindow window (applicationName, program.windowParts());
        // No messages have run yet, so an opening recorded here would have come from the window's
        // constructor.
        EXPECT_TRUE (openings.empty()) << "the window comes up before the device opens";
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return ! openings.empty(); },
                                       3000));
        // The condition is never true, so this runs the full 300 ms and gives a second opening
        // time to show.
        runMessagesUntil ([]
                          { return false; },
                          300);
        // An ASSERT, because the lines below read the first element.
        ASSERT_EQ (openings.size(), 1u);
        EXPECT_EQ (openings[0].sampleRate, 44100.0);
        EXPECT_EQ (openings[0].bufferSize, 128);
        EXPECT_EQ (openings[0].inputs, juce::BigInteger (3));
        EXPECT_EQ (openings[0].outputs, juce::BigInteger (2));
    }
    EXPECT_TRUE (AppPreferences::getSettingsFile().loadFileAsString().contains ("Tally"));
}

// A run in which no device opened stores no format or channels of its own:
// the next start with the interface back opens it as it was stored.
TEST (MainAppWindow, ARunWithoutAnAudioDeviceKeepsTheStoredFormatAndChannels)
{
    ScopedTestHome home;
    ASSERT_TRUE (storeTallyDevice());
    auto tally = std::make_unique<TallyDeviceType>();
    // The type is still listed, but no device can be created from it.
    tally->hasDevice = false;
    {
        TavrinProgram program ({});
        program.getAudio().getDeviceManager().addAudioDeviceType (std::move (tally));
        MainAppWindow window (applicationName, program.windowParts());
        // There is no event to wait for when nothing opens, so the start gets a fixed half second
        // to try.
        runMessagesUntil ([]
                          { return false; },
                          500);
        EXPECT_EQ (program.getAudio().getDeviceManager().getCurrentAudioDevice(), nullptr);
    }
    // Loaded afresh from the file, so the checks see what the program wrote as it went.
    AppPreferences after;
    after.load();
    EXPECT_EQ (after.audioSampleRate, 44100.0);
    EXPECT_EQ (after.audioBufferSize, 128);
    EXPECT_EQ (after.audioInputChannel, "3");
    EXPECT_EQ (after.audioOutputChannel, "2");
}

// A device type chosen in Audio Settings is kept though no device of it
// opened; the stored format and channels stay as they were.
TEST (MainAppWindow, ATypeChosenWithoutADeviceIsKept)
{
    ScopedTestHome home;
    ASSERT_TRUE (storeTallyDevice());
    {
        TavrinProgram program ({});
        auto& manager = program.getAudio().getDeviceManager();
        manager.addAudioDeviceType (std::make_unique<TallyDeviceType>());
        // A second type with a name of its own, so that both can be listed side by side.
        auto silent = std::make_unique<TallyDeviceType> ("Silent");
        silent->hasDevice = false;
        manager.addAudioDeviceType (std::move (silent));
        MainAppWindow window (applicationName, program.windowParts());
        // The stored device has to be open first; otherwise its delayed opening could come after
        // the change of type below.
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return manager.getCurrentAudioDevice() != nullptr; },
                                       3000));
        // The true marks the type as chosen, as a user's choice would. The Tally device closes,
        // and Silent has none to put in its place.
        manager.setCurrentAudioDeviceType ("Silent", true);
        EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    }
    AppPreferences after;
    after.load();
    EXPECT_EQ (after.audioDeviceType, "Silent");
    // These are still the values stored for Tally: having no device must not replace them with
    // defaults.
    EXPECT_EQ (after.audioSampleRate, 44100.0);
    EXPECT_EQ (after.audioOutputChannel, "2");
}

TEST (MainAppWindow, OpensSkinnedAtItsFixedSizeAndTitlesItselfAfterTheSession)
{
    ScopedTestHome home;
    {
        AssembledProgram assembled ({}, applicationName);
        auto& window = assembled.window;
        auto& program = assembled.program;
        EXPECT_NE (program.getSkinManager().getSection ("MainSkin"), nullptr) << "the skin loaded";
        EXPECT_EQ (window.getTitleBarHeight(), 28);
        EXPECT_EQ (window.getWidth(), 1026);
        EXPECT_EQ (window.getHeight(), 676);
        // The content fills what the title bar leaves: 676 - 28 = 648 high, starting at y = 28.
        EXPECT_EQ (contentOf<TavrinDialog> (window)->getBounds(), juce::Rectangle<int> (0, 28, 1026, 648));

        auto* content = contentOf<TavrinDialog> (window);
        EXPECT_EQ (window.getName(), "New Session") << "titled with the skin, before the first paint";
        EXPECT_EQ (program.getLookAndFeel().getTitleText(), "New Session");

        // Any edit would do here; it marks the session as changed, and the star reaches the title
        // through the message loop.
        program.getSlotEditor().setSlotLevel (0, -6.0);
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return window.getName() == "New Session*"; },
                                       3000))
            << window.getName();
        EXPECT_EQ (program.getLookAndFeel().getTitleText(), "New Session*");
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &program.getLookAndFeel());

        // The window keeps its size: asked for 800 x 500, it stays at 1026 x 676.
        window.setSize (800, 500);
        EXPECT_EQ (window.getWidth(), 1026);
        EXPECT_EQ (window.getHeight(), 676);

        auto* skin = &program.getSkinManager();
        auto* bubbleMessage = skin->getSection ("MainSkin")->getChildByAttribute ("name", "bubbleMessage");
        ASSERT_NE (bubbleMessage, nullptr);
        const auto style = skin->readBubbleProperties (*bubbleMessage);
        EXPECT_EQ (style.popTimeMs, 3000);
        EXPECT_EQ (style.font.getHeight(), 15.0f);
        auto* progressBar = findChildComponent<ZEBProgressBar> (*content);
        ASSERT_NE (progressBar, nullptr);
        // The bar exists from the start but stays hidden while there is no progress to show.
        EXPECT_FALSE (progressBar->isVisible());
    }
    EXPECT_TRUE (AppPreferences::getSettingsFile().existsAsFile()) << "the settings are written when the program goes";
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), nullptr);
}

TEST (MainAppWindow, FirstPaintDecodesOnlyTheArtItShows)
{
    ScopedTestHome home;
    {
        AssembledProgram assembled ({}, applicationName);
        auto* skin = &assembled.program.getSkinManager();
        // The cast is to a reference, so an image of another kind throws and fails the test
        // instead of passing as not decoded.
        const auto isDecoded = [skin] (const char* name)
        {
            return dynamic_cast<DeferredSkinImage&> (*skin->getImage (name).getPixelData()).isDecoded();
        };
        EXPECT_FALSE (isDecoded ("mixer_strip.png")) << "art not decoded ahead waits for the window's paint";
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return isDecoded ("main_background.png") && isDecoded ("mixer_strip.png"); },
                                       3000));
        // Checked only after the window's paint has decoded its own art, so a false here cannot
        // just mean that nothing was painted yet.
        for (auto* hidden : { "about_logo.png", "btn-convert.png", "cablist_background.png", "ir_capture_background.png" })
            EXPECT_FALSE (isDecoded (hidden)) << hidden << " belongs to a window not shown";
    }
}

TEST (MainAppWindow, AFreshProgramStartsANewSessionWithThePreferencesDefaults)
{
    // The new home holds no settings file, so the values below are the defaults. No window is
    // needed for them.
    ScopedTestHome home;
    TavrinProgram program ({});
    EXPECT_EQ (program.getSession().getSessionName(), "New Session");
    EXPECT_EQ (program.getPreferences().outputFormat, OutputFormat::lumaspan) << "the preferences' default";
    EXPECT_EQ (program.getPreferences().defaultProcessingMode, ProcessingMode::minimumPhase);
}

TEST (MainAppWindow, ABrokenSkinArchiveGivesTheFailureBox)
{
    // Each archive breaks at a different step: no layout entry, a wrong root element, an engine
    // version that is not accepted, and bytes that are no zip at all.
    const std::pair<const char*, juce::MemoryBlock> archives[] = {
        { "no layout", zipOf ("other.txt", "x") },
        { "not a skin", zipOf ("_layout.xml", "<NOTASKIN/>") },
        { "wrong engine", zipOf ("_layout.xml", "<SKIN skin=\"a.zip\" skinEngineVersion=\"2.0\"/>") },
        { "not a zip", juce::MemoryBlock ("garbage", 7) },
    };
    for (auto& [name, bytes] : archives)
    {
        // The stream reads the bytes in place (false), which works because the array outlives the
        // loop. The archive owns the stream (true).
        juce::ZipFile archive (new juce::MemoryInputStream (bytes, false), true);
        SkinManager skin;
        EXPECT_TRUE (skin.loadArchive (archive, EmbeddedSkin::engineVersion).failed()) << name;
    }

    bool dismissed = false;
    // Called on the class, so the box can be shown without any program or window. It returns at
    // once and calls back when the user dismisses it.
    MainAppWindow::showResourcesFailure ([&]
                                         { dismissed = true; });
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Tavrin 3");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    // Gives the callback 200 ms in which to come too early.
    runMessagesUntil ([]
                      { return false; },
                      200);
    EXPECT_FALSE (dismissed) << "the program waits for the user";
    press (*alert, "OK");
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return dismissed; },
                                   3000));
}

TEST (MainAppWindow, MainSkinWidgetsShowTheMixModeAndAnswerHelp)
{
    ScopedTestHome home;
    {
        AssembledProgram assembled ({}, applicationName);
        auto* content = &assembled.content();
        auto* series = findChildComponent<ZEBPaintedButton> (*content, "seriesButton");
        auto* parallel = findChildComponent<ZEBPaintedButton> (*content, "parallelButton");
        ASSERT_TRUE (series != nullptr && parallel != nullptr);
        // The button of the mode in force is down and disabled, so a click cannot switch it off;
        // the other one is up and can be clicked.
        EXPECT_TRUE (series->isEnabled() && series->getToggleState() == 0) << "parallel is the new session's mode";
        EXPECT_TRUE (! parallel->isEnabled() && parallel->getToggleState() == 1);

        // Changed behind the buttons' back, so they have to follow the session and not their own
        // clicks.
        assembled.program.getSlotEditor().setSerialMix (true);
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return series->getToggleState() == 1; },
                                       3000));
        EXPECT_FALSE (series->isEnabled());
        EXPECT_TRUE (parallel->isEnabled() && parallel->getToggleState() == 0);

        auto* lumaspanLabel = findChildComponent<juce::Label> (*content, "LumaspanLabel");
        ASSERT_NE (lumaspanLabel, nullptr);
        const auto lumaspan = lumaspanLabel->getText();
        // "indicates Lumaspan" has 18 characters, 9 + 1 + 8, and the mark after it makes 19.
        EXPECT_EQ (lumaspan.length(), 19);
        EXPECT_TRUE (lumaspan.startsWith ("indicates Lumaspan"));
        EXPECT_EQ (lumaspan.getLastCharacter(), (juce::juce_wchar) 209);

        juce::Button* help = nullptr;
        for (auto* child : content->getChildren())
            if (child->getName() == "mixModeHelp")
                help = dynamic_cast<juce::Button*> (child);
        ASSERT_NE (help, nullptr);
        help->triggerClick();
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::InfoIcon);
        EXPECT_TRUE (alert->getName().isEmpty());
        press (*alert, "OK");
        // The box has to be gone before the block ends and takes the window and the program with
        // it.
        EXPECT_TRUE (runMessagesUntil ([]
                                       { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                                       3000));
    }
}

// The view hands the program's objects its live buttons, its progress bar
// and itself as the tools' parent: after it has gone they run on without it.
TEST (MainAppWindow, TheProgramsObjectsRunOnAfterTheViewHasGone)
{
    ScopedTestHome home;
    // The least a tool can be: an empty component with a size, enough to open a window on.
    struct WindowTool : public ToolPanel
    {
        WindowTool() { component.setSize (200, 100); }
        juce::Component& getComponent() override { return component; }
        juce::Component component;
    };
    // The factories move into the program, so they have to be filled in before it is built.
    ToolFactories tools;
    tools.windowTools[ToolKind::rename] = [] (const WindowToolParts&)
    { return std::make_unique<WindowTool>(); };
    TavrinProgram program (std::move (tools));
    // Kept beyond the view's life; what it refers to belongs to the program, which outlives the
    // block.
    const auto parts = program.contentParts();
    {
        TavrinDialog content { parts };
        ASSERT_TRUE (program.hasSkin());
    }

    // From here on the calls reach objects that had the view's buttons, bar and parent. Most have
    // no check of their own: getting through them is the test.
    parts.liveMode.stop();
    parts.liveMode.setBypass (true);
    // With live mode off, asking for the bypass has no effect.
    EXPECT_FALSE (program.getProcessing().isLiveMode() || program.getProcessing().isBypassed());
    parts.progress.setProgressText ("Sending");
    parts.progress.setProgressValue (0.5);
    parts.progress.setProgressVisible (true);
    parts.connection.connectionStateChanged (false);
    parts.connection.setDeviceLabelText ("No unit");

    parts.tools.openTool (ToolKind::rename, "Rename");
    ASSERT_TRUE (runMessagesUntil ([]
                                   { return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr; },
                                   3000))
        << "the tool's window opens on no window";
    juce::Component::getCurrentlyModalComponent()->exitModalState (0);
    EXPECT_TRUE (runMessagesUntil ([]
                                   { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                                   3000));
}

TEST (MainAppWindow, LooksForAnAudioServerWithoutPrintingItsComplaints)
{
    ScopedTestHome home;
    // Starts before the program does, because the search for a server belongs to its start.
    CapturedStderr captured;
    {
        AssembledProgram assembled ({}, applicationName);
        // Waits until a device type has been picked. The outcome is not checked, since only the
        // printed text matters here.
        runMessagesUntil ([&]
                          { return assembled.program.getAudio().getDeviceManager().getCurrentAudioDeviceType().isNotEmpty(); },
                          3000);
    }
    // Read after the block, so anything printed while the program closes counts too.
    const auto printed = captured.finish();
    EXPECT_FALSE (printed.contains ("Cannot connect to server")) << printed;
    EXPECT_FALSE (printed.contains ("server is not running")) << printed;
}
