/*
 * Draws and copies rectangles on the visible page, which may differ from the active page that
 * Screen prints on. Character output goes through put, while attribute changes and restores call
 * setCell directly. Bounds are left to Screen: reading outside gives a default cell and writing
 * outside does nothing, so the loops here need no clipping.
 */
#include "console/screen_cells.h"

#include <algorithm>
#include <array>

namespace console {
namespace {

// Writes one character at (row, column) of the shown page.
void put(Screen& screen, int row, int column, std::uint8_t ch, std::uint8_t attribute) {
  int page = screen.visiblePage();
  // The old cell is read first so that its attribute survives when KeepAttribute is passed.
  Cell c = screen.cell(page, row, column);
  c.ch = ch;
  if (attribute != KeepAttribute) c.attr = attribute;
  screen.setCell(page, row, column, c);
}

struct FrameCharacters {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

FrameCharacters frameCharacters(FrameStyle style) {
  switch (style) {
    case FrameStyle::Single:
      return {218, 196, 191, 179, 192, 217};
    case FrameStyle::Double:
      return {201, 205, 187, 186, 200, 188};
    case FrameStyle::DoubleHorizontal:
      return {213, 205, 184, 179, 212, 190};
    case FrameStyle::DoubleVertical:
      return {214, 196, 183, 186, 211, 189};
  }
  // Any other value is cut to its low byte and used for all six positions: style 219 draws the
  // whole frame with character 219.
  auto ch = static_cast<std::uint8_t>(static_cast<int>(style));
  return {ch, ch, ch, ch, ch, ch};
}

}  // namespace

void WriteText(Screen& screen, std::string_view text, std::uint8_t attribute) {
  // The column is counted in a local, so the cursor stays put and text past column 80 is dropped
  // instead of wrapping.
  int column = screen.column();
  for (char ch : text)
    put(screen, screen.row(), column++, static_cast<std::uint8_t>(ch), attribute);
}

void ShowLines(Screen& screen, const TextLines& lines, int firstLine, int rowCount, int firstColumn,
               int width, std::uint8_t attribute) {
  const int row = screen.row();
  const int column = screen.column();
  // Turns the 1-based column into an offset: 3 skips two characters, and 0 or less counts as 1.
  const auto from = static_cast<std::size_t>(std::max(firstColumn, 1) - 1);
  for (int i = 0; i < rowCount; ++i) {
    int k = firstLine + i;
    std::string_view text;
    if (k >= 1 && k <= highestLine(lines)) text = lines[static_cast<std::size_t>(k)];
    // substr throws when the offset is past the end, so a line shorter than the offset becomes
    // empty and shows as blanks.
    text = from < text.size() ? text.substr(from) : std::string_view{};
    for (int c = 0; c < width; ++c) {
      auto ch =
          static_cast<std::size_t>(c) < text.size() ? static_cast<std::uint8_t>(text[c]) : ' ';
      put(screen, row + i, column + c, ch, attribute);
    }
  }
}

void DrawFrame(Screen& screen, Rect r, FrameStyle style, std::uint8_t attribute) {
  const FrameCharacters f = frameCharacters(style);
  for (int c = r.left + 1; c < r.right; ++c) {
    put(screen, r.top, c, f.horizontal, attribute);
    put(screen, r.bottom, c, f.horizontal, attribute);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(screen, row, r.left, f.vertical, attribute);
    put(screen, row, r.right, f.vertical, attribute);
  }
  // Corners go last, so in a rectangle one row high the bottom corners replace the top ones.
  put(screen, r.top, r.left, f.topLeft, attribute);
  put(screen, r.top, r.right, f.topRight, attribute);
  put(screen, r.bottom, r.left, f.bottomLeft, attribute);
  put(screen, r.bottom, r.right, f.bottomRight, attribute);
}

void FillRect(Screen& screen, Rect r, std::uint8_t attribute) {
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.left; c <= r.right; ++c) put(screen, row, c, ' ', attribute);
}

// KeepAttribute has no special meaning here: 255 is stored like any other attribute.
void SetAttrRect(Screen& screen, Rect r, std::uint8_t attribute) {
  int page = screen.visiblePage();
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int c = r.left; c <= r.right; ++c) {
      Cell cell = screen.cell(page, row, c);
      cell.attr = attribute;
      screen.setCell(page, row, c, cell);
    }
  }
}

int RectCells(Rect r) {
  // Without this test two negative extents would multiply to a positive count, and one would turn
  // into a huge reserve in SaveRect.
  if (r.bottom < r.top || r.right < r.left) return 0;
  return (r.bottom - r.top + 1) * (r.right - r.left + 1);
}

// Positions outside the screen are saved as default cells, keeping one entry per position so that
// RestoreRect stays aligned.
ScreenBuffer SaveRect(const Screen& screen, Rect r) {
  ScreenBuffer buffer;
  buffer.reserve(static_cast<std::size_t>(RectCells(r)));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.left; c <= r.right; ++c)
      buffer.push_back(screen.cell(screen.visiblePage(), row, c));
  return buffer;
}

// The index advances for off-screen positions too, matching the order SaveRect used.
void RestoreRect(Screen& screen, Rect r, const ScreenBuffer& buffer) {
  std::size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.left; c <= r.right && i < buffer.size(); ++c)
      screen.setCell(screen.visiblePage(), row, c, buffer[i++]);
}

}  // namespace console
