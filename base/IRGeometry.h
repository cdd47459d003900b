#pragma once

/** The sizes every part of the program agrees on for an IR, defined once.

    An IR lives in a buffer of 16384 samples at 48 kHz, the length of the
    program's FFT. A source keeps at most its first 8192 samples, so two kept
    IRs convolved with each other still fit a buffer without wrapping. The
    unit stores one IR as a block of 2048 32-bit words: 8 words of name and
    flag, then 2040 samples. */
namespace IRGeometry
{
/** Every IR buffer in the program, and the FFT length. */
constexpr int bufferLength = 16384;
/** The one sample rate inside the program; sources at other rates are resampled. */
constexpr double sampleRate = 48000.0;
/** The real spectrum of a buffer: bins below the Nyquist bin. */
constexpr int spectrumBins = bufferLength / 2;

/** Samples kept from a source: a WAV file's first samples, an .ir file's
    samples, a raw dump's samples. Fades and normalisation stop here too. */
constexpr int keptSamples = 8192;
/** A raw-IR dump from the unit holds this many float samples. */
constexpr int rawDumpSamples = keptSamples;
/** The sample area of an .ir file: its kept samples as 32-bit floats. */
constexpr int irFileSampleBytes = keptSamples * 4;

/** The unit's IR block. */
constexpr int blockWords = 2048;
constexpr int blockBytes = blockWords * 4;
/** Name and flag come first, then the samples. */
constexpr int blockHeaderWords = 8;
constexpr int blockSamples = blockWords - blockHeaderWords;

static_assert (spectrumBins * 2 == bufferLength);
static_assert (keptSamples * 2 == bufferLength, "two kept IRs convolved must fit a buffer");
static_assert (blockBytes == 8192, "the unit's block is 8192 bytes");
static_assert (blockSamples == 2040, "the unit's block holds 2040 samples");
static_assert (blockSamples < keptSamples && blockWords <= keptSamples);
} // namespace IRGeometry
