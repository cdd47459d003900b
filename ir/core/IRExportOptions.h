#pragma once

// How an IR is processed before it is mixed or exported. The numbers are the
// ones session files and preferences keep.
enum class ProcessingMode
{
    none = 1,
    autoTrim = 2,
    minimumPhase = 3,
};

// The mode a stored number stands for; false, mode untouched, for a number
// that names none.
constexpr bool processingModeFromNumber (int number, ProcessingMode& mode) noexcept
{
    if (number < static_cast<int> (ProcessingMode::none) || number > static_cast<int> (ProcessingMode::minimumPhase))
        return false;

    mode = static_cast<ProcessingMode> (number);
    return true;
}

// The form of an exported device block; the number is the one the
// preferences keep.
enum class OutputFormat
{
    standard = 1,
    lumaspan = 2, // the high-resolution form, scrambled, flag 0xA0
};

// The format a stored number stands for; false, format untouched, for a
// number that names none.
constexpr bool outputFormatFromNumber (int number, OutputFormat& format) noexcept
{
    if (number < static_cast<int> (OutputFormat::standard) || number > static_cast<int> (OutputFormat::lumaspan))
        return false;

    format = static_cast<OutputFormat> (number);
    return true;
}
