// Screen: the in-memory text display of 4 pages x 25 rows x 80 cells.
//
// Everything the program draws goes here; only console::Terminal knows the
// real terminal. A cell is a code-page-437 character and an attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink). Printing follows the old
// console rules: text goes at the cursor of the active page, wraps after column
// 80, a line end moves to column 1 of the next row, and a line end on row 25
// scrolls the whole page up one row. No row is kept back for soft keys: row 25
// holds the program's legends, which are written there without a line end.
//
// A drawing that may never be seen can be put off (defer): the screen draws
// it before it can be seen or written over, so what it shows is always what
// drawing at once would show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

inline constexpr int Rows = 25;
inline constexpr int Columns = 80;
inline constexpr int PageCount = 4;
inline constexpr int ScrollBottom = Rows;  // last row of the scrolling area

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(Cell, Cell) = default;
};

// The attribute byte for a foreground colour 0-31 (16-31 blink) on a background 0-15.
std::uint8_t makeAttribute(int foreground, int background);

// Rows of a page as a set: bit r for row r.
using RowSet = std::uint32_t;
inline constexpr RowSet rowBit(int row) { return RowSet{1} << row; }

// A drawing put off by Screen::defer. draw() draws it through its owner's own
// reference to the screen, exactly as it would have been drawn at once.
class DeferredDrawing {
 public:
  virtual void draw() = 0;

 protected:
  ~DeferredDrawing() = default;
};

class Screen {
 public:
  Screen();

  // Pages. Switching to a page other than 0 on a one-page display raises
  // DosError 5, as the console did.
  void setPages(int active, int visible);
  int activePage() const { return active_; }
  int visiblePage() const { return visible_; }
  void setOnePageDisplay(bool onePage) { onePageDisplay_ = onePage; }
  // Whether the display shows no colours (a property of the real display).
  void setMonochromeDisplay(bool monochrome) { monochromeDisplay_ = monochrome; }
  bool monochromeDisplay() const { return monochromeDisplay_; }

  // Colours used by the following output and clearing.
  void color(int foreground, int background);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  std::uint8_t attribute() const { return attr_; }
  void setBorderColor(int colour) { border_ = colour; }
  int borderColor() const { return border_; }

  // Cursor (1-based). Positions outside the screen are clamped.
  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_ > Columns ? Columns : column_; }
  void showCursor(bool visible);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorShape(int startLine, int endLine);
  int cursorStart() const { return cursorStart_; }
  int cursorEnd() const { return cursorEnd_; }

  // Printing on the active page. Character 7 sounds the bell and leaves the cell.
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  void printChar(std::uint8_t ch);
  // Clears the active page in the current colours and homes the cursor.
  void cls();
  // Writes `count` blanks at (row, column) in the current colours; the cursor
  // ends after them (a common way the program erases a stretch of a row).
  void blank(int row, int column, int count);
  // print() at a position.
  void printAt(int row, int column, std::string_view text);

  // Direct cell access; rows and columns 1-based.
  Cell cell(int page, int row, int column) const;
  void setCell(int page, int row, int column, Cell c);
  Cell visibleCell(int row, int column) const { return cell(visible_, row, column); }
  // The Columns cells of visible row `row` (1 to Rows), valid until the next
  // change of the screen: the renderer compares whole rows at once.
  const Cell* visibleRow(int row) const;

  // Puts `drawing` off: the screen draws it, once, on the page active now,
  // before any of its cells is read (the terminal's rendering, the views
  // below), before a write to one of `rows` of that page, before that page
  // is cleared or scrolled, and at settle(). The drawing may write only on
  // `rows` of that page, and its writes must not depend on what the screen
  // holds. The cursor, the colours and the active page stay the screen's own:
  // what the drawing does to them is undone after it, so a caller sets them
  // itself as drawing at once would have left them. Putting off another
  // drawing draws the one put off first; putting off the same one again
  // adds `rows`. A screen set to put nothing off draws it at once, as any
  // drawing: what it does to the cursor and the colours then stays.
  void defer(DeferredDrawing& drawing, RowSet rows);
  // Draws what is put off, now. Const because reading the screen does it.
  void settle() const;
  // Whether defer() puts drawings off (the default) or draws them at once:
  // the reference that putting off is checked against.
  void setPutsOff(bool putsOff) { putsOff_ = putsOff; }
  bool putsOff() const { return putsOff_; }

  int bellCount() const { return bells_; }
  // Grows by one with every change that can alter what the terminal shows.
  std::uint64_t version() const { return version_; }

  // Test and diagnostic views, characters shown as UTF-8.
  std::string rowText(int row) const;  // of the visible page
  // `width` cells of the visible row from `column`, as their code page bytes.
  std::string cellBytes(int row, int column, int width) const;
  std::string pageRowText(int page, int row) const;
  std::string dump() const;  // the visible page, 25 lines

 private:
  using Page = std::array<Cell, Rows * Columns>;
  Cell& at(int page, int row, int column);
  void lineEnd();
  void scrollUp();
  void touch() { ++version_; }
  // A put-off drawing is drawn before a write to `row` of `page`, or to any
  // row of `page`.
  void beforeWriting(int page, int row) {
    if (putOff_.drawing && page == putOff_.page && (putOff_.rows & rowBit(row))) settle();
  }
  void beforeWritingAll(int page) {
    if (putOff_.drawing && page == putOff_.page) settle();
  }
  void drawPutOff();

  std::array<Page, PageCount> pages_{};
  int active_ = 0;
  int visible_ = 0;
  bool onePageDisplay_ = false;
  bool monochromeDisplay_ = false;
  int fg_ = 7;
  int bg_ = 0;
  std::uint8_t attr_ = 7;
  int border_ = 0;
  int row_ = 1;
  int column_ = 1;  // 81 after a write in column 80: the wrap is pending
  bool cursorVisible_ = true;
  int cursorStart_ = 4;
  int cursorEnd_ = 7;
  int bells_ = 0;
  std::uint64_t version_ = 0;
  // The drawing put off, drawn through its owner's reference. A copy of a
  // screen holds what it shows, so screens with a drawing put off are
  // settled before they are copied or copied over (else it is refused).
  struct PutOff {
    DeferredDrawing* drawing = nullptr;
    int page = 0;
    RowSet rows = 0;
    PutOff() = default;
    PutOff(const PutOff& other) { refuseUnsettled(other); }
    PutOff& operator=(const PutOff& other) {
      refuseUnsettled(other);
      refuseUnsettled(*this);
      return *this;
    }
    static void refuseUnsettled(const PutOff& p);
  };
  PutOff putOff_;
  bool putsOff_ = true;
};

}  // namespace console
