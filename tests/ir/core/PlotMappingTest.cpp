/*
 * Checks how spectra and waveforms become plot heights and how samples are framed for export. The
 * plot functions scale to the data's own peak and map into a caller-given range, with special
 * results for data that has no usable peak.
 */
#include "ir/core/PlotMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST (PlotSpectrum, PeakSitsSixDecibelsBelowTheTopOfAFortyDecibelWindow)
{
    std::vector<double> values (spectrumPlotPoints, 3.0);
    values[10] = 3.0 - 40.0; // 40 dB down: 6 dB below the window
    std::vector<float> out (spectrumPlotPoints);

    ASSERT_TRUE (plotSpectrum (values.data(), out.data(), -1.0f, 1.0f));

    // The window runs from 34 dB below the peak to 6 dB above it, so the peak lands at 0.7 in the
    // range -1 to 1. Values under the window are not clamped: out[10] is -1.3.
    EXPECT_FLOAT_EQ (out[0], -1.0f + 34.0f / 40.0f * 2.0f);
    EXPECT_FLOAT_EQ (out[10], -1.0f - 6.0f / 40.0f * 2.0f);
}

TEST (PlotSpectrum, PeakAtOrBelowZeroDecibels)
{
    std::vector<float> out (spectrumPlotPoints);

    const std::vector<double> flatZero (spectrumPlotPoints, 0.0);
    // The flat line is at -1 even for a range of 0 to 100.
    ASSERT_TRUE (plotSpectrum (flatZero.data(), out.data(), 0.0f, 100.0f));
    EXPECT_EQ (out, std::vector<float> (spectrumPlotPoints, -1.0f));

    // The peak search starts at 0 dB: a spectrum wholly below it lies on the
    // bottom line.
    std::vector<double> quiet (spectrumPlotPoints, -20.0);
    ASSERT_TRUE (plotSpectrum (quiet.data(), out.data(), -1.0f, 1.0f));
    EXPECT_EQ (out, std::vector<float> (spectrumPlotPoints, -1.0f));

    // A peak of 10 puts the window's bottom at -24 dB, so -20 dB lies 4 dB above it, at -0.8.
    quiet[5] = 10.0;
    ASSERT_TRUE (plotSpectrum (quiet.data(), out.data(), -1.0f, 1.0f));
    EXPECT_FLOAT_EQ (out[0], -1.0f + 4.0f / 40.0f * 2.0f);

    quiet[7] = std::numeric_limits<double>::quiet_NaN();
    quiet[8] = 1.0;
    EXPECT_FALSE (plotSpectrum (quiet.data(), out.data(), -1.0f, 1.0f));
}

TEST (PlotWaveform, MapsWithTenPercentHeadRoom)
{
    const std::vector<double> values { 0.0, 0.5, -1.0, 0.25 };
    std::vector<float> out (values.size());

    // The peak is taken by magnitude, here from -1.0, which maps to about -0.909.
    ASSERT_TRUE (plotWaveform ((int) values.size(), values.data(), -1.0f, out.data(), 1.0f));

    for (size_t j = 0; j < values.size(); ++j)
        EXPECT_NEAR (out[j], values[j] / 1.1, 1e-6);

    const std::vector<double> zeros (3, 0.0);
    std::vector<float> zeroOut (3, 9.0f);
    ASSERT_TRUE (plotWaveform (3, zeros.data(), 10.0f, zeroOut.data(), 20.0f));
    EXPECT_EQ (zeroOut, std::vector<float> (3, 0.0f));
}

TEST (CopyIRSamplesWithMarker, FramesTheBlockSamples)
{
    std::vector<double> source (4096, 0.75);

    for (bool marker : { false, true })
    {
        // The fill of 9.0 would show up in any checked slot left unwritten.
        std::vector<double> out (exportFrameLength, 9.0);
        copyIRSamplesWithMarker (source.data(), out.data(), marker);

        EXPECT_EQ (out[2039], 0.75);
        EXPECT_EQ (out[2040], 0.0);
        EXPECT_EQ (out[2046], 0.0);
        EXPECT_EQ (out[2047], marker ? -123.456 : 0.0);
    }
}
