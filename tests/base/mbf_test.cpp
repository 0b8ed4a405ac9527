// MBF single and double numbers: known encodings, clamping, rounding on
// decode, and exact round trips over the whole MBF range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "base/bytes.h"
#include "fill_byte.h"

namespace base {
namespace {

constexpr float FloatInf = std::numeric_limits<float>::infinity();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Largest MBF single: all mantissa bits set, exponent byte 255.
constexpr float MbfSingleMax = 0x1.fffffep+126f;

// Starting from filler rather than zeros shows a byte the encoder leaves unwritten, which matters
// most for values whose bytes are mainly zero.
Bytes encodeSingle(float v) {
  Bytes b(4, Fill);
  putMbfSingle(b, 0, v);
  return b;
}

Bytes encodeDouble(double v) {
  Bytes b(8, Fill);
  putMbfDouble(b, 0, v);
  return b;
}

struct SingleCase {
  float value;
  // Lowest mantissa byte first and the exponent byte last; the sign is the top bit of the byte
  // before the exponent, where the leading 1 of the mantissa is left out.
  Bytes mbf;
};

class MbfSingleTest : public testing::TestWithParam<SingleCase> {};

TEST_P(MbfSingleTest, EncodesAndDecodes) {
  const SingleCase& c = GetParam();
  EXPECT_EQ(encodeSingle(c.value), c.mbf) << c.value;
  // Decodes the expected bytes, not the encoder's output, so that the same mistake in both
  // directions cannot cancel out.
  EXPECT_EQ(getMbfSingle(c.mbf, 0), c.value);
}

// 22 is 1.375 * 2^4: the exponent byte is 4 + 129 = 0x85 and the fraction 0.375 * 128 = 0x30, to
// which -22 adds the sign bit for 0xB0. 2^-128 has exponent byte 1, the lowest that does not mean
// zero, though as a float it is already subnormal.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, MbfSingleTest,
    testing::Values(
        SingleCase{1.0f, {0x00, 0x00, 0x00, 0x81}}, SingleCase{2.0f, {0x00, 0x00, 0x00, 0x82}},
        SingleCase{22.0f, {0x00, 0x00, 0x30, 0x85}}, SingleCase{-1.0f, {0x00, 0x00, 0x80, 0x81}},
        SingleCase{-22.0f, {0x00, 0x00, 0xB0, 0x85}}, SingleCase{0.5f, {0x00, 0x00, 0x00, 0x80}},
        SingleCase{0.75f, {0x00, 0x00, 0x40, 0x80}}, SingleCase{0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},
        SingleCase{100.0f, {0x00, 0x00, 0x48, 0x87}}, SingleCase{1234.0f, {0x00, 0x40, 0x1A, 0x8B}},
        SingleCase{16777215.0f, {0xFF, 0xFF, 0x7F, 0x98}},
        SingleCase{0.0f, {0x00, 0x00, 0x00, 0x00}},
        SingleCase{std::ldexp(1.0f, -128), {0x00, 0x00, 0x00, 0x01}},
        SingleCase{MbfSingleMax, {0xFF, 0xFF, 0x7F, 0xFF}},
        SingleCase{-MbfSingleMax, {0xFF, 0xFF, 0xFF, 0xFF}}));

struct DoubleCase {
  double value;
  Bytes mbf;
};

class MbfDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(MbfDoubleTest, EncodesAndDecodes) {
  const DoubleCase& c = GetParam();
  EXPECT_EQ(encodeDouble(c.value), c.mbf) << c.value;
  EXPECT_EQ(getMbfDouble(c.mbf, 0), c.value);
}

// The exponent byte is the same as in a single; only the mantissa is longer. A double's 52
// fraction bits move up by three, which is why 0.1, whose fraction ends in 0x9A, ends in 0xD0
// here.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, MbfDoubleTest,
    testing::Values(DoubleCase{1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
                    DoubleCase{22.0, {0, 0, 0, 0, 0, 0, 0x30, 0x85}},
                    DoubleCase{2.5, {0, 0, 0, 0, 0, 0, 0x20, 0x82}},
                    DoubleCase{-2.5, {0, 0, 0, 0, 0, 0, 0xA0, 0x82}},
                    DoubleCase{0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
                    DoubleCase{1.0 / 3.0, {0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}},
                    DoubleCase{0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
                    DoubleCase{std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0x00, 0x01}}));

TEST(MbfDecodeTest, ExponentZeroIsZeroWhateverTheMantissa) {
  const Bytes single{0xFF, 0xFF, 0xFF, 0x00};
  const Bytes dbl{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(getMbfSingle(single, 0), 0.0f);
  // -0.0 compares equal to 0.0, so the check above would miss a sign taken from the set top bit of
  // byte 2.
  EXPECT_FALSE(std::signbit(getMbfSingle(single, 0)));
  EXPECT_EQ(getMbfDouble(dbl, 0), 0.0);
  EXPECT_FALSE(std::signbit(getMbfDouble(dbl, 0)));
}

TEST(MbfDecodeTest, DoubleMantissaRoundsToNearestEven) {
  // MBF doubles carry 56 significant bits, IEEE doubles 53: the last three
  // bits of byte 0 are rounded away.
  struct Case {
    std::uint8_t low;
    double expected;
  };
  const double ulp = std::ldexp(1.0, -52);
  // Eight counts of the low byte make one step of a double. 0x04 is exactly half a step and goes
  // to the even neighbour, 1.0; 0x05 is past half and goes up; 0x0C is one and a half steps and
  // goes to the even neighbour above, two steps up.
  for (const Case& c : {Case{0x01, 1.0}, Case{0x04, 1.0}, Case{0x05, 1.0 + ulp},
                        Case{0x07, 1.0 + ulp}, Case{0x0C, 1.0 + 2 * ulp}}) {
    const Bytes b{c.low, 0, 0, 0, 0, 0, 0x00, 0x81};
    EXPECT_EQ(getMbfDouble(b, 0), c.expected) << "low byte " << int{c.low};
  }
}

struct ClampCase {
  const char* name;
  double value;
  Bytes single;  // as putMbfSingle stores float(value)
  Bytes dbl;
};

class MbfClampTest : public testing::TestWithParam<ClampCase> {};

TEST_P(MbfClampTest, OutOfRangeAndNaNStoreLimitsOrZero) {
  const ClampCase& c = GetParam();
  // The cast needs a value within float range or an infinity, since converting a larger finite
  // double is undefined. A case such as 1e300 therefore belongs in the test for doubles below, not
  // in this table.
  EXPECT_EQ(encodeSingle(static_cast<float>(c.value)), c.single);
  EXPECT_EQ(encodeDouble(c.value), c.dbl);
}

const Bytes Zero4(4, 0);
const Bytes Zero8(8, 0);
// 0x7F before the exponent byte leaves the sign bit clear and 0xFF sets it; all other bits are the
// same in both limits.
const Bytes MaxSingle{0xFF, 0xFF, 0x7F, 0xFF};
const Bytes MinSingle{0xFF, 0xFF, 0xFF, 0xFF};
const Bytes MaxDouble{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
const Bytes MinDouble{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// 2^127 would need exponent byte 127 + 129 = 256, one more than a byte holds, so it clamps. 2^-129
// would need 0, which already means zero. There is no negative zero: small negative values and
// -0.0 store as all zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Limits, MbfClampTest,
    testing::Values(ClampCase{"TwoTo127", std::ldexp(1.0, 127), MaxSingle, MaxDouble},
                    ClampCase{"MinusTwoTo127", -std::ldexp(1.0, 127), MinSingle, MinDouble},
                    ClampCase{"FloatMax", std::numeric_limits<float>::max(), MaxSingle, MaxDouble},
                    ClampCase{"Infinity", Inf, MaxSingle, MaxDouble},
                    ClampCase{"MinusInfinity", -Inf, MinSingle, MinDouble},
                    ClampCase{"BelowSmallest", std::ldexp(1.0, -129), Zero4, Zero8},
                    ClampCase{"MinusBelowSmallest", -std::ldexp(1.5, -130), Zero4, Zero8},
                    ClampCase{"FloatDenormMin", std::numeric_limits<float>::denorm_min(), Zero4,
                              Zero8},
                    ClampCase{"NaN", std::numeric_limits<double>::quiet_NaN(), Zero4, Zero8},
                    ClampCase{"MinusZero", -0.0, Zero4, Zero8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MbfClampTest, DoubleBeyondFloatRangeClampsToo) {
  EXPECT_EQ(encodeDouble(1e300), MaxDouble);
  EXPECT_EQ(encodeDouble(-std::numeric_limits<double>::max()), MinDouble);
  EXPECT_EQ(encodeDouble(1e-300), Zero8);
}

TEST(MbfClampTest, LargestDoubleDecodesToAValueThatStoresBackTheSame) {
  // 56 set bits round up to 2^127 in a double, which clamps on the way back.
  EXPECT_EQ(getMbfDouble(MaxDouble, 0), std::ldexp(1.0, 127));
  EXPECT_EQ(encodeDouble(getMbfDouble(MaxDouble, 0)), MaxDouble);
  // A single has 24 significant bits, as a float does, so its largest value decodes without
  // rounding.
  EXPECT_EQ(getMbfSingle(MaxSingle, 0), MbfSingleMax);
}

// Every float: the MBF exponent is the IEEE one plus 2 and the 23 stored
// mantissa bits are the same; MBF also holds the smallest IEEE subnormals'
// range down to 2^-128 exactly.
void checkSingle(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  const auto ieeeExp = static_cast<int>((bits >> 23) & 0xFF);
  const float magnitude = std::fabs(f);
  const Bytes b = encodeSingle(f);
  // Takes in both zeros and the smaller subnormals, which have no MBF exponent left.
  if (magnitude < std::ldexp(1.0f, -128)) {
    ASSERT_EQ(b, Zero4) << f;
    return;
  }
  // These floats have IEEE exponent 254, and 254 + 2 does not fit the exponent byte.
  if (magnitude > MbfSingleMax) {
    ASSERT_EQ(b, f < 0 ? MinSingle : MaxSingle) << f;
    return;
  }
  // Subnormals from 2^-128 up have no hidden leading 1, so their bits do not carry over unshifted;
  // for them only the round trip below is checked.
  if (ieeeExp != 0) {
    // 1.0f is 0x3F800000 with IEEE exponent 127, which gives 129 = 0x81. In the third byte the
    // mask 0x7F removes the lowest exponent bit, and the sign moves from bit 31 into its place.
    const Bytes expected{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                         static_cast<std::uint8_t>(((bits >> 16) & 0x7F) | (bits >> 24 & 0x80)),
                         static_cast<std::uint8_t>(ieeeExp + 2)};
    ASSERT_EQ(b, expected) << f;
  }
  // Comparing bits rather than values also catches a lost sign.
  ASSERT_EQ(std::bit_cast<std::uint32_t>(getMbfSingle(b, 0)), bits) << f;
}

TEST(MbfRoundTripTest, FloatsAcrossEveryExponent) {
  constexpr std::uint32_t Stride = 7919;  // a prime, so mantissa bit patterns vary
  for (std::uint32_t sign : {0u, 1u}) {
    // Exponent 255 is left out, as it holds the infinities and NaNs.
    for (std::uint32_t exp = 0; exp < 255; ++exp) {
      const auto check = [&](std::uint32_t mantissa) {
        checkSingle(std::bit_cast<float>(sign << 31 | exp << 23 | mantissa));
      };
      // Each exponent gets 1060 mantissas from the stride, and the next loop adds the edges it
      // would step over.
      for (std::uint32_t m = 0; m < (1u << 23); m += Stride) check(m);
      for (std::uint32_t m : {1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu}) check(m);
      // A failed ASSERT leaves only checkSingle, not this test; without this line one mistake
      // would be reported for thousands of floats.
      if (HasFatalFailure()) return;
    }
  }
}

TEST(MbfRoundTripTest, DoublesAcrossTheMbfRange) {
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 random(20240601);
  // These exponents give the bytes 1 to 255, the whole range that does not mean zero.
  std::uniform_int_distribution<int> exponent(-128, 126);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t fraction = random() >> 12;  // 52 bits
    const int e = exponent(random);
    const bool negative = (random() & 1) != 0;
    // 1 plus 52 fraction bits fills the 53 bits of a double, so the sum is exact and the expected
    // bytes can be built from fraction directly.
    const double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), e);
    const double v = negative ? -magnitude : magnitude;
    const Bytes b = encodeDouble(v);
    // MBF stores 55 mantissa bits, so the 52 move up by three and the lowest three stay zero.
    const std::uint64_t stored = fraction << 3;
    Bytes expected(8);
    for (int k = 0; k < 7; ++k) expected[k] = static_cast<std::uint8_t>(stored >> (8 * k));
    // The shifted fraction ends at bit 54, which leaves the top bit of byte 6 free for the sign.
    expected[6] = static_cast<std::uint8_t>((expected[6] & 0x7F) | (negative ? 0x80 : 0));
    expected[7] = static_cast<std::uint8_t>(e + 129);
    ASSERT_EQ(b, expected) << v;
    ASSERT_EQ(getMbfDouble(b, 0), v);
  }
}

TEST(MbfOffsetTest, WritesOnlyItsOwnBytes) {
  Bytes record(14, Fill);
  // The single fills bytes 1 to 4 and the double bytes 5 to 12, with no gap between them, so a
  // write one byte too long on either side damages the neighbour or the filler.
  putMbfSingle(record, 1, 22.0f);
  putMbfDouble(record, 5, 1.0);
  EXPECT_EQ(record, (Bytes{Fill, 0x00, 0x00, 0x30, 0x85, 0, 0, 0, 0, 0, 0, 0x00, 0x81, Fill}));
  EXPECT_EQ(getMbfSingle(record, 1), 22.0f);
  EXPECT_EQ(getMbfDouble(record, 5), 1.0);
}

TEST(MbfOffsetTest, FieldPastTheEndThrows) {
  Bytes record(8, Fill);
  EXPECT_NO_THROW(getMbfSingle(record, 4));
  // 5 + 4 passes the end of 8 by one byte, as 1 + 8 does for the double.
  EXPECT_THROW(getMbfSingle(record, 5), std::out_of_range);
  EXPECT_THROW(putMbfSingle(record, 5, 1.0f), std::out_of_range);
  EXPECT_THROW(getMbfDouble(record, 1), std::out_of_range);
  EXPECT_THROW(putMbfDouble(record, 1, 1.0), std::out_of_range);
  EXPECT_THROW(getMbfDouble(Bytes(7), 0), std::out_of_range);
  EXPECT_EQ(record, Bytes(8, Fill)) << "a failed write must not touch the record";
}

}  // namespace
}  // namespace base
