#pragma once

#include <type_traits>

/** The plain number of a typed value, for the places where it enters a file,
    a preference or the wire. */
template <typename Enum>
constexpr auto toNumber (Enum value) noexcept
{
    static_assert (std::is_enum_v<Enum>);
    return static_cast<std::underlying_type_t<Enum>> (value);
}
