#pragma once

#include "base/IRGeometry.h"

// Mappings of an IR and its spectrum onto plot coordinates, and the framing of
// samples for raw-data export. Stateless.

// Number of points of the spectrum plot.
static constexpr int spectrumPlotPoints = 400;

// out[j] = values[j] mapped so that +-1.1 times the largest magnitude spans
// bottom..top. All-zero values give all-zero output. False when an output is
// not a number. Computed in single precision.
bool plotWaveform (int count, const double* values, float bottom, float* out, float top);

// 400 dB values mapped into a 40 dB window whose top lies 6 dB above the
// largest value (that value taken as at least 0 dB); not clamped. A peak of
// exactly 0 dB gives -1 everywhere. False when an output is not a number.
bool plotSpectrum (const double* values, float* out, float bottom, float top);

// The device block's sample count and the framed length of one export row.
static constexpr int exportSampleCount = IRGeometry::blockSamples;
static constexpr int exportFrameLength = IRGeometry::blockWords;
// Marks a row that holds the Lumaspan form.
static constexpr double lumaspanExportMarker = -123.456;

// destination[0..2047] = source[0..2039], then zeros; with withMarker the last
// value becomes the Lumaspan marker.
void copyIRSamplesWithMarker (const double* source, double* destination, bool withMarker);
