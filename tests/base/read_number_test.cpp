// Reading the leading decimal number of a text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "base/amounts.h"
#include "base/numbers.h"

namespace base {
namespace {

struct ReadCase {
  std::string text;
  double expected;
};

// The quotes make leading and trailing blanks visible in a failure message.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheLeadingNumber) {
  // The comparison is exact on purpose: EXPECT_DOUBLE_EQ would accept a neighbouring double, and
  // these texts must read to the expected one.
  EXPECT_EQ(readNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Plain, ReadNumberTest,
                         testing::Values(ReadCase{"12", 12}, ReadCase{"00012", 12},
                                         ReadCase{"+4", 4}, ReadCase{"-7", -7},
                                         ReadCase{"2.5", 2.5}, ReadCase{".5", 0.5},
                                         ReadCase{"-.25", -0.25}, ReadCase{"5.", 5},
                                         ReadCase{"0.1", 0.1}, ReadCase{"1234.56", 1234.56},
                                         ReadCase{"123456789012", 123456789012.0}));

// Blanks are invisible anywhere, even between digits, sign and exponent.
INSTANTIATE_TEST_SUITE_P(Blanks, ReadNumberTest,
                         testing::Values(ReadCase{"  1 2.5x", 12.5}, ReadCase{"1 2", 12},
                                         ReadCase{"- 5", -5}, ReadCase{"\t7\n", 7},
                                         ReadCase{"3 . 2 5", 3.25}, ReadCase{"1 E 2", 100},
                                         ReadCase{"1e - 2", 0.01}, ReadCase{"   ", 0}));

// D works like E, in either case. An exponent letter without digits after it, even with a sign, is
// dropped and the number before it stands, so "1e+" reads as 1.
INSTANTIATE_TEST_SUITE_P(Exponents, ReadNumberTest,
                         testing::Values(ReadCase{"-3e2", -300}, ReadCase{"2E3", 2000},
                                         ReadCase{"2D3", 2000}, ReadCase{"2d-1", 0.2},
                                         ReadCase{"1.5e+1", 15}, ReadCase{".5E1", 5},
                                         ReadCase{"1e", 1}, ReadCase{"1e+", 1}, ReadCase{"1ex", 1},
                                         ReadCase{"7e0005", 700000}));

// Reading stops at the first character that cannot continue the number.
INSTANTIATE_TEST_SUITE_P(Stops, ReadNumberTest,
                         testing::Values(ReadCase{"", 0}, ReadCase{"abc", 0}, ReadCase{"x12", 0},
                                         ReadCase{"12abc34", 12}, ReadCase{"1.5.6", 1.5},
                                         ReadCase{"5-3", 5}, ReadCase{"1,234", 1},
                                         ReadCase{"--5", 0}, ReadCase{"+-5", 0}, ReadCase{".", 0},
                                         ReadCase{"-", 0}, ReadCase{"e5", 0}, ReadCase{"&H10", 0},
                                         ReadCase{"$12", 0},
                                         ReadCase{std::string("1\0"
                                                              "2",
                                                              3),
                                                  1}));

constexpr double Max = std::numeric_limits<double>::max();

// Too large reads as the largest double, not infinity, and too small as zero. The limit applies to
// the whole value: "1000e306" is 1E+309 and clamps although 306 alone would fit, while a zero
// mantissa stays 0 under a huge exponent.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ReadNumberTest,
                         testing::Values(ReadCase{"1e400", Max}, ReadCase{"-1e400", -Max},
                                         ReadCase{"1e99999999999999999999", Max},
                                         ReadCase{"1e-400", 0}, ReadCase{"-1e-400", 0},
                                         ReadCase{"0e99999999999", 0}, ReadCase{"0.0001e-330", 0},
                                         ReadCase{"1000e306", Max}));

TEST(ReadNumberTest, MinusZeroReadsAsZero) {
  // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is tested directly.
  EXPECT_FALSE(std::signbit(readNumber("-0")));
  EXPECT_FALSE(std::signbit(readNumber("-")));
}

TEST(ReadNumberTest, ManyDigitsStillRoundCorrectly) {
  EXPECT_EQ(readNumber("0.1000000000000000000000000001"), 0.1);
  // Leading zeros must not use up the digits a reader keeps, or the 3 would be lost.
  EXPECT_EQ(readNumber(std::string(400, '0') + "3"), 3);
  // The digits alone mean 1E-401, below the smallest double, and the exponent alone is beyond the
  // largest. Only their combination gives 1, so neither part may be clamped before the two are
  // joined.
  EXPECT_EQ(readNumber("." + std::string(400, '0') + "1e401"), 1);
}

// Values as people type them (up to 15 digits, any point) read to the double
// nearest their digits, the same one strtod finds; 15 and 16 digits on both
// sides of the short way's limit.
TEST(ReadNumberTest, DecimalsReadToTheNearestDouble) {
  std::mt19937_64 random(2024);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t count = 1 + random() % 16;
    std::string digits;
    for (std::size_t d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
    // The point may fall before the first digit or after the last, so texts like ".12" and "12."
    // occur too: digits "1234" with point 2 make "12.34".
    const std::size_t point = random() % (count + 1);
    const std::string text =
        (random() % 4 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    // For a text such as "-0.0" strtod keeps the minus and readNumber does not; the two zeros
    // compare equal, so this still passes.
    ASSERT_EQ(readNumber(text), std::strtod(text.c_str(), nullptr)) << text;
    // As a value field holds it, blank-padded, and read as an amount.
    ASSERT_EQ(readAmount(text + "   "), readNumber(text)) << text;
  }
  EXPECT_EQ(readNumber("999999999999999"), 999999999999999.0);
  // The value lies halfway between the doubles 2^53 and 2^53 + 2, and the tie goes to the even
  // one, 2^53.
  EXPECT_EQ(readNumber("9007199254740993"), 9007199254740992.0);  // 2^53 + 1, 16 digits
  EXPECT_EQ(readNumber("0.000000000000001"), 1e-15);
  EXPECT_EQ(readNumber("12.50   "), 12.5);
}

// Whole texts that are one number, and texts with more (or less) than one.
TEST(IsNumberTextTest, TellsWholeNumbersFromTextsThatOnlyStartWithOne) {
  // Blanks around or inside the number do not count against it, and neither does an exponent
  // letter left without digits, as in "1e".
  for (const char* text : {"12.50", " 1 2 ", "-3e2", ".5", "5.", "0", "  7\t", "1e", "+4"})
    EXPECT_TRUE(isNumberText(text)) << '"' << text << '"';
  // readNumber still gives 12 for "12,50" and "12 EUR", and 0 for "N/A"; its result alone cannot
  // show that a text was not a whole number.
  for (const char* text : {"", "   ", "12,50", "N/A", "12 EUR", "$5", "-", ".", "1.5.6", "--5"})
    EXPECT_FALSE(isNumberText(text)) << '"' << text << '"';
  // The length of 2 keeps the zero byte in the text; without it the string would be just "1" and
  // count as a number.
  EXPECT_FALSE(isNumberText(std::string("1\0", 2))) << "a zero byte after the digits";
}

}  // namespace
}  // namespace base
