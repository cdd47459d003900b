/*
 * Both plot mappings scan for a peak, fill the output with a constant when it is zero, and
 * otherwise scale linearly, returning false on NaN; the export copy pads a row with zeros.
 */
#include "ir/core/PlotMapping.h"

#include <algorithm>
#include <cmath>

bool plotWaveform (int count, const double* values, float bottom, float* out, float top)
{
    if (values == nullptr || out == nullptr || count < 1)
        return true;

    float hi = 0.0f, lo = 0.0f;

    for (int j = 0; j < count; ++j)
    {
        // A NaN fails both comparisons, leaving hi and lo unchanged.
        hi = std::max (hi, (float) values[j]);
        lo = std::min (lo, (float) values[j]);
    }

    // Going on would make m zero and divide by it.
    if (hi == 0.0f && lo == 0.0f)
    {
        std::fill (out, out + count, 0.0f);
        return true;
    }

    // 10 % head-room above the largest magnitude.
    const float m = std::max (std::abs (lo), std::abs (hi)) * 1.1f;
    bool finite = true;

    for (int j = 0; j < count; ++j)
    {
        // With a peak of 1 and a range of 0..100, m is 1.1: 0 maps to 50, 1 to about 95.5.
        out[j] = ((float) values[j] + m) * (top - bottom) / (2.0f * m) + bottom;
        finite = finite && ! std::isnan (out[j]);
    }

    return finite;
}

bool plotSpectrum (const double* values, float* out, float bottom, float top)
{
    if (values == nullptr || out == nullptr)
        return true;

    // The window spans 40 dB, its top 6 dB above the peak.
    constexpr float windowDb = 40.0f;
    constexpr float peakBelowBottomDb = 34.0f;

    // Starting at 0, a spectrum wholly below 0 dB also takes the constant fill.
    float peak = 0.0f;

    for (int i = 0; i < spectrumPlotPoints; ++i)
        peak = std::max (peak, (float) values[i]);

    if (peak == 0.0f)
    {
        std::fill (out, out + spectrumPlotPoints, -1.0f);
        return true;
    }

    bool finite = true;

    for (int i = 0; i < spectrumPlotPoints; ++i)
    {
        // With peak 20 and a range of 0..200, 20 maps to 170 and -14 to 0.
        out[i] = ((float) values[i] - (peak - peakBelowBottomDb)) * (top - bottom) / windowDb + bottom;
        finite = finite && ! std::isnan (out[i]);
    }

    return finite;
}

void copyIRSamplesWithMarker (const double* source, double* destination, bool withMarker)
{
    if (source == nullptr || destination == nullptr)
        return;

    std::copy (source, source + exportSampleCount, destination);
    std::fill (destination + exportSampleCount, destination + exportFrameLength, 0.0);

    // The marker replaces padding, not a sample.
    if (withMarker)
        destination[exportFrameLength - 1] = lumaspanExportMarker;
}
