// Numbers as PRINT writes them and the fixed-width formats of screens and
// reports.
#include <gtest/gtest.h>

#include <limits>

#include "base/numbers.h"

namespace base {
namespace {

struct PrintCase {
  double value;
  std::string printed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PrintCase;
// without it a failing case is shown as raw bytes.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.value; }

class FormatNumberTest : public testing::TestWithParam<PrintCase> {};

// A blank takes the place of the minus for values that are not negative, and no zero is written
// before the point: 0.5 gives " .5 " and -0.25 gives "-.25 ".
TEST_P(FormatNumberTest, WritesSignPositionDigitsAndOneBlank) {
  EXPECT_EQ(formatNumber(GetParam().value), GetParam().printed);
}

// 9999999 is the largest whole number still written out, with seven digits. Minus zero must lose
// its sign.
INSTANTIATE_TEST_SUITE_P(Whole, FormatNumberTest,
                         testing::Values(PrintCase{70, " 70 "}, PrintCase{0, " 0 "},
                                         PrintCase{-0.0, " 0 "}, PrintCase{15, " 15 "},
                                         PrintCase{-3, "-3 "}, PrintCase{100, " 100 "},
                                         PrintCase{1234, " 1234 "}, PrintCase{9999999, " 9999999 "},
                                         PrintCase{-9999999, "-9999999 "}));

// Seven significant digits are kept, so 3.14159265 ends in 3 after rounding and the binary error
// of 0.1 + 0.2 disappears. 0.00999999999 lies below 0.01 but rounds up to it, and so stays in
// positional form.
INSTANTIATE_TEST_SUITE_P(
    Fractions, FormatNumberTest,
    testing::Values(PrintCase{2.5, " 2.5 "}, PrintCase{0.5, " .5 "}, PrintCase{-0.25, "-.25 "},
                    PrintCase{0.1, " .1 "}, PrintCase{0.1 + 0.2, " .3 "},
                    PrintCase{1234.5, " 1234.5 "}, PrintCase{3.14159265, " 3.141593 "},
                    PrintCase{1234567.8, " 1234568 "}, PrintCase{0.01, " .01 "},
                    PrintCase{0.0123456, " .0123456 "}, PrintCase{0.00999999999, " .01 "}));

// More than 7 digits before the point, or below 0.01, switch to E notation;
// the switch follows the rounded digits.
INSTANTIATE_TEST_SUITE_P(
    Exponential, FormatNumberTest,
    testing::Values(PrintCase{1e7, " 1E+07 "}, PrintCase{123456789, " 1.234568E+08 "},
                    PrintCase{-123456789, "-1.234568E+08 "}, PrintCase{9999999.7, " 1E+07 "},
                    PrintCase{16777217, " 1.677722E+07 "}, PrintCase{1e20, " 1E+20 "},
                    PrintCase{1e38, " 1E+38 "}, PrintCase{0.001, " 1E-03 "},
                    PrintCase{0.0015, " 1.5E-03 "}, PrintCase{-0.0099, "-9.9E-03 "},
                    PrintCase{1.5e-20, " 1.5E-20 "}));

// Single precision has no room for these; they print as its limits.
INSTANTIATE_TEST_SUITE_P(
    Limits, FormatNumberTest,
    testing::Values(PrintCase{1e300, " 3.402823E+38 "}, PrintCase{-1e300, "-3.402823E+38 "},
                    PrintCase{std::numeric_limits<double>::infinity(), " 3.402823E+38 "},
                    PrintCase{1e-50, " 0 "},
                    PrintCase{std::numeric_limits<double>::quiet_NaN(), " 0 "}));

struct UsingCase {
  double value;
  // Counts the columns for sign, commas, point and decimals together. It is a minimum: a longer
  // result is not cut but runs over, with "%" in front.
  int width;
  int decimals;
  bool commas;
  std::string formatted;
};

// The stream shows six significant digits by default, so 999999.995 and 1000000 both appear as
// 1e+06 in a failure message; the expected text tells such cases apart.
void PrintTo(const UsingCase& c, std::ostream* os) {
  *os << c.value << " in " << c.width << " with " << c.decimals << " decimals"
      << (c.commas ? ", commas" : "");
}

class FormatUsingTest : public testing::TestWithParam<UsingCase> {};

TEST_P(FormatUsingTest, RightAlignsTheRoundedNumber) {
  const UsingCase& c = GetParam();
  // Sign, commas and width follow from the rounded digits, not from the value passed in. 999.995
  // with two decimals becomes 1000.00, which gains a digit and a comma and fills 8 columns
  // exactly; -0.004 becomes 0.00 and drops its minus. 2.675 is held as a double slightly below
  // that, yet must give 2.68.
  EXPECT_EQ(formatUsing(c.value, c.width, c.decimals, c.commas), c.formatted);
}

// 999 and 1000 stand on either side of the first comma, and -100,000.00 fills its 11 columns with
// no blank left. Unlike formatNumber, this format writes the zero before the point, as in " 0.50".
INSTANTIATE_TEST_SUITE_P(
    Layout, FormatUsingTest,
    testing::Values(
        UsingCase{1234, 10, 0, true, "     1,234"}, UsingCase{12, 9, 0, false, "       12"},
        UsingCase{0, 11, 2, true, "       0.00"}, UsingCase{0, 9, 0, false, "        0"},
        UsingCase{999, 10, 0, true, "       999"}, UsingCase{1000, 10, 0, true, "     1,000"},
        UsingCase{1234567, 10, 0, true, " 1,234,567"}, UsingCase{1234567, 9, 0, false, "  1234567"},
        UsingCase{0.5, 5, 2, false, " 0.50"}, UsingCase{999999.99, 11, 2, true, " 999,999.99"},
        UsingCase{-1234.5, 11, 2, true, "  -1,234.50"}, UsingCase{-7, 3, 0, false, " -7"},
        UsingCase{-100000, 11, 2, true, "-100,000.00"}));

// Half away from zero, on the decimal digits the user typed rather than the
// nearest binary value.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatUsingTest,
    testing::Values(
        UsingCase{0.125, 6, 2, false, "  0.13"}, UsingCase{-0.125, 6, 2, false, " -0.13"},
        UsingCase{2.675, 6, 2, false, "  2.68"}, UsingCase{1.005, 6, 2, false, "  1.01"},
        UsingCase{0.1 + 0.2, 6, 2, false, "  0.30"}, UsingCase{2.5, 4, 0, false, "   3"},
        UsingCase{-2.5, 4, 0, false, "  -3"}, UsingCase{2.4999, 4, 0, false, "   2"},
        UsingCase{0.004, 6, 2, false, "  0.00"}, UsingCase{-0.004, 6, 2, false, "  0.00"},
        UsingCase{0.005, 6, 2, false, "  0.01"}, UsingCase{999.995, 8, 2, true, "1,000.00"},
        UsingCase{9999.5, 6, 0, true, "10,000"}, UsingCase{1e-30, 6, 2, false, "  0.00"}));

// A number wider than its columns is written whole behind "%".
INSTANTIATE_TEST_SUITE_P(
    Overflow, FormatUsingTest,
    testing::Values(UsingCase{1000000, 11, 2, true, "%1,000,000.00"},
                    UsingCase{999999.995, 11, 2, true, "%1,000,000.00"},
                    UsingCase{-1000000, 11, 2, true, "%-1,000,000.00"},
                    UsingCase{123, 2, 0, false, "%123"}, UsingCase{-123, 3, 0, false, "%-123"},
                    UsingCase{123456789, 9, 0, false, "123456789"},
                    UsingCase{1234567890, 9, 0, false, "%1234567890"},
                    UsingCase{5, 0, 0, false, "%5"},
                    UsingCase{1e20, 11, 2, true, "%100,000,000,000,000,000,000.00"}));

TEST(FormatUsingTest, NegativeDecimalsCountAsNone) {
  // A count of -1 rounds to whole numbers, as 0 does, and not to tens; no point is written either.
  EXPECT_EQ(formatUsing(2.5, 4, -1, false), "   3");
}

TEST(FormatUsingTest, NonFiniteValues) {
  EXPECT_EQ(formatUsing(std::numeric_limits<double>::quiet_NaN(), 6, 2, false), "  0.00");
  // Infinity is written as the largest double, about 1.797E+308. That has 309 digits, which split
  // into 103 full groups of three, so the first group is 179. The digits in the middle are left
  // unchecked.
  const std::string huge = formatUsing(std::numeric_limits<double>::infinity(), 11, 2, true);
  EXPECT_EQ(huge.substr(0, 5), "%179,");
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

TEST(FormatEntryNumberTest, TenColumnsWithCommas) {
  EXPECT_EQ(formatEntryNumber(1), "         1");
  EXPECT_EQ(formatEntryNumber(1234), "     1,234");
  // 16,777,216 takes all ten columns; one more digit makes eleven and brings the "%".
  EXPECT_EQ(formatEntryNumber(16777216), "16,777,216");
  EXPECT_EQ(formatEntryNumber(123456789), "%123,456,789");
}

// Whole numbers take a shorter way than formatUsing; both must agree.
TEST(FormatEntryNumberTest, WholeNumbersAgreeWithTheGeneralFormat) {
  // 99999999 is the last whole number that fits ten columns with its commas and 100000000 the
  // first that does not. The fractions and negative numbers are included because a short way for
  // whole numbers must not get them wrong: 2.5 has to round to 3 and 0.4 to 0.
  for (double n : {0.0, 1.0, 9.0, 10.0, 999.0, 1000.0, 9999.0, 65535.0, 999999.0, 1000000.0,
                   1234567.0, 16777217.0, 99999999.0, 100000000.0, 2.5, 0.4, -1.0, -1234.0})
    EXPECT_EQ(formatEntryNumber(n), formatUsing(n, 10, 0, true)) << n;
}

// The last amount needs 12 columns, 1,234,567.89, and so overflows, while 999,999.99 needs 10 and
// keeps one blank.
TEST(FormatAmountTest, ElevenColumnsTwoDecimalsCommas) {
  EXPECT_EQ(formatAmount(0), "       0.00");
  EXPECT_EQ(formatAmount(12.5), "      12.50");
  EXPECT_EQ(formatAmount(1234.567), "   1,234.57");
  EXPECT_EQ(formatAmount(999999.99), " 999,999.99");
  EXPECT_EQ(formatAmount(1234567.891), "%1,234,567.89");
}

}  // namespace
}  // namespace base
