#include "app/mixer/TavrinSlotComponent.h"
#include "device/link/MidiProcessing.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/engine/TavrinSession.h"
#include "tests/app/FixturePanels.h"
#include "tests/support/DispatchMessages.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

// Eight WAV files dropped on slot 1, warm (the files in the page cache, the
// loader's tables made once per load as a drop makes them): read on the
// importer's worker, checked for the notice and placed into the session back
// on the message thread, as the user waits for it. Beside it,
// the same files read by the loader and placed without the slot: the plain way
// to the same session.
namespace
{
constexpr int dropCount = 8;

class DroppedFiles
{
public:
    DroppedFiles()
    {
        folder.createDirectory();
        juce::WavAudioFormat format;
        juce::Random random (7);
        for (int i = 0; i < dropCount; ++i)
        {
            const auto file = folder.getChildFile ("cab" + juce::String (i) + ".wav");
            std::vector<float> samples (2400);
            for (size_t n = 0; n < samples.size(); ++n)
                samples[n] = (random.nextFloat() - 0.5f) * std::exp (-(float) n / 300.0f);
            const float* channels[] = { samples.data() };
            std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 1, 24, {}, 0));
            stream.release();
            writer->writeFromFloatArrays (channels, 1, (int) samples.size());
            paths.add (file.getFullPathName());
        }
    }

    ~DroppedFiles() { folder.deleteRecursively(); }

    juce::StringArray paths;

private:
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-bench-drop-" + juce::Uuid().toString()) };
};

// What a slot reaches of the program: the slot editor of a session with the
// test's panels, the importer with a notice that has nothing to ask, the
// activity of a transaction engine with no unit, and a skin with nothing in
// it, so the slot builds no widgets.
class SessionOnlyHost : public SelectorHost,
                        public CommCommandSink,
                        private SlotEditor::Host,
                        private IRImporter::Dialogue
{
public:
    TavrinSession session { nullptr };
    TavrinProcessing processing;
    AppPreferences preferences;
    FixturePanelSet panels;
    SlotEditor slotEditor { session, processing, preferences, panels.faces(), *this };
    IRImporter importer { slotEditor, preferences, *this };
    MidiProcessing deviceIO;
    TavrinCommunicator communicator { &deviceIO };
    DeviceActivity activity { communicator };
    SkinManager noSkin;
    AbsentCabPicker cabPicker;

    void invokeCommand (int) override {}
    CabPickerPanel& getCabPicker() override { return cabPicker; }
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor() override { return nullptr; }

    /** Runs the message thread's messages until the load has been placed. */
    void waitForLoad()
    {
        while (importer.isLoading())
            juce::dispatchNextMessageOnSystemQueue (false);
    }

private:
    bool isSlotToolsOpen (int) const override { return false; }
    void showSlotTools (int, bool) override {}
    void showAllDrawersClosed() override {}

    void report (const juce::Array<IRRecord*>&, const juce::String&, std::function<void()> done) override { done(); }
    void showProgress (int, int, std::function<void()>) override {}
    void hideProgress() override {}
};

void BM_EightWavsDroppedOnSlotOne (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    DroppedFiles files;
    SessionOnlyHost host;
    TavrinSlotComponent slot (&host, { host.preferences, host.noSkin, host }, host.activity, host.slotEditor, host.importer, 0);
    slot.importFiles (files.paths, 20, 20); // warms the page cache
    host.waitForLoad();

    for (auto _ : state)
    {
        slot.importFiles (files.paths, 20, 20);
        host.waitForLoad();
        benchmark::DoNotOptimize (host.session.countLoadedSlots());
    }
    if (host.session.countLoadedSlots() != dropCount)
        state.SkipWithError ("the drop did not fill the eight slots");
}
BENCHMARK (BM_EightWavsDroppedOnSlotOne)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_EightWavsLoadedAndPlacedDirectly (benchmark::State& state)
{
    DroppedFiles files;
    TavrinSession session (nullptr);
    for (auto _ : state)
    {
        IRBatchLoader loader;
        loader.prepareTables();
        loader.setFileList (files.paths);
        loader.loadAllFiles();
        juce::Array<IRRecord*> records;
        loader.getRecords (records);
        session.loadSlots (records, 0);
        benchmark::DoNotOptimize (session.countLoadedSlots());
    }
}
BENCHMARK (BM_EightWavsLoadedAndPlacedDirectly)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
