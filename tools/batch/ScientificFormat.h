#pragma once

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
