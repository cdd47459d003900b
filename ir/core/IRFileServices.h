#pragma once

#include <juce_core/juce_core.h>

// File services around IR files that the mix engine, the browser and the
// batch tools share. Stateless; callable from any thread.

// Writes the device image for model as a .syx file: the model's image size
// of bytes from image (10904, 10905 or 10345). A failure, writing nothing, for
// a model that takes no IR image or an image shorter than that. The target is
// replaced only once the whole file is written; a failure says why.
juce::Result writeSyxFile (const juce::String& path, const juce::MemoryBlock& image, juce::uint8 model);

// What a .syx file holds for the mixer.
enum SyxIRClass
{
    syxUsable = 0, // a cab-IR image or raw-IR dump of a model that takes IRs
    syxNotUsable = 1,
    syxLumaspan = 2, // a cab-IR image in the scrambled high-resolution form
};

// Classifies size bytes of .syx data, never reading past them. Usable means
// that the IR loader reads it as an IR.
int classifySyxIR (const void* data, size_t size);

// True when the file holds an IR the loader reads: an .ir or .irx file that
// reads back, a .syx image that classifies as usable, or a WAV file that
// loads as one good record. Extensions are matched without regard to case,
// as the loader matches them.
bool isUsableIRFile (const juce::File& file);
