#include "console/terminal_style.h"

#include <array>

namespace console {

int cursesColorOf(int pcColor) {
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  static constexpr std::array<int, 8> Base = {0, 4, 2, 6, 1, 5, 3, 7};
  int c = pcColor & 0x0F;
  return Base[c & 7] + (c & 8);
}

namespace {

// How bright each PC colour looks on a monochrome display: the luma
// (0.299 R + 0.587 G + 0.114 B) of its red, green and blue levels on a
// colour display (0x00, 0x55, 0xAA, 0xFF; brown is 0xAA 0x55 0x00), in
// thousandths.
constexpr std::array<int, 16> Brightness = {0,   76,  391, 467, 199, 275, 395, 667,
                                             333, 409, 725, 801, 533, 609, 924, 1000};

}  // namespace

CellStyle cellStyleOf(std::uint8_t attr, int colors) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  bool bright = fg >= 8;
  if (colors >= 16) {
    style.foreground = cursesColorOf(fg);
    style.background = cursesColorOf(bg);
  } else if (colors >= 8) {
    style.foreground = cursesColorOf(fg & 7);
    style.background = cursesColorOf(bg);
    style.bold = bright;
  } else {
    style.foreground = -1;
    style.background = -1;
    style.bold = bright;
    style.reverse = Brightness[bg] > Brightness[fg];
  }
  return style;
}

CursorShape cursorShapeOf(int startLine, int endLine) {
  bool tall = endLine - startLine + 1 >= 4;
  return startLine <= 4 && tall ? CursorShape::Block : CursorShape::Underline;
}

}  // namespace console
