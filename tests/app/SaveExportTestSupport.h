#pragma once

#include "app/content/TavrinProgram.h"
#include "app/export/SaveExportDialog.h"
#include "ir/core/IRBatchLoader.h"
#include "tests/widgets/GuiTestSupport.h"

/** A decaying noise burst written as a mono 48 kHz WAV file, the IR a test loads. */
inline juce::File writeTestWav (const juce::File& file, int seed)
{
    juce::AudioBuffer<float> samples (1, 4800);
    juce::Random random (seed);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample (0, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 400.0f));
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 1, 24, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }
    return file;
}

/** Loads the WAV into a mixer slot and names the slot. */
inline bool loadTestSlot (TavrinSession& session, int slot, const juce::File& wav, const juce::String& name)
{
    IRBatchLoader loader (juce::StringArray (wav.getFullPathName()));
    IRRecord record;
    if (! loader.loadNextFile (record) || ! record.ok)
        return false;
    session.loadSlots ({ &record }, slot);
    session.setSlotName ((unsigned) slot, name);
    return true;
}

inline SaveExportDialog* findSaveExport (TavrinProgram& program)
{
    return &program.getPanels().saveExport;
}

/** The panel's painted button with its skin name ("sendToScratchpad",
    "sendToUserCab", "saveAsFile", "easyCabButton", "freqPlotButton",
    "timePlotButton"), found as it is shown. */
inline ZEBPaintedButton* exportButton (SaveExportDialog& panel, const char* skinName)
{
    return findChildComponent<ZEBPaintedButton> (panel, skinName);
}

/** The panel's label with its skin name ("mixedIrNameLabel",
    "referenceIRLabel", "scratchpadLabel", "cabProcessingBypassedLabel"). */
inline ZEBLabelComponent* exportLabel (SaveExportDialog& panel, const char* skinName)
{
    return findChildComponent<ZEBLabelComponent> (panel, skinName);
}

/** The LED that is lit while the mix is not yet on the unit. */
inline ZEBLedComponent* exportEditLed (SaveExportDialog& panel)
{
    return findChildComponent<ZEBLedComponent> (panel, "editLed");
}
