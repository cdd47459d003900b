#pragma once

#include <cstddef>

/** Writes value as "%e" with six digits after the point, whatever the locale:
    "d.dddddde±XX", correctly rounded, with at least two exponent digits and
    "-" for any negative value, negative zero too. The text is byte for byte
    what std::to_chars gives in its scientific form at precision 6, only
    faster for the values an IR holds. Writes no terminator and returns the
    end of the text, at most longestScientific characters after out.
    Stateless; any thread. */
char* formatScientific (char* out, double value);

/** "-1.234560e+308": the longest text formatScientific writes. */
inline constexpr int longestScientific = 14;

/** The lines of a list of count values: each as formatScientific writes it,
    followed by ",\n". Faster than a call per value. Returns the end, at most
    count * (longestScientific + 2) characters after out. Any thread. */
char* formatScientificLines (char* out, const double* values, size_t count);
