/*
 * Keeps the pages of cells with a cursor, colours and a version counter, and turns printed bytes
 * into cells. Text output ends in printChar or, for a run that fits on the row, in putCells; both
 * store the current attribute, and only lineEnd scrolls. Methods that read cells settle first, and
 * those that write them call beforeWriting or beforeWritingAll before changing the page, so a
 * put-off drawing lands underneath later output. Changes that can show on the terminal raise the
 * version through touch.
 */
#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/cp437.h"
#include "base/dos_error.h"

namespace console {

// Foreground 30 on background 1 gives 0x9E: colour 14, the blink bit 0x80 taken from bit 4, and 1
// shifted to 0x10. Backgrounds 8 to 15 lose their high bit, so 9 acts as 1.
std::uint8_t makeAttribute(int foreground, int background) {
  int fg = foreground & 0x0F;
  int blink = (foreground & 0x10) ? 0x80 : 0;
  int bg = background & 0x07;
  return static_cast<std::uint8_t>(blink | (bg << 4) | fg);
}

namespace {

// Cells of `text` in attribute `attr` from `out` on. Four at a time: the
// characters spread to every other byte, the attribute in between (a cell
// is the character, then the attribute).
void putCells(Cell* out, std::string_view text, std::uint8_t attr) {
  static_assert(std::is_trivially_copyable_v<Cell> && sizeof(Cell) == 2 &&
                offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The multiplication copies the attribute into bytes 1, 3, 5 and 7, the attribute halves of
    // four little-endian cells.
    const std::uint64_t attrs = 0x0100010001000100ull * attr;
    for (; i + 4 <= text.size(); i += 4) {
      std::uint32_t four;
      std::memcpy(&four, text.data() + i, 4);
      std::uint64_t x = four;
      // "ABCD" loads as 0x44434241, becomes 0x0000444300004241 here and 0x0044004300420041 after
      // the next step; attribute 7 then makes it 0x0744074307420741.
      x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
      x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
      x |= attrs;
      std::memcpy(static_cast<void*>(out + i), &x, 8);
    }
  }
  // Takes the last zero to three characters, or the whole text on a big-endian machine.
  for (; i < text.size(); ++i) out[i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
}

}  // namespace

Screen::Screen() { color(7, 0); }

void Screen::setPages(int active, int visible) {
  if (active < 0 || active >= PageCount || visible < 0 || visible >= PageCount)
    throw base::DosError(base::err::IllegalFunctionCall);
  if (onePageDisplay_ && (active != 0 || visible != 0))
    throw base::DosError(base::err::IllegalFunctionCall);
  // Both checks come before the first assignment, so a refused call leaves the pages as they were.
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
  // Clamping to column 80 also cancels a pending wrap, since column_ can no longer be 81.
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
  settle();
  if (page < 0 || page >= PageCount || row < 1 || row > Rows || column < 1 || column > Columns)
    return Cell{};
  return pages_[page][(row - 1) * Columns + (column - 1)];
}

const Cell* Screen::visibleRow(int row) const {
  settle();
  return &pages_[visible_][(std::clamp(row, 1, Rows) - 1) * Columns];
}

void Screen::setCell(int page, int row, int column, Cell c) {
  if (page < 0 || page >= PageCount || row < 1 || row > Rows || column < 1 || column > Columns)
    return;
  // The put-off drawing has to go in first; drawn later, it would overwrite the new cell.
  beforeWriting(page, row);
  at(page, row, column) = c;
  touch();
}

void Screen::scrollUp() {
  beforeWritingAll(active_);
  auto& p = pages_[active_];
  // Rows 2 to 25 move onto rows 1 to 24. The ranges overlap, which std::copy allows because the
  // destination starts before the source.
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
  // The wrap happens only when another character arrives, so filling column 80 of row 25 does not
  // scroll the page by itself.
  if (column_ > Columns) lineEnd();
  beforeWriting(active_, row_);
  at(active_, row_, column_) = Cell{ch, attr_};
  ++column_;
  touch();
}

void Screen::print(std::string_view text) {
  // The common case, a text that fits on the row without a bell, goes in as
  // one copy: reports pass every found entry's fields through here.
  const auto room = static_cast<std::size_t>(Columns - column_ + 1);
  if (text.empty()) return;
  // At column 78 the room is 3: three characters are copied at once and leave column_ at 81, while
  // four go through printChar, which wraps. The column test comes first because at 81 no cell is
  // left to address.
  if (column_ <= Columns && text.size() <= room && text.find('\a') == std::string_view::npos) {
    beforeWriting(active_, row_);
    putCells(&at(active_, row_, column_), text, attr_);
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

// The cursor moves even when the count is 0 or less. From column 41 a count of 100 goes out as 80
// and 20, filling 40 cells of this row and 60 of the next.
void Screen::blank(int row, int column, int count) {
  static const std::string Blanks(Columns, ' ');
  locate(row, column);
  // In pieces of a row at most, each printed as the whole would be.
  for (int left = count; left > 0; left -= Columns)
    print(std::string_view(Blanks).substr(0, static_cast<std::size_t>(std::min(left, Columns))));
}

void Screen::cls() {
  beforeWritingAll(active_);
  pages_[active_].fill(Cell{' ', attr_});
  row_ = 1;
  column_ = 1;
  touch();
}

void Screen::defer(DeferredDrawing& drawing, RowSet rows) {
  if (!putsOff_) {
    drawing.draw();
    return;
  }
  // Only one drawing and one page can be remembered, so a different drawing or active page forces
  // the earlier one out before the fields are overwritten.
  if (putOff_.drawing && (putOff_.drawing != &drawing || putOff_.page != active_)) settle();
  putOff_.drawing = &drawing;
  putOff_.page = active_;
  putOff_.rows |= rows;
  touch();
}

void Screen::settle() const {
  // The screen itself is never const where a drawing could be put off on it
  // (defer is not), so the cells may be completed here.
  if (putOff_.drawing) const_cast<Screen*>(this)->drawPutOff();
}

void Screen::drawPutOff() {
  // The pointer is cleared before drawing because draw() writes through this same screen;
  // otherwise beforeWriting would settle again and recurse without end.
  DeferredDrawing* drawing = std::exchange(putOff_.drawing, nullptr);
  putOff_.rows = 0;
  struct Kept {
    Screen& s;
    int active = s.active_, row = s.row_, column = s.column_, fg = s.fg_, bg = s.bg_;
    std::uint8_t attr = s.attr_;
    bool cursorVisible = s.cursorVisible_;
    // Restoring in a destructor puts the state back even when draw() throws. The final touch makes
    // the version change for the cells just drawn.
    ~Kept() {
      s.active_ = active;
      s.row_ = row;
      s.column_ = column;
      s.fg_ = fg;
      s.bg_ = bg;
      s.attr_ = attr;
      s.cursorVisible_ = cursorVisible;
      s.touch();
    }
  } kept{*this};
  active_ = putOff_.page;
  drawing->draw();
}

void Screen::PutOff::refuseUnsettled(const PutOff& p) {
  if (p.drawing) throw std::logic_error("a screen copied with a drawing put off");
}

std::string Screen::pageRowText(int page, int row) const {
  std::string bytes;
  for (int c = 1; c <= Columns; ++c) bytes += static_cast<char>(cell(page, row, c).ch);
  return base::cp437ToUtf8(bytes);
}

std::string Screen::rowText(int row) const { return pageRowText(visible_, row); }

std::string Screen::cellBytes(int row, int column, int width) const {
  std::string bytes;
  // Columns outside the screen read as blanks, so the result has `width` bytes for any positive
  // width.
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
