// Reading an amount from a value, cost or quantity text: decimal commas,
// thousands groups, a currency lead, and exactly readNumber's number for the
// texts it reads.
#include <gtest/gtest.h>

#include <string>

#include "base/amounts.h"
#include "base/numbers.h"

namespace base {
namespace {

struct AmountCase {
  std::string text;
  double expected;
};

TEST(ReadAmount, TheFormsCollectorsWrite) {
  const AmountCase cases[] = {
      // Decimal commas: one or two digits and no further digit.
      {"12,50", 12.5},
      {"12,5", 12.5},
      {"0,55", 0.55},
      {" 3 ,5", 3.5},
      {"-2,25", -2.25},
      {"1,5e2", 150},
      // Thousands groups, with a decimal point or comma after them.
      {"1,250.00", 1250},
      {"1.250,00", 1250},
      {"1,250", 1250},
      {"12,500,000", 12500000},
      {"1.250.000", 1250000},
      {"1.250.000,5", 1250000.5},
      {"1,250.5", 1250.5},
      // A lead of currency signs, letters and blanks (code page 437: 155 ¢,
      // 156 £, 157 ¥, 158 ₧, 159 ƒ).
      {"$3", 3},
      {"\x9c"
       "2.50",
       2.5},
      {"\x9d 100", 100},
      {"US$ 4", 4},
      {"Rs. 100", 100},
      {"EUR 12,50", 12.5},
      {"\x9b"
       "50",
       50},
      {"$-3", -3},
      // Where reading stops: the first character that cannot go on.
      {"12.50 (1990)", 12.5},
      {"1,2345", 1},
      {"12,", 12},
      {"1,25,5", 1.25},
      {"1,250,00", 1250},
      {"1.250,000", 1250},
      {"1,250.00.5", 1250},
      {"3 ABOUT 4", 3},
      // No number.
      {"N/A", 0},
      {"-", 0},
      {"", 0},
      {"USD", 0},
      {"$", 0},
      {"-$3", 0},
      {",50", 0},
      {std::string(8, '\0'), 0},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE('"' + c.text + '"');
    EXPECT_EQ(readAmount(c.text), c.expected);
  }
}

// Every text whose number is in the plain form gives readNumber's number to
// the last bit, so totals of such texts stay as they were.
TEST(ReadAmount, PlainNumbersReadAsTheNumberReaderReadsThem) {
  for (const char* text : {"12.50",    " 12.50",
                           "250",      "10.00",
                           "0.1",      ".5",
                           "-.25",     "5.",
                           "1 2.5x",   "3 . 2 5",
                           "  -7",     "+4",
                           "1e",       "2D3",
                           "1.5e+1",   "-3e2",
                           "1e400",    "-1e400",
                           "1e-400",   "12abc34",
                           "1.5.6",    "1.250",
                           "1.2505",   "0.01",
                           "99999.99", "12.345678901234567",
                           "1234.56 ", "\t7\n",
                           "12 EUR",   "5-3",
                           "0",        "-0",
                           "00012"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readAmount(text), readNumber(text));
  }
}

TEST(ReadAmount, WhereTheAmountStandsAndWhetherItIsTheWholeText) {
  struct WholeCase {
    std::string text;
    bool whole;
    std::size_t start, end;  // of the number
  };
  const WholeCase cases[] = {
      {"12,50", true, 0, 5},         {"US$ 4", true, 4, 5},   {" 1,250.00 ", true, 1, 9},
      {"12.50 (1990)", false, 0, 5}, {"1,2345", false, 0, 1}, {"N/A", false, 1, 1},
      {"USD", false, 3, 3},          {"", false, 0, 0},       {"   ", false, 3, 3},
      {"12 EUR", false, 0, 2},       {"1e3", true, 0, 3},     {"-5e-1 ", true, 0, 5},
  };
  for (const WholeCase& c : cases) {
    SCOPED_TRACE('"' + c.text + '"');
    const AmountReading r = scanAmount(c.text);
    EXPECT_EQ(isAmountText(c.text), c.whole);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.end, c.end);
  }
}

// The plain form of an amount reads, with readNumber, as the amount itself:
// what the import stores for other programs' values.
TEST(ReadAmount, ThePlainFormOfAnAmountReadsAsTheSameNumber) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"12,50", "12.50"},
      {"1.250,00", "1250.00"},
      {"1,250.00", "1250.00"},
      {"$3", "3"},
      {"US$ 4", "4"},
      {" 1,250 ", "1250"},
      {"-2,5", "-2.5"},
      {"1,5e2", "1.5E2"},
      {"12.50", "12.50"},
      {"5.", "5"},
      {".5", ".5"},
      {"1.250", "1.250"},
      {"N/A", std::nullopt},
      {"12 EUR", std::nullopt},
      {"", std::nullopt},
      {"$", std::nullopt},
  };
  for (const auto& [text, plain] : cases) {
    SCOPED_TRACE('"' + text + '"');
    EXPECT_EQ(plainAmount(text), plain);
    if (plain) {
      EXPECT_EQ(readNumber(*plain), readAmount(text));
    }
  }
}

}  // namespace
}  // namespace base
