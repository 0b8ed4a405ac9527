// The screen model's printing, line ends and scrolling: all 25 rows scroll,
// and only a line end (or a wrap) on row 25 scrolls them.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Row `r` of the active page as text, trailing blanks removed.
std::string rowOf(const Screen& s, int r) {
  std::string text = s.pageRowText(s.activePage(), r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A page whose row r reads "row r".
Screen numberedRows() {
  Screen s;
  for (int r = 1; r <= Rows; ++r) s.printAt(r, 1, "row " + std::to_string(r));
  return s;
}

TEST(ScreenScrolling, ALineEndOnRow24MovesToRow25WithoutScrolling) {
  Screen s = numberedRows();
  s.locate(24, 5);
  s.printLine();
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 1);
  for (int r = 1; r <= Rows; ++r) EXPECT_EQ(rowOf(s, r), "row " + std::to_string(r)) << r;
}

TEST(ScreenScrolling, ALineEndOnRow25ScrollsAllRowsUpOne) {
  Screen s = numberedRows();
  s.color(14, 1);  // the new bottom row takes the colours in use at the scroll
  s.locate(25, 7);
  s.printLine("!");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 1);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(rowOf(s, r), "row " + std::to_string(r + 1)) << r;
  EXPECT_EQ(rowOf(s, 24), "row 25!");
  EXPECT_EQ(rowOf(s, 25), "");
  for (int c = 1; c <= Columns; ++c) {
    EXPECT_EQ(s.cell(s.activePage(), 25, c), (Cell{' ', makeAttribute(14, 1)})) << c;
    EXPECT_EQ(s.cell(s.activePage(), 24, c).attr, c == 7 ? makeAttribute(14, 1) : 7) << c;
  }
}

TEST(ScreenScrolling, LinesPrintedPastTheBottomKeepScrolling) {
  Screen s;
  s.locate(22, 1);
  for (const char* line : {"a", "", "b", "", "c", "", ""}) s.printLine(line);
  s.print("end");
  // Rows 22, 24 and 25 scrolled up four rows; "end" stays on row 25.
  EXPECT_EQ(rowOf(s, 18), "a");
  EXPECT_EQ(rowOf(s, 20), "b");
  EXPECT_EQ(rowOf(s, 22), "c");
  EXPECT_EQ(rowOf(s, 25), "end");
  for (int r : {19, 21, 23, 24}) EXPECT_EQ(rowOf(s, r), "") << r;
}

TEST(ScreenScrolling, TextWrappingPastColumn80OfRow25Scrolls) {
  Screen s = numberedRows();
  s.locate(25, 1);
  s.print(std::string(Columns, 'x'));
  EXPECT_EQ(rowOf(s, 1), "row 1") << "the wrap stays pending after column 80";
  s.print("y");
  EXPECT_EQ(rowOf(s, 1), "row 2");
  EXPECT_EQ(rowOf(s, 24), std::string(Columns, 'x'));
  EXPECT_EQ(rowOf(s, 25), "y");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.column(), 2);
}

TEST(ScreenPrinting, TextPastColumn80GoesOnAtTheNextRow) {
  Screen s;
  s.color(14, 1);
  s.printAt(3, 78, "abcde");
  EXPECT_EQ(rowOf(s, 3).substr(77), "abc");
  EXPECT_EQ(rowOf(s, 4), "de");
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 3);
  EXPECT_EQ(s.cell(s.activePage(), 4, 2), (Cell{'e', makeAttribute(14, 1)}));
  s.printAt(5, 79, "fg");  // exactly to the row's end: the wrap stays pending
  EXPECT_EQ(s.row(), 5);
  s.print("h");
  EXPECT_EQ(rowOf(s, 6), "h");
}

TEST(ScreenPrinting, ABellInATextSoundsAndTakesNoCell) {
  Screen s;
  s.printAt(2, 1, "a\ab\a");
  EXPECT_EQ(rowOf(s, 2), "ab");
  EXPECT_EQ(s.bellCount(), 2);
  EXPECT_EQ(s.column(), 3);
}

TEST(ScreenScrolling, OnlyTheActivePageScrolls) {
  Screen s;
  s.setPages(2, 2);
  s.printAt(1, 1, "page 2");
  s.setPages(1, 1);
  s.printAt(1, 1, "page 1");
  s.locate(25, 1);
  s.printLine();
  EXPECT_EQ(s.pageRowText(1, 1).substr(0, 6), std::string(6, ' '));
  EXPECT_EQ(s.pageRowText(2, 1).substr(0, 6), "page 2");
}

}  // namespace
}  // namespace console
