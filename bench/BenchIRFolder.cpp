/*
 * Encodes one .syx and one .ir image in memory, then writes copies of them and of zero-filled
 * blocks under numbered names, so files of a kind differ only in name and place.
 */
#include "bench/BenchIRFolder.h"

#include "ir/core/IRDataBlock.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"

#include <cmath>

BenchIRFolder::BenchIRFolder (const juce::String& name, Shape shape)
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + "-" + juce::Uuid().toString()))
{
    std::vector<double> samples (16384, 0.0);
    // The decay is down to about 0.0013 by sample 2000 (exp(-6.67)), so the zeros after it follow
    // without an audible step.
    for (int i = 0; i < 2000; ++i)
        samples[(size_t) i] = std::exp (-i / 300.0) * std::sin (i * 0.1);
    IRDataBlock block;
    packIRBlock (samples.data(), "Bench", &block);
    DeviceInfo device;
    device.modelByte = 7;
    device.majorVersion = 20;
    juce::MemoryBlock syx;
    encodeIRBlockToSyx (block, LocationKind::none, 0, device, nullptr, syx);
    const std::vector<float> floats (8192, 0.1f);
    const auto ir = makeIrFileImage ("Bench", floats.data(), false);
    // Zeros without a RIFF header: these files serve code that goes by name or size, not code that
    // decodes them.
    const juce::MemoryBlock wav (2000, true);
    const juce::MemoryBlock other (500, true);

    root.createDirectory();
    for (int i = 0; i < shape.irs + shape.others; ++i)
    {
        // With 200 subfolders, file 401 lands in f1. A multiple of 3 here would give each
        // subfolder a single kind of IR, as the kind follows i % 3.
        const auto folder = shape.subfolders > 0 ? root.getChildFile ("f" + juce::String (i % shape.subfolders)) : root;
        folder.createDirectory();
        const auto file = "ir " + juce::String (i);
        if (i >= shape.irs)
            folder.getChildFile (file + ".txt").replaceWithData (other.getData(), other.getSize());
        else if (i % 3 == 0)
            folder.getChildFile (file + ".syx").replaceWithData (syx.getData(), syx.getSize());
        else if (i % 3 == 1)
            folder.getChildFile (file + ".wav").replaceWithData (wav.getData(), wav.getSize());
        else
            folder.getChildFile (file + ".ir").replaceWithData (ir.getData(), ir.getSize());
    }
}

BenchIRFolder::~BenchIRFolder()
{
    root.deleteRecursively();
}
