#include "base/bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace base {
namespace {

// MBF keeps the exponent of the binary point in front of the leading 1
// (0.1mmm x 2^(e-128)), which is what frexp reports: x in [0.5, 1) times 2^exp.
constexpr int MbfBias = 128;
constexpr int MbfMinExp = 1 - MbfBias;    // exponent byte 1
constexpr int MbfMaxExp = 255 - MbfBias;  // exponent byte 255

[[noreturn, gnu::noinline, gnu::cold]] void outOfRange(std::size_t size, std::size_t offset,
                                                       std::size_t width) {
  throw std::out_of_range("field at " + std::to_string(offset) + " of width " +
                          std::to_string(width) + " outside a record of " + std::to_string(size) +
                          " bytes");
}

// Every field access passes here, so the test stays inline and the message
// is made out of line.
inline void requireRange(std::size_t size, std::size_t offset, std::size_t width) {
  if (offset > size || size - offset < width) outOfRange(size, offset, width);
}

// The `width`-byte MBF number at `offset`: the mantissa in the first
// width-1 bytes (sign in the top bit of the last of them), then the exponent.
// Returns the mantissa with its leading 1 restored, or 0 for the value 0.
struct MbfParts {
  std::uint64_t mantissa = 0;  // (width-1)*8 significant bits, top bit set
  int exponent = 0;            // exponent byte minus 128
  bool negative = false;
};

MbfParts readMbf(ByteView b, std::size_t offset, std::size_t width) {
  requireRange(b.size(), offset, width);
  MbfParts p;
  const std::size_t top = width - 2;  // the mantissa byte holding the sign
  if (b[offset + width - 1] == 0) return p;
  for (std::size_t i = 0; i <= top; ++i) {
    p.mantissa |= std::uint64_t{b[offset + i]} << (8 * i);
  }
  p.negative = (b[offset + top] & 0x80) != 0;
  p.mantissa |= std::uint64_t{1} << (8 * top + 7);
  p.exponent = b[offset + width - 1] - MbfBias;
  return p;
}

// Writes `value` as a `width`-byte MBF number. Every finite double whose
// significant bits fit the mantissa is stored exactly; out-of-range
// magnitudes clamp, NaN becomes 0.
void writeMbf(MutableBytes b, std::size_t offset, std::size_t width, double value) {
  requireRange(b.size(), offset, width);
  const int bits = static_cast<int>(width - 1) * 8;
  const std::size_t top = width - 2;
  std::uint64_t mantissa = 0;
  int exponentByte = 0;
  int exp = 0;
  const double fraction = std::isnan(value) ? 0.0 : std::frexp(std::fabs(value), &exp);
  if (std::isinf(value) || (fraction != 0.0 && exp > MbfMaxExp)) {
    mantissa = (std::uint64_t{1} << bits) - 1;
    exponentByte = 255;
  } else if (fraction != 0.0 && exp >= MbfMinExp) {
    mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, bits));
    exponentByte = exp + MbfBias;
  }
  for (std::size_t i = 0; i <= top; ++i) {
    b[offset + i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  }
  if (exponentByte != 0) {
    b[offset + top] &= 0x7F;
    if (std::signbit(value)) b[offset + top] |= 0x80;
  }
  b[offset + width - 1] = static_cast<std::uint8_t>(exponentByte);
}

double mbfValue(const MbfParts& p, std::size_t width) {
  if (p.mantissa == 0) return 0.0;
  const int bits = static_cast<int>(width - 1) * 8;
  // The integer-to-double conversion is the one rounding step (for doubles).
  const double magnitude = std::ldexp(static_cast<double>(p.mantissa), p.exponent - bits);
  return p.negative ? -magnitude : magnitude;
}

}  // namespace

std::int16_t getWord(ByteView b, std::size_t offset) {
  requireRange(b.size(), offset, 2);
  return static_cast<std::int16_t>(getU16(b.data() + offset));
}

void putWord(MutableBytes b, std::size_t offset, std::int16_t value) {
  requireRange(b.size(), offset, 2);
  putU16(b.data() + offset, static_cast<std::uint16_t>(value));
}

std::string getText(ByteView b, std::size_t offset, std::size_t width) {
  requireRange(b.size(), offset, width);
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(offset),
                     b.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

void putText(MutableBytes b, std::size_t offset, std::size_t width, std::string_view text) {
  requireRange(b.size(), offset, width);
  const std::size_t n = std::min(width, text.size());
  if (n > 0) std::memcpy(b.data() + offset, text.data(), n);
  std::memset(b.data() + offset + n, ' ', width - n);
}

std::size_t storedTextLength(std::string_view text) {
  // Eight bytes at a time while all are blanks or zeros (OR-ing 0x20 into
  // each gives 0x20), then byte by byte.
  constexpr std::uint64_t Blanks = 0x2020202020202020ull;
  std::size_t end = text.size();
  while (end >= 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + end - 8, sizeof w);
    if ((w | Blanks) != Blanks) break;
    end -= 8;
  }
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return end;
}

float getMbfSingle(ByteView b, std::size_t offset) {
  requireRange(b.size(), offset, 4);
  const std::uint32_t exponent = b[offset + 3];
  if (exponent >= 3) {
    // 1.m x 2^(e-129) is the IEEE single with exponent field e - 2 and the
    // same sign and 23 mantissa bits: the bits move, nothing is computed.
    const std::uint32_t high = b[offset + 2];
    return std::bit_cast<float>((high & 0x80u) << 24 | (exponent - 2) << 23 | (high & 0x7Fu) << 16 |
                                std::uint32_t{b[offset + 1]} << 8 | b[offset]);
  }
  // Zero, or below 2^-126: exact in double; the cast rounds where MBF holds
  // more bits than a float's subnormals.
  return static_cast<float>(mbfValue(readMbf(b, offset, 4), 4));
}

void putMbfSingle(MutableBytes b, std::size_t offset, float value) {
  writeMbf(b, offset, 4, value);
}

double getMbfDouble(ByteView b, std::size_t offset) { return mbfValue(readMbf(b, offset, 8), 8); }

void putMbfDouble(MutableBytes b, std::size_t offset, double value) {
  writeMbf(b, offset, 8, value);
}

}  // namespace base
