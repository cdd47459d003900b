#include "app/connection/ConnectableModels.h"
#include "app/content/TavrinDialog.h"
#include "app/content/TavrinProgram.h"
#include "app/shell/MainAppWindow.h"
#include "bench/BenchHome.h"
#include "bench/BenchRuns.h"
#include "bench/RunFramework.h"
#include "device/link/BytePort.h"
#include "tools/capture/CaptureTools.h"

#include <benchmark/benchmark.h>

// The main window's 10 ms device tick, as the message thread runs it a hundred
// times a second: the link's state told to the content and every panel, and
// one step of the transaction engine. Its budget is 0.5 ms of the 10 (median
// of the repetitions), with no unit and with a unit's link up, and with the
// IR capture panel, which refreshes its controls on every tick, shown in its
// own window or not.
namespace
{
// A unit's serial port that takes every byte and never answers: the link is
// up, and no transaction runs.
struct SilentPort : BytePort
{
    size_t available() override { return 0; }
    size_t read (uint8_t*, size_t) override
    {
        juce::Thread::sleep (5);
        return 0;
    }
    size_t write (const uint8_t*, size_t length) override { return length; }
    void flush() override {}
};

constexpr const char* silentPortName = "silent-unit";
constexpr int linkedModel = 16;

// The program and its window, made once for the run on the run's framework.
// It writes its settings when it goes, into a home of its own.
struct TickedWindow
{
    /** The program's capture tool, keeping the panel it makes. */
    ToolFactories captureTools()
    {
        ToolFactories tools;
        installCaptureTools (tools);
        tools.capture = [this, make = tools.capture] (const CaptureParts& parts, CaptureHost& host, const juce::Image& background)
        {
            auto panel = make (parts, host, background);
            capturePanel = panel.get();
            return panel;
        };
        return tools;
    }

    TickedWindow()
    {
        auto& io = program.getDeviceIO();
        // No system MIDI devices: the unit is the only port there is.
        const auto none = []
        { return juce::Array<juce::MidiDeviceInfo>(); };
        io.setMidiDeviceLister ({ none, none });
        io.setSerialPortLister ([]
                                { return std::vector<serial::SerialPortInfo> { { silentPortName, "Vortan III", "n/a" } }; });
        io.getPortManager().setBytePortOpener ([] (const juce::String& name) -> std::unique_ptr<BytePort>
                                               { return name == silentPortName ? std::make_unique<SilentPort>() : nullptr; });
    }

    ~TickedWindow()
    {
        captureWindow.reset();
        window.reset();
    }

    bool link (bool up)
    {
        auto& io = program.getDeviceIO();
        if (! up)
        {
            io.disconnect();
            return true;
        }
        io.rescanPorts (true);
        return openPortsOfModel (io, linkedModel) && io.isConnected() && io.isThreadRunning();
    }

    /** The capture panel in a window of its own, as its command shows it. */
    void showCapturePanel (bool show)
    {
        auto* panel = capturePanel;
        if (! show || panel == nullptr)
        {
            captureWindow.reset();
            return;
        }
        captureWindow = std::make_unique<juce::DocumentWindow> ("IR Capture", juce::Colours::lightgrey, 0);
        captureWindow->setContentNonOwned (&panel->getComponent(), true);
        captureWindow->setVisible (true);
    }

    BenchHome home;
    RunFramework& run = RunFramework::get();
    CapturePanel* capturePanel = nullptr;
    TavrinProgram program { captureTools() };
    std::unique_ptr<MainAppWindow> window = std::make_unique<MainAppWindow> ("Tavrin 3", program.windowParts());
    std::unique_ptr<juce::DocumentWindow> captureWindow;
};

void BM_DeviceTick (benchmark::State& state)
{
    static TickedWindow& ticked = RunFramework::get().keep (std::make_unique<TickedWindow>());
    if (! ticked.link (state.range (0) != 0))
        return state.SkipWithError ("the silent unit's link did not come up");
    ticked.showCapturePanel (state.range (1) != 0);
    // The first tick after a change rebuilds the menus; the steady tick is timed.
    ticked.window->tick();
    for (auto _ : state)
        ticked.window->tick();
    ticked.showCapturePanel (false);
    ticked.link (false);
}
BENCHMARK (BM_DeviceTick)->ArgNames ({ "linked", "capturePanel" })->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Repetitions (BenchRuns::times (5))->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
} // namespace
