#include "ir/engine/VolumeTaper.h"

#include <algorithm>
#include <cmath>

namespace
{
// 1 / 255 as the level steps of the table, in single precision.
constexpr float levelStep = 0.003921569f;
// Scales the curve so that index 255 gives unity (1.00004 in single precision).
constexpr float curveScale = 0.2163f;
constexpr float curveExponent = 0.75f;
} // namespace

VolumeTaper::VolumeTaper()
{
    for (int i = 0; i < tableSize; ++i)
    {
        const float x = (float) i * levelStep;
        table[(size_t) i] = (std::pow (10.0f, curveExponent * x) - 1.0f) * curveScale;
    }

    targetGain.store (table[maxIndex]);
}

float VolumeTaper::gainForLevel (float level) const noexcept
{
    // A NaN level reads as 0, so no index ever comes from an invalid value.
    const float clamped = level >= 0.0f ? std::min (level, 1.0f) : 0.0f;
    return table[(size_t) (int) (maxIndex * clamped)];
}

void VolumeTaper::apply (float* samples, int count) const noexcept
{
    if (! enabled.load())
        return;

    const float gain = targetGain.load();
    if (gain == 1.0f)
        return;

    if (gain == 0.0f)
    {
        std::fill (samples, samples + count, 0.0f);
        return;
    }

    for (int i = 0; i < count; ++i)
        samples[i] *= gain;
}
