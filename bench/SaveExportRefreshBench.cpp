#include "app/content/MixerOwnerLink.h"
#include "app/content/TavrinDialog.h"
#include "app/content/TavrinProgram.h"
#include "app/export/SaveExportDialog.h"
#include "bench/BenchHome.h"
#include "bench/BenchRuns.h"
#include "bench/Median.h"
#include "bench/RunFramework.h"
#include "ir/core/IRRecord.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/live/CabinetAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

// The save-and-export panel's share of the main content's 100 ms refresh, on
// the message thread: after the engine made a new mix (the panel takes the new
// plot and the window redraws the curve's area), and with the mix standing
// still. Beside a new mix, its floor: copying the plot out of the engine and
// stroking it over its background into the same picture with plain framework
// calls. The two take turns, each new mix followed by its floor, and the
// median of the turns' ratios is reported ("ratio", goal 1.2), so that what
// the machine does meanwhile weighs on both alike. The target is a median
// under 1 ms with a new mix.
namespace
{
// A decaying noise burst, the IR in slot 1.
std::vector<double> decayingNoise()
{
    juce::Random random (26);
    std::vector<double> samples (4800);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (random.nextDouble() * 2.0 - 1.0) * std::exp (-(double) i / 400.0);
    return samples;
}

// The content component with the program's skin in a home of its own; its
// engine mixes on the benchmark's thread, one cycle when asked, so each new mix
// is made outside the timed part.
struct SkinnedPanel
{
    SkinnedPanel()
    {
        content = std::make_unique<TavrinDialog> (program.contentParts());
        program.getProcessing().stopProcessing();
        owner = std::make_unique<MixerOwnerLink> (program.getPreferences(), program.getCommunicator());
        program.getProcessing().attach (program.getSession(), *owner, &processor);

        IRRecord record;
        record.path = "/irs/cab.wav";
        record.name = "Cab";
        record.ok = true;
        record.fileType = IRFileType::wav;
        record.isWavSource = true;
        record.channelCount = 1;
        const auto samples = decayingNoise();
        record.left.assign (samples.data(), (int) samples.size());
        record.length = IRGeometry::keptSamples;
        program.getSession().loadSlots ({ &record }, 0);
        remix();

        panel = &program.getPanels().saveExport;
        picture = juce::Image (juce::Image::ARGB, content->getWidth(), content->getHeight(), true);
        if (panel != nullptr && panel->getPlot() != nullptr)
            curveArea = content->getLocalArea (&panel->getPlot()->getDisplay(), panel->getPlot()->getDisplay().getLocalBounds());
    }

    // A fader step and the engine's cycle that mixes it: a new plot.
    void remix()
    {
        level = level < -6.0 ? -1.0 : level - 0.5;
        program.getSession().setSlotLevel (0, level);
        program.getProcessing().runCycle();
    }

    // What the window does after the new curve's repaint: its content redrawn
    // where the curve is, into the window's picture.
    void redrawCurveArea()
    {
        juce::Graphics g (picture);
        g.reduceClipRegion (curveArea);
        content->paintEntireComponent (g, true);
    }

    bool ready() { return panel != nullptr && panel->getPlot() != nullptr && program.getProcessing().getPlotCounter() != 0; }

    RunFramework& run = RunFramework::get();
    BenchHome home;
    CabinetAudioProcessor processor;
    // The engine's owner as the program links it, kept until the program and its engine are gone.
    std::unique_ptr<MixerOwnerLink> owner;
    TavrinProgram program { {} };
    std::unique_ptr<TavrinDialog> content;
    SaveExportDialog* panel = nullptr;
    juce::Image picture;
    juce::Rectangle<int> curveArea;
    double level = -1.0;
};

using Clock = std::chrono::steady_clock;

double microsecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
}

// The floor of a new mix: the plot copied out of the engine and stroked over
// its background into the window's picture with plain framework calls.
class PlotFloor
{
public:
    explicit PlotFloor (SkinnedPanel& panel)
        : skinned (panel),
          background (panel.program.getSkinManager().getImage ("plot_frequency.png")),
          plotOrigin (panel.content->getLocalPoint (panel.panel->getPlot(), juce::Point<int>()))
    {
    }

    void draw()
    {
        const auto area = skinned.curveArea.toFloat();
        skinned.program.getProcessing().getSpectrumPlot (values);
        const auto* points = static_cast<const float*> (values.getData());
        const int count = (int) (values.getSize() / sizeof (float));
        juce::Path curve;
        for (int i = 0; i < count; ++i)
        {
            const juce::Point<float> point { area.getX() + area.getWidth() * (float) i / (float) juce::jmax (1, count - 1),
                                             area.getBottom() - area.getHeight() * juce::jlimit (0.0f, 1.0f, points[i]) };
            i == 0 ? curve.startNewSubPath (point) : curve.lineTo (point);
        }
        juce::Graphics g (skinned.picture);
        g.reduceClipRegion (skinned.curveArea);
        g.drawImageAt (background, plotOrigin.x, plotOrigin.y);
        g.setColour (juce::Colour (0xFFFFBC00));
        g.strokePath (curve, juce::PathStrokeType (2.0f));
    }

private:
    SkinnedPanel& skinned;
    const juce::Image background;
    const juce::Point<int> plotOrigin;
    juce::MemoryBlock values;
};

void BM_SaveExportRefresh_NewMix (benchmark::State& state)
{
    SkinnedPanel skinned;
    if (! skinned.ready())
        return state.SkipWithError ("the panel or its plot is missing");
    auto& session = skinned.program.getSession();
    PlotFloor floor (skinned);
    std::vector<double> refreshes, floors, ratios;
    for (auto _ : state)
    {
        const int before = skinned.program.getProcessing().getPlotCounter();
        skinned.remix();
        if (skinned.program.getProcessing().getPlotCounter() == before)
            return state.SkipWithError ("the engine made no new plot");

        auto start = Clock::now();
        skinned.panel->refresh (session);
        skinned.redrawCurveArea();
        const auto refresh = microsecondsSince (start);

        start = Clock::now();
        floor.draw();
        const auto floorTime = microsecondsSince (start);

        state.SetIterationTime (refresh / 1e6);
        refreshes.push_back (refresh);
        floors.push_back (floorTime);
        ratios.push_back (refresh / floorTime);
    }
    state.counters["refresh_us"] = median (refreshes);
    state.counters["floor_us"] = median (floors);
    state.counters["ratio"] = median (ratios);
}

void BM_SaveExportRefresh_MixStill (benchmark::State& state)
{
    SkinnedPanel skinned;
    if (! skinned.ready())
        return state.SkipWithError ("the panel or its plot is missing");
    auto& session = skinned.program.getSession();
    skinned.panel->refresh (session);
    for (auto _ : state)
        skinned.panel->refresh (session);
}

} // namespace

BENCHMARK (BM_SaveExportRefresh_NewMix)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (BenchRuns::times (1000));
BENCHMARK (BM_SaveExportRefresh_MixStill)->Unit (benchmark::kMicrosecond)->Repetitions (BenchRuns::times (5))->ReportAggregatesOnly (true);
