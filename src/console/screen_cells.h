// Screen cells: writing, framing, filling and copying rectangles of character
// cells directly, for the window editor.
//
// These work on the page of a Screen that is shown, at the screen's cursor
// where they write text, and never move the cursor; cells outside the 25 x 80
// screen are left alone. Attribute KeepAttribute (255) passed to an operation
// that writes characters keeps the attributes already there. Coordinates are
// 1-based; a rectangle includes its edges.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/text_lines.h"

namespace console {

inline constexpr std::uint8_t KeepAttribute = 255;

struct Rect {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
};

// The frame styles of DrawFrame; any other value is the character drawn all
// round, corners included.
enum class FrameStyle : int { Single = 1, Double = 2, DoubleHorizontal = 3, DoubleVertical = 4 };

// A saved rectangle: its cells row by row from the top, left to right.
using ScreenBuffer = std::vector<Cell>;

// Writes `text` into the cells from the cursor to the right.
void WriteText(Screen& screen, std::string_view text, std::uint8_t attribute);

// For each of `rowCount` lines from `firstLine`: the line's characters from
// position `firstColumn` on, at most `width` of them, then blanks up to
// `width` cells; the first line at the cursor, each next one a row lower.
// Lines past the end of the array show as blank rows.
void ShowLines(Screen& screen, const TextLines& lines, int firstLine, int rowCount, int firstColumn,
               int width, std::uint8_t attribute);

// A box on the rectangle's border; the inside is not touched.
void DrawFrame(Screen& screen, Rect r, FrameStyle style, std::uint8_t attribute);
// Every cell a blank with the attribute (KeepAttribute: blanks only).
void FillRect(Screen& screen, Rect r, std::uint8_t attribute);
// Every cell's attribute, characters kept.
void SetAttrRect(Screen& screen, Rect r, std::uint8_t attribute);

// (bottom - top + 1) x (right - left + 1); 0 for an empty rectangle.
int RectCells(Rect r);
// The rectangle's cells, characters and attributes.
ScreenBuffer SaveRect(const Screen& screen, Rect r);
// Copies a buffer saved from a rectangle of the same size back into it; a
// shorter buffer fills what it holds.
void RestoreRect(Screen& screen, Rect r, const ScreenBuffer& buffer);

}  // namespace console
