// Scans of text eight bytes at a time, for work that goes through
// every byte of a catalogue or a file.
//
// A word is eight bytes loaded as they lie. Each test says whether some byte
// of the word is of a kind (the usual zero-byte test on the word, exact as
// to whether there is one), so a scan moves on by whole words while none is
// and looks at single bytes only where one is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base::scan {

inline constexpr std::uint64_t Ones = 0x0101010101010101ull;
inline constexpr std::uint64_t Highs = 0x8080808080808080ull;

inline std::uint64_t word(const void* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline bool hasByte(std::uint64_t w, std::uint8_t b) {
  const std::uint64_t x = w ^ (Ones * b);
  return ((x - Ones) & ~x & Highs) != 0;
}

// Some byte is not printable ASCII (below 32, 127, or above).
inline bool hasUnprintable(std::uint64_t w) {
  return (w & Highs) != 0 || ((w - Ones * 0x20) & ~w & Highs) != 0 || hasByte(w, 0x7F);
}

inline bool printable(std::uint8_t b) { return b >= 0x20 && b < 0x7F; }

// The length of the run of printable ASCII at the start of p[0..n).
inline std::size_t printableRun(const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i + 8 <= n && !hasUnprintable(word(p + i))) i += 8;
  while (i < n && printable(static_cast<std::uint8_t>(p[i]))) ++i;
  return i;
}

}  // namespace base::scan
