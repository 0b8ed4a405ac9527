// Terminal style: how a cell's attribute byte and the cursor's scan lines
// appear on a terminal.
//
// The PC numbers its colours black, blue, green, cyan, red, magenta, brown,
// light grey (and the bright forms 8-15); curses numbers them black, red,
// green, yellow, blue, magenta, cyan, white. A terminal with 16 colours or
// more shows the bright forms as colours 8-15; one with 8 shows them as bold.
// One without colours (or told not to use them) shows each cell as a
// monochrome display would, in its own colours: reverse video where the
// background is brighter than the foreground (so light grey on black is
// normal and black on light grey, or blue on white, is reverse), bold for a
// bright foreground, and blink. Pure functions, so the mapping is tested
// without a terminal.
#pragma once

#include <cstdint>

namespace console {

// The curses colour number (0-15) of the PC colour `pcColor` (0-15).
int cursesColorOf(int pcColor);

struct CellStyle {
  int foreground = 7;  // curses colour number; -1 without colours
  int background = 0;  // curses colour number 0-7; -1 without colours
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // only without colours
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The look of attribute byte `attr` (bits 0-3 foreground, 4-6 background,
// 7 blink) on a terminal with `colors` colours (0 when it has none).
CellStyle cellStyleOf(std::uint8_t attr, int colors);

enum class CursorShape { Block, Underline };

// A cursor starting at scan line 4 or above and at least 4 lines tall is a
// block; any thinner or lower cursor is an underline.
CursorShape cursorShapeOf(int startLine, int endLine);

}  // namespace console
