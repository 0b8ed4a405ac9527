// The texts of other programs as fields hold them: cut at a word boundary
// in the last third of the field, a year from a date, an amount in the form
// the number reader reads; and memos that keep every column's text.
#include "utility/exchange/import_texts.h"

#include <gtest/gtest.h>

#include "catalog/memo_text.h"
#include "utility/exchange/import_memo.h"
#include "utility/parts/text_cut.h"

namespace utility {
namespace {

TEST(TextCut, AtAWordBoundaryInTheLastThirdElseAtTheWidth) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string head, rest;
  };
  const std::vector<Case> cases = {
      {"SHORT", 8, "SHORT", ""},
      {"FITS EXACTLY", 12, "FITS EXACTLY", ""},
      {"FITS   ", 4, "FITS", ""},
      // A blank in the last third (from 40 of 60, 6 of 8, 10 of 15).
      {std::string(45, 'A') + " BCDEFGHIJKLMNOPQRSTUVWXYZ", 60, std::string(45, 'A'),
       "BCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Mi:GB 1, Sn:GB 1", 8, "Mi:GB 1,", "Sn:GB 1"},
      {"ABCDEF GH", 8, "ABCDEF", "GH"},
      {"United Kingdom of Great Britain", 15, "United Kingdom", "of Great Britain"},
      {"ABCDEFGH IJ", 8, "ABCDEFGH", "IJ"},  // the blank just after the width
      // None there: cut at the width.
      {"ABCDE FGHIJ", 8, "ABCDE FG", "HIJ"},
      {"1234567", 6, "123456", "7"},
      {"A BCDEFGHIJKLMN", 8, "A BCDEFG", "HIJKLMN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
    const TextCut cut = cutToWidth(c.text, c.width);
    EXPECT_EQ(cut.head, c.head);
    EXPECT_EQ(cut.rest, c.rest);
    EXPECT_LE(cut.head.size(), c.width);
  }
}

TEST(ImportTexts, TheYearOfADate) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"1998", "1998"},
      {"1998-05-14", "1998"},
      {"14/05/1998", "1998"},
      {"14.05.1998", "1998"},
      {"5/1998", "1998"},
      {"1998-05", "1998"},
      {"1840-5-6", "1840"},
      {"05/14/98", std::nullopt},
      {"c. 1900", std::nullopt},
      {"1998-13-45", std::nullopt},
      {"14/05/1998 10:00", std::nullopt},
      {"98", std::nullopt},
      {"1998.", std::nullopt},
      {"", std::nullopt},
      {"1/2/3/1998", std::nullopt},
  };
  for (const auto& [text, year] : cases) {
    SCOPED_TRACE(text);
    const std::optional<std::string_view> got = yearOfDate(text);
    EXPECT_EQ(got ? std::optional<std::string>(*got) : std::nullopt, year);
  }
}

TEST(ImportTexts, AmountsInTheFormTheNumberReaderReads) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"12,50", "12.50"},
      {"1.250,00", "1250.00"},
      {"1,250.00", "1250.00"},
      {"EUR 3,75", "3.75"},
      {"$3", "3"},
      {"\x9c"
       "2,5",
       "2.5"},
      {"-2,25", "-2.25"},
      {"12,500,000", "12500000"},
      // Read as their amount already, or no amount: as they stand.
      {"12.50", std::nullopt},
      {"3", std::nullopt},
      {"1 250,00", std::nullopt},
      {"N/A", std::nullopt},
      {"12 EUR", std::nullopt},
      {"12.50 (1990)", std::nullopt},
      {"", std::nullopt},
      // Too wide for the field once rewritten.
      {"1.250.000,00", std::nullopt},
  };
  for (const auto& [text, rewritten] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rewrittenAmount(text, 8), rewritten);
  }
}

TEST(ImportMemo, ColumnLinesAfterTheMemoAndJoinedWhenTheyWouldPassTwentyLines) {
  ImportMemo memo;
  memo.paragraphs = {"MY NOTE", ""};
  memo.columnLines = {"Width: 19", "Height: 23"};
  std::vector<std::string> lines;
  std::string problem;
  ASSERT_TRUE(memo.toLines(lines, problem)) << problem;
  EXPECT_EQ(lines, (std::vector<std::string>{"MY NOTE\xFF", "Width: 19\xFF", "Height: 23"}));

  // Thirty short lines: joined, "; " between them, as many as fit a line.
  memo.paragraphs.clear();
  memo.columnLines.clear();
  for (int i = 1; i <= 30; ++i) memo.columnLines.push_back("Column " + std::to_string(i) + ": x");
  EXPECT_FALSE(memo.toLines(lines, problem));
  EXPECT_EQ(problem, "THE MEMO NEEDS 30 LINES; A MEMO HOLDS 20");
  std::size_t apart = 0;
  ASSERT_TRUE(memo.toLinesJoining(lines, problem, apart)) << problem;
  EXPECT_EQ(apart, 30u);
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Column 1: x; Column 2: x; Column 3: x; Column 4: x; Column 5: x\xFF");
  EXPECT_EQ(catalog::memoParagraphs(lines).size(), 7u);
  // Lines that even joined pass 20: refused.
  memo.columnLines.assign(21, std::string(60, 'W'));
  EXPECT_FALSE(memo.toLinesJoining(lines, problem, apart));
  EXPECT_EQ(problem, "THE MEMO NEEDS 21 LINES; A MEMO HOLDS 20");
}

TEST(ImportMemo, WordsLongerThanALineAreBrokenIntoPiecesThatFit) {
  std::string link = "Link: https://colnect.com/en/stamps/stamp/5066-Penny_Black-Queen_Victoria-GB";
  EXPECT_TRUE(hasLongWord(link));
  EXPECT_EQ(breakLongWords(link), 1u);
  EXPECT_EQ(link,
            "Link: https://colnect.com/en/stamps/stamp/5066-Penny_Black-Queen_Victor "
            "ia-GB");
  std::vector<std::string> lines;
  std::string problem;
  EXPECT_TRUE(catalog::memoLinesOf({link}, lines, problem)) << problem;
  std::string fits = "Short words only, " + std::string(65, 'x');
  EXPECT_EQ(breakLongWords(fits), 0u);
}

}  // namespace
}  // namespace utility
