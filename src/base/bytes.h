// Byte encodings of every stored file: little-endian integers, MBF numbers,
// fixed-width text.
//
// Pure functions over a record buffer and an offset; little-endian by shifts,
// never a struct laid over a buffer. An offset or width that does not fit the
// buffer throws std::out_of_range (a programming error, never a data error:
// records are always read whole, beyond the end of a file as zero bytes). The
// raw-pointer forms serve block codecs that work in place (the index files)
// and check nothing.
//
// Microsoft Binary Format (MBF):
//   single, 4 bytes: bytes 0-2 mantissa little-endian, sign in the top bit of
//     byte 2, leading 1 implied; byte 3 exponent, bias 129; exponent 0 = 0.
//     1 = 00 00 00 81, 2 = 00 00 00 82, 22 = 00 00 30 85.
//   double, 8 bytes: bytes 0-6 mantissa, sign in the top bit of byte 6;
//     byte 7 exponent, bias 129. 1 = 00 00 00 00 00 00 00 81.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Unsigned little-endian integers at a raw pointer.
inline std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
inline std::uint16_t getU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// 16-bit two's complement, little-endian.
std::int16_t getWord(ByteView b, std::size_t offset);
void putWord(MutableBytes b, std::size_t offset, std::int16_t value);

// Fixed-width text: the bytes as stored (code page 437), no trimming.
std::string getText(ByteView b, std::size_t offset, std::size_t width);
// Writes `text` left-aligned, filled with blanks to `width`, cut at `width`.
void putText(MutableBytes b, std::size_t offset, std::size_t width, std::string_view text);
// The length of stored text without its trailing blanks and zero bytes (a
// field never written holds zero bytes): the text a reader of it sees.
std::size_t storedTextLength(std::string_view text);

// MBF numbers. Every float (for singles) and every double (for doubles)
// within the MBF range is stored exactly and reads back unchanged. Values too
// large for MBF, infinities included, are stored as the largest MBF value of
// their sign; magnitudes below 2^-128 become 0, and so does NaN. Reading a
// double rounds its 56-bit mantissa to nearest; an exponent byte of 0 reads as
// 0 whatever the other bytes hold.
float getMbfSingle(ByteView b, std::size_t offset);
void putMbfSingle(MutableBytes b, std::size_t offset, float value);
double getMbfDouble(ByteView b, std::size_t offset);
void putMbfDouble(MutableBytes b, std::size_t offset, double value);

}  // namespace base
