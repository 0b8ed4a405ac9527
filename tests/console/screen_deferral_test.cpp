// Drawings put off on the screen model: drawn once, before anything reads
// the screen or writes where they draw, in the screen's own cursor and
// colours; and the cells a text writes.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace console {
namespace {

// Writes "PUT OFF" at row 5, column 3 in colours 14 on 1, counting draws.
class Sign : public DeferredDrawing {
 public:
  explicit Sign(Screen& s) : s_(s) {}
  void draw() override {
    ++draws;
    s_.color(14, 1);
    s_.printAt(5, 3, "PUT OFF");
    s_.showCursor(false);
  }
  int draws = 0;

 private:
  Screen& s_;
};

TEST(ScreenDeferral, DrawnOnceWhenTheScreenIsRead) {
  Screen s;
  Sign sign(s);
  const auto version = s.version();
  s.defer(sign, rowBit(5));
  EXPECT_GT(s.version(), version);  // a renderer looks again
  EXPECT_EQ(sign.draws, 0);
  EXPECT_EQ(s.rowText(5).substr(2, 7), "PUT OFF");
  EXPECT_EQ(s.visibleCell(5, 3), (Cell{'P', makeAttribute(14, 1)}));
  EXPECT_EQ(sign.draws, 1);
  s.settle();
  EXPECT_EQ(sign.draws, 1);
}

// Writes elsewhere leave it put off; a write on its rows, a clearing or a
// scroll of its page draws it first, so what comes later stays on top.
TEST(ScreenDeferral, WritesOverItsRowsComeAfterIt) {
  struct Case {
    const char* what;
    void (*write)(Screen&);
    bool drawsFirst;
    std::string row5;  // from column 1, 9 characters
  };
  const Case cases[] = {
      {"another row", [](Screen& s) { s.printAt(6, 1, "X"); }, false, "  PUT OFF"},
      {"its row", [](Screen& s) { s.printAt(5, 4, "X"); }, true, "  PXT OFF"},
      {"a blank on its row", [](Screen& s) { s.blank(5, 1, 4); }, true, "    T OFF"},
      {"a cell of its row",
       [](Screen& s) {
         s.setCell(0, 5, 3, Cell{'#', 7});
       },
       true, "  #UT OFF"},
      {"a cell of another page",
       [](Screen& s) {
         s.setCell(1, 5, 3, Cell{'#', 7});
       },
       false, "  PUT OFF"},
      {"its page cleared", [](Screen& s) { s.cls(); }, true, "         "},
      {"its page scrolled",
       [](Screen& s) {
         s.locate(25, 1);
         s.printLine();
       },
       true, "         "},  // row 5 moved to row 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    Sign sign(s);
    s.defer(sign, rowBit(5));
    c.write(s);
    EXPECT_EQ(sign.draws, c.drawsFirst ? 1 : 0);
    EXPECT_EQ(s.rowText(5).substr(0, 9), c.row5);
    EXPECT_EQ(sign.draws, 1);
  }
}

// The drawing draws on the page active when it was put off, and what it
// does to the cursor and the colours is undone.
TEST(ScreenDeferral, TheScreensCursorColoursAndPageStayItsOwn) {
  Screen s;
  Sign sign(s);
  s.setPages(1, 1);
  s.defer(sign, rowBit(5));
  s.setPages(2, 1);
  s.color(3, 4);
  s.locate(10, 20);
  s.showCursor(true);
  s.settle();
  EXPECT_EQ(s.pageRowText(1, 5).substr(2, 7), "PUT OFF");
  EXPECT_EQ(s.pageRowText(2, 5), std::string(80, ' '));
  EXPECT_EQ(s.activePage(), 2);
  EXPECT_EQ(s.foreground(), 3);
  EXPECT_EQ(s.background(), 4);
  EXPECT_EQ(s.row(), 10);
  EXPECT_EQ(s.column(), 20);
  EXPECT_TRUE(s.cursorVisible());
}

TEST(ScreenDeferral, AnotherDrawingOrAScreenThatPutsNothingOffDrawsAtOnce) {
  Screen s;
  Sign first(s), second(s);
  s.defer(first, rowBit(5));
  s.defer(second, rowBit(5));
  EXPECT_EQ(first.draws, 1);
  EXPECT_EQ(second.draws, 0);
  s.setPutsOff(false);
  Sign third(s);
  s.defer(third, rowBit(5));
  EXPECT_EQ(second.draws, 1);
  EXPECT_EQ(third.draws, 1);
}

TEST(ScreenDeferral, AScreenWithADrawingPutOffIsNotCopied) {
  Screen s;
  Sign sign(s);
  s.defer(sign, rowBit(5));
  EXPECT_THROW(Screen copy(s), std::logic_error);
  Screen other;
  EXPECT_THROW(other = s, std::logic_error);
  s.settle();
  const Screen copy(s);
  EXPECT_EQ(copy.rowText(5).substr(2, 7), "PUT OFF");
  other = s;
  EXPECT_EQ(other.rowText(5).substr(2, 7), "PUT OFF");
}

// Every cell of a text gets its character and the attribute, whatever its
// length and bytes, and the cells around it are left alone.
TEST(ScreenPrinting, ATextFillsItsCellsAndNoOthers) {
  const std::string bytes = "a\x80\xff\x01 Z\xdb\x10~\x7f";
  for (std::size_t length = 1; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    Screen s;
    s.color(0x1e, 6);  // blinking yellow on brown
    s.printAt(7, 70, bytes.substr(0, length));
    const std::uint8_t attr = makeAttribute(0x1e, 6);
    for (std::size_t i = 0; i < length; ++i)
      EXPECT_EQ(s.visibleCell(7, 70 + static_cast<int>(i)),
                (Cell{static_cast<std::uint8_t>(bytes[i]), attr}))
          << i;
    EXPECT_EQ(s.visibleCell(7, 69), Cell{});
    EXPECT_EQ(s.visibleCell(7, 70 + static_cast<int>(length)), Cell{});
    EXPECT_EQ(s.column(), 70 + static_cast<int>(length));
  }
}

}  // namespace
}  // namespace console
