// Drawing the screen model on the terminal.
#include "console/terminal.h"

#define NCURSES_NOMACROS  // keep curses from defining border(), clear(), ...
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/cp437.h"

namespace console {
namespace {

constexpr const char* SizeNotice = "Please enlarge the terminal to at least 80 x 25";

attr_t cursesAttributes(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

void Terminal::render(const Screen& screen) {
  if (closed_) return;
  handleResize();
  ringBells(screen);
  if (showSizeNotice()) return;
  if (!redrawAll_ && shownValid_ && screen.version() == shownVersion_) return;
  if (redrawAll_) {
    erase();
    shownValid_ = false;
    redrawAll_ = false;
  }
  drawCells(screen);
  placeCursor(screen);
  refresh();
  sendCursorShape(screen);
  shownVersion_ = screen.version();
}

void Terminal::ringBells(const Screen& screen) {
  if (screen.bellCount() == shownBells_) return;
  shownBells_ = screen.bellCount();
  beep();
}

// Shows the request to enlarge a terminal below 80 x 25; true while it is shown.
bool Terminal::showSizeNotice() {
  if (LINES >= Rows && COLS >= Columns) {
    if (noticeShown_) {
      noticeShown_ = false;
      redrawAll_ = true;
    }
    return false;
  }
  if (!noticeShown_ || redrawAll_) {
    erase();
    std::string size = "(now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    attrset(A_NORMAL);
    mvaddstr(0, 0, SizeNotice);
    mvaddstr(LINES > 2 ? 2 : 1, 0, size.c_str());
    curs_set(0);
    cursorMode_ = 0;
    refresh();
    noticeShown_ = true;
    redrawAll_ = false;
    shownValid_ = false;
  }
  return true;
}

void Terminal::drawCells(const Screen& screen) {
  for (int r = 1; r <= Rows; ++r) {
    const Cell* row = screen.visibleRow(r);
    Cell* shown = &shown_[(r - 1) * Columns];
    // Most rows are as shown before: one comparison passes over them.
    if (shownValid_ && std::equal(row, row + Columns, shown)) continue;
    for (int c = 1; c <= Columns; ++c) {
      const Cell cell = row[c - 1];
      if (shownValid_ && shown[c - 1] == cell) continue;
      shown[c - 1] = cell;
      drawCell(r, c, cell);
    }
  }
  shownValid_ = true;
}

void Terminal::drawCell(int row, int column, Cell cell) {
  CellStyle style = cellStyleOf(cell.attr, colors_);
  wchar_t glyph[2] = {static_cast<wchar_t>(base::cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t character;
  setcchar(&character, glyph, cursesAttributes(style), pairFor(style), nullptr);
  // The bottom-right cell reports the cursor's failed wrap; the cell is drawn all the same.
  mvadd_wch(row - 1, column - 1, &character);
}

short Terminal::pairFor(const CellStyle& style) {
  if (colors_ == 0) return 0;
  std::size_t index = static_cast<std::size_t>(style.background * 16 + style.foreground);
  if (pairs_[index] == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, static_cast<short>(style.foreground),
              static_cast<short>(style.background));
    pairs_[index] = nextPair_++;
  }
  return pairs_[index];  // 0 (the terminal's default) once the pairs are used up
}

void Terminal::placeCursor(const Screen& screen) {
  int mode = 0;
  if (screen.cursorVisible())
    mode = cursorShapeOf(screen.cursorStart(), screen.cursorEnd()) == CursorShape::Block ? 2 : 1;
  if (mode != cursorMode_) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    cursorMode_ = mode;
  }
  move(screen.row() - 1, screen.column() - 1);
}

void Terminal::sendCursorShape(const Screen& screen) {
  if (shapeCapability_.empty() || !screen.cursorVisible()) return;
  CursorShape shape = cursorShapeOf(screen.cursorStart(), screen.cursorEnd());
  if (shape_ == shape) return;
  shape_ = shape;
  // DECSCUSR 2: steady block, 4: steady underline. refresh() has flushed
  // curses' output, so writing directly keeps the order.
  const char* sequence = tiparm(shapeCapability_.c_str(), shape == CursorShape::Block ? 2 : 4);
  if (sequence == nullptr) return;
  std::string_view bytes(sequence);
  if (write(STDOUT_FILENO, bytes.data(), bytes.size()) < 0) {
    // A terminal that is gone shows no cursor anyway.
  }
}

}  // namespace console
