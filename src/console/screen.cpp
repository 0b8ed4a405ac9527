#include "console/screen.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/dos_error.h"

namespace console {

std::uint8_t makeAttribute(int foreground, int background) {
  int fg = foreground & 0x0F;
  int blink = (foreground & 0x10) ? 0x80 : 0;
  int bg = background & 0x07;
  return static_cast<std::uint8_t>(blink | (bg << 4) | fg);
}

Screen::Screen() { color(7, 0); }

void Screen::setPages(int active, int visible) {
  if (active < 0 || active >= PageCount || visible < 0 || visible >= PageCount)
    throw base::DosError(base::err::IllegalFunctionCall);
  if (onePageDisplay_ && (active != 0 || visible != 0))
    throw base::DosError(base::err::IllegalFunctionCall);
  active_ = active;
  if (visible_ != visible) touch();
  visible_ = visible;
}

void Screen::color(int foreground, int background) {
  fg_ = foreground;
  bg_ = background;
  attr_ = makeAttribute(foreground, background);
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, Rows);
  column_ = std::clamp(column, 1, Columns);
  touch();
}

void Screen::showCursor(bool visible) {
  cursorVisible_ = visible;
  touch();
}

void Screen::setCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
  touch();
}

Cell& Screen::at(int page, int row, int column) {
  return pages_[page][(row - 1) * Columns + (column - 1)];
}

Cell Screen::cell(int page, int row, int column) const {
  if (page < 0 || page >= PageCount || row < 1 || row > Rows || column < 1 || column > Columns)
    return Cell{};
  return pages_[page][(row - 1) * Columns + (column - 1)];
}

void Screen::setCell(int page, int row, int column, Cell c) {
  if (page < 0 || page >= PageCount || row < 1 || row > Rows || column < 1 || column > Columns)
    return;
  at(page, row, column) = c;
  touch();
}

void Screen::scrollUp() {
  auto& p = pages_[active_];
  std::copy(p.begin() + Columns, p.begin() + ScrollBottom * Columns, p.begin());
  std::fill(p.begin() + (ScrollBottom - 1) * Columns, p.begin() + ScrollBottom * Columns,
            Cell{' ', attr_});
}

void Screen::lineEnd() {
  column_ = 1;
  if (row_ >= ScrollBottom) {
    scrollUp();
    row_ = ScrollBottom;
  } else {
    ++row_;
  }
  touch();
}

void Screen::printChar(std::uint8_t ch) {
  if (ch == 7) {
    ++bells_;
    touch();
    return;
  }
  if (column_ > Columns) lineEnd();
  at(active_, row_, column_) = Cell{ch, attr_};
  ++column_;
  touch();
}

void Screen::print(std::string_view text) {
  // The common case, a text that fits on the row without a bell, goes in as
  // one copy: reports pass every found entry's fields through here.
  const auto room = static_cast<std::size_t>(Columns - column_ + 1);
  if (text.empty()) return;
  if (column_ <= Columns && text.size() <= room && text.find('\a') == std::string_view::npos) {
    Cell* out = &at(active_, row_, column_);
    for (char c : text) *out++ = Cell{static_cast<std::uint8_t>(c), attr_};
    column_ += static_cast<int>(text.size());
    touch();
    return;
  }
  for (char c : text) printChar(static_cast<std::uint8_t>(c));
}

void Screen::printLine(std::string_view text) {
  print(text);
  lineEnd();
}

void Screen::printAt(int row, int column, std::string_view text) {
  locate(row, column);
  print(text);
}

void Screen::blank(int row, int column, int count) {
  locate(row, column);
  print(std::string(static_cast<std::size_t>(std::max(count, 0)), ' '));
}

void Screen::cls() {
  pages_[active_].fill(Cell{' ', attr_});
  row_ = 1;
  column_ = 1;
  touch();
}

std::string Screen::pageRowText(int page, int row) const {
  std::string bytes;
  for (int c = 1; c <= Columns; ++c) bytes += static_cast<char>(cell(page, row, c).ch);
  return base::cp437ToUtf8(bytes);
}

std::string Screen::rowText(int row) const { return pageRowText(visible_, row); }

std::string Screen::cellBytes(int row, int column, int width) const {
  std::string bytes;
  for (int c = column; c < column + width; ++c) bytes += static_cast<char>(visibleCell(row, c).ch);
  return bytes;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= Rows; ++r) {
    out += rowText(r);
    out += '\n';
  }
  return out;
}

}  // namespace console
