/*
 * Shows an EditModel in a framed window and feeds it keys until Esc. EditWindow moves the caller's
 * lines into the model, paints the whole window once, and then redraws ruler, text and cursor
 * after each key given to pressKey. windowKeyOf picks out the keys that need something from the
 * window itself: leaving, help, or the flash before a line is deleted. The Window value, taken
 * from the cursor's position at the start, turns model rows and columns into screen positions for
 * the drawing functions.
 */
#include "memo/edit_window.h"

#include "console/display_adapter.h"
#include "console/keyboard_look.h"
#include "console/screen_cells.h"
#include "memo/edit_model.h"
#include "memo/help_window.h"

namespace memo {
namespace {

constexpr std::uint8_t TextAttribute = 7;     // light grey on black
constexpr std::uint8_t RulerAttribute = 112;  // black on light grey
constexpr int RulerLength = 179;
constexpr int ExitColumn = 33;
constexpr const char* ExitLegend = "[  ESC - EXIT  ]";

// The window's place on the screen: the top-left corner of its frame.
struct Window {
  int top;
  int left;
  int textRow(int windowRow) const { return top + 1 + windowRow; }
  console::Rect frame() const {
    return {top, left, top + WindowHeight + 1, left + WindowWidth + 1};
  }
  console::Rect text() const { return {top + 1, left + 1, top + WindowHeight, left + WindowWidth}; }
};

void drawRuler(console::Screen& screen, const Window& w, int firstColumn) {
  static const std::string ruler = rulerText();
  screen.locate(w.top, w.left + 1);
  // The start is 99 at the most, and 99 + 74 is 173, so the 179 characters always fill the
  // window's width. Column 1 starts at index 1, the left margin mark.
  console::WriteText(screen, ruler.substr(static_cast<std::size_t>(firstColumn % 100), WindowWidth),
                     RulerAttribute);
}

// The text, the ruler and the cursor as the model has them.
void draw(console::Screen& screen, const Window& w, const EditModel& m) {
  drawRuler(screen, w, m.firstColumn);
  screen.locate(w.textRow(0), w.left + 1);
  console::ShowLines(screen, m.lines, m.top, WindowHeight, m.firstColumn, WindowWidth,
                     TextAttribute);
  screen.locate(w.textRow(m.line - m.top), w.left + 1 + m.column - m.firstColumn);
  screen.showCursor(true);
}

void drawWindow(console::Screen& screen, const Window& w, const EditModel& m) {
  console::DrawFrame(screen, w.frame(), console::FrameStyle::Single, TextAttribute);
  drawRuler(screen, w, m.firstColumn);
  screen.locate(w.frame().bottom, ExitColumn);
  console::WriteText(screen, ExitLegend, TextAttribute);
  console::FillRect(screen, w.text(), TextAttribute);
  // The cursor stays hidden while the text is painted; draw shows it again once it is in place.
  screen.showCursor(false);
  draw(screen, w, m);
}

// The cursor's row in the ruler's colours until the next clock tick.
void flashCursorRow(console::Screen& screen, console::Keyboard& keyboard, const Window& w,
                    const EditModel& m) {
  const int row = w.textRow(m.line - m.top);
  // Nothing here restores the colours; the draw that follows the key in EditWindow repaints the
  // text.
  console::SetAttrRect(screen, {row, w.left + 1, row, w.left + WindowWidth}, RulerAttribute);
  console::WaitTicks(keyboard, 1);
}

}  // namespace

std::string rulerText() {
  std::string ruler;
  for (int p = 1; p <= RulerLength; ++p) {
    // Positions 1, 11 and 21 get 0, 1 and 2; after 9 the digits start again, so position 101 gets
    // 0.
    if ((p - 1) % 10 == 0)
      ruler += static_cast<char>('0' + (p - 1) / 10 % 10);
    else
      ruler += static_cast<char>((p - 1) % 5 == 0 ? 197 : 194);
  }
  // The marks overwrite characters already placed, so they come after the loop. Index 65 stands
  // over text column 65 when the view is not scrolled.
  ruler[1] = 16;
  ruler[RightMargin] = 17;
  return ruler;
}

void EditWindow(console::Screen& screen, console::Keyboard& keyboard, console::TextLines& lines) {
  const Window w{screen.row(), screen.column()};
  // Read before the first setCursorLines, as this is the shape put back at the end.
  const console::CursorLines shapeBefore{screen.cursorStart(), screen.cursorEnd()};
  const console::CursorShapes shapes = console::cursorShapesFor(console::DetectAdapter(screen));
  // The text now belongs to the model; `lines` must not be used again until it is moved back after
  // the loop.
  EditModel m = openModel(std::move(lines));
  console::setCursorLines(screen, shapes.overwrite);
  drawWindow(screen, w, m);
  while (true) {
    const console::Key key = keyboard.wait();
    const WindowKey windowKey = windowKeyOf(key);
    if (windowKey == WindowKey::Leave) break;
    if (windowKey == WindowKey::Help) {
      showHelp(screen, keyboard);
      continue;
    }
    if (windowKey == WindowKey::DeleteLine && canDeleteLine(m))
      flashCursorRow(screen, keyboard, w, m);
    const bool wasInsert = m.insert;
    pressKey(m, key);
    // Compares the mode instead of testing for the Ins key, so the cursor's shape follows whatever
    // pressKey left in the model.
    if (m.insert != wasInsert)
      console::setCursorLines(screen, m.insert ? shapes.insert : shapes.overwrite);
    draw(screen, w, m);
  }
  lines = std::move(m.lines);
  screen.color(7, 0);
  console::setCursorLines(screen, shapeBefore);
}

}  // namespace memo
