// The byte the byte-format tests fill a record with around the field they
// write, so that a write outside the field shows.
#pragma once

#include <cstdint>

namespace base {

inline constexpr std::uint8_t Fill = 0xEE;

}  // namespace base
