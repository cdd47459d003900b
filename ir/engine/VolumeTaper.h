#pragma once

#include <array>
#include <atomic>
#include <cstddef>

/** The gain stage of live monitoring: a level between 0 and 1 is turned into a
    gain through a fixed table that follows the ear (10^(0.75 x) - 1, scaled so
    that full level is unity).

    Threads: setLevel and setEnabled come from whichever thread sets the
    processor's parameters; apply runs on the audio thread. The flag and the
    gain are atomics; apply never allocates and never blocks.
*/
class VolumeTaper
{
public:
    static constexpr int tableSize = 260;
    // Levels map to the indexes 0-255; the last four entries are never selected.
    static constexpr int maxIndex = 255;

    VolumeTaper();

    /** The table entry for trunc (255 * level), with level taken within 0 to 1. */
    float gainForLevel (float level) const noexcept;
    float getTableEntry (int index) const noexcept { return table[(std::size_t) index]; }

    void setLevel (float level) noexcept { targetGain.store (gainForLevel (level)); }
    float getTargetGain() const noexcept { return targetGain.load(); }

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled); }
    bool isEnabled() const noexcept { return enabled.load(); }

    /** Audio thread. Nothing while disabled or at exactly unity gain; a gain of
        exactly 0 clears the samples, any other multiplies them. */
    void apply (float* samples, int count) const noexcept;

private:
    std::array<float, tableSize> table {};
    std::atomic<bool> enabled { true };
    std::atomic<float> targetGain { 1.0f };
};
