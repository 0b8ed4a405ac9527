#include "console/terminal_style.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

TEST(TerminalStyle, PcColoursInCursesOrder) {
  const int expected[16] = {COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
                            COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
                            COLOR_BLACK + 8, COLOR_BLUE + 8,    COLOR_GREEN + 8,  COLOR_CYAN + 8,
                            COLOR_RED + 8,   COLOR_MAGENTA + 8, COLOR_YELLOW + 8, COLOR_WHITE + 8};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColorOf(pc), expected[pc]) << "PC colour " << pc;
}

CellStyle style(int fg, int bg, bool bold = false, bool blink = false, bool reverse = false) {
  CellStyle s;
  s.foreground = fg;
  s.background = bg;
  s.bold = bold;
  s.blink = blink;
  s.reverse = reverse;
  return s;
}

TEST(TerminalStyle, AttributeBytes) {
  struct Case {
    std::uint8_t attr;
    int colors;
    CellStyle expected;
  };
  const Case cases[] = {
      {0x07, 256, style(COLOR_WHITE, COLOR_BLACK)},
      {0x1F, 256, style(COLOR_WHITE + 8, COLOR_BLUE)},
      {0x1F, 16, style(COLOR_WHITE + 8, COLOR_BLUE)},
      {0x1F, 8, style(COLOR_WHITE, COLOR_BLUE, true)},
      {0x70, 256, style(COLOR_BLACK, COLOR_WHITE)},
      {0x4E, 256, style(COLOR_YELLOW + 8, COLOR_RED)},
      {0x06, 8, style(COLOR_YELLOW, COLOR_BLACK)},  // brown is dark yellow, not bold
      // bit 7 blinks; it is not a background bit
      {0x8E, 256, style(COLOR_YELLOW + 8, COLOR_BLACK, false, true)},
      {0xF0, 256, style(COLOR_BLACK, COLOR_WHITE, false, true)},
      {0x9F, 8, style(COLOR_WHITE, COLOR_BLUE, true, true)},
      // without colours: bright is bold, a background brighter than the
      // foreground is reverse video
      {0x07, 0, style(-1, -1)},
      {0x0F, 0, style(-1, -1, true)},
      {0x70, 0, style(-1, -1, false, false, true)},
      {0x8F, 0, style(-1, -1, true, true)},
      {0x1F, 0, style(-1, -1, true)},                // bright white on blue: normal text
      {0x1E, 0, style(-1, -1, true)},                // its accent, yellow on blue
      {0x71, 0, style(-1, -1, false, false, true)},  // and its reverse, blue on light grey
      {0x47, 0, style(-1, -1)},                      // light grey on red
      {0x74, 0, style(-1, -1, false, false, true)},  // red on light grey
      {0x11, 0, style(-1, -1)},                      // blue on blue: no difference to show
  };
  for (const Case& c : cases)
    EXPECT_EQ(cellStyleOf(c.attr, c.colors), c.expected)
        << "attribute " << int(c.attr) << " with " << c.colors << " colours";
}

TEST(TerminalStyle, CursorShapes) {
  struct Case {
    int start, end;
    CursorShape shape;
  };
  const Case cases[] = {
      {4, 7, CursorShape::Block},        // the program's usual cursor
      {0, 7, CursorShape::Block},        // insert mode, colour display
      {0, 12, CursorShape::Block},       // insert mode, monochrome display
      {0, 4, CursorShape::Block},        // insert mode, colour graphics adapter
      {6, 7, CursorShape::Underline},    // overwrite mode, colour display
      {11, 12, CursorShape::Underline},  // overwrite mode, monochrome display
      {4, 4, CursorShape::Underline},    // overwrite mode after insert on the CGA
      {5, 12, CursorShape::Underline},   // tall but low
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursorShapeOf(c.start, c.end), c.shape) << c.start << " to " << c.end;
}

TEST(ClosingText, UsedRowsOfTheVisiblePageWithoutTrailingBlanks) {
  Screen screen;
  EXPECT_EQ(closingText(screen), "");
  screen.printAt(1, 1, "F O R   Finished   ");
  screen.printAt(3, 5, "x");
  screen.setCell(0, 3, 7, Cell{0, 7});  // code 0 is a blank
  screen.setCell(0, 3, 10, Cell{0, 7});
  EXPECT_EQ(closingText(screen), "F O R   Finished\n\n    x\n");
  screen.setCell(0, 4, 1, Cell{27, 7});  // stored control codes leave as their pictures
  screen.setCell(0, 4, 2, Cell{1, 7});
  screen.setCell(0, 4, 80, Cell{176, 7});
  EXPECT_EQ(closingText(screen), "F O R   Finished\n\n    x\n←☺" + std::string(77, ' ') + "░\n");
}

TEST(ClosingText, ComesFromTheVisiblePage) {
  Screen screen;
  screen.printAt(1, 1, "page 0");
  screen.setPages(1, 0);
  screen.printAt(2, 1, "page 1 written while page 0 is shown");
  EXPECT_EQ(closingText(screen), "page 0\n");
  screen.setPages(1, 1);
  EXPECT_EQ(closingText(screen), "\npage 1 written while page 0 is shown\n");
}

}  // namespace
}  // namespace console
