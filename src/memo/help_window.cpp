/*
 * Shows a help box over the editor's screen and then puts back what it covered. The box text goes
 * from a constant table through LoadHelpText into numbered lines, which showHelp paints between
 * saving and restoring one rectangle. The cursor position is read first, because painting moves
 * it.
 */
#include "memo/help_window.h"

#include <array>
#include <string_view>

#include "base/cp437.h"
#include "console/keyboard_look.h"
#include "console/screen_cells.h"

namespace memo {
namespace {

constexpr std::array<std::string_view, HelpLineCount> Help = {
    "╔════════════════════════╡ Help ╞═══════════════════════╗",
    "║ Home/End        - Move cursor to start/end of line    ║",
    "║ Ctrl-Home/End   - Move cursor to top/bottom of screen ║",
    "║ PgUp/PgDn       - Display previous/next page          ║",
    "║ Ctrl-PgUp/PgDn  - Display first/last page             ║",
    "║ Ctrl-Left/Right - Move cursor by whole words          ║",
    "║ Shift-Cursor    - Mark block                          ║",
    "║ Escape          - Exit edit window                    ║",
    "╚════════════╡ Press Escape to exit help ╞══════════════╝",
};

// Covers box and shadow: 57 columns from 22 end at 78, plus 79-80; nine rows from 2 end at 10,
// plus 11.
constexpr console::Rect Saved{2, 22, 11, 80};
constexpr std::uint8_t HelpAttribute = 79;   // white on red
constexpr std::uint8_t ShadowAttribute = 8;  // dark grey on black

}  // namespace

void LoadHelpText(console::TextLines& lines) {
  // Lines count from 1, so nine need ten elements; Help[0] lands in lines[1].
  if (console::highestLine(lines) < HelpLineCount) lines.resize(HelpLineCount + 1);
  for (std::size_t i = 0; i < Help.size(); ++i) lines[i + 1] = base::utf8ToCp437(Help[i]);
}

void showHelp(console::Screen& screen, console::Keyboard& keyboard) {
  const int row = screen.row();
  const int column = screen.column();
  const console::ScreenBuffer saved = console::SaveRect(screen, Saved);
  console::TextLines help;
  LoadHelpText(help);
  screen.locate(Saved.top, Saved.left);
  console::ShowLines(screen, help, 1, HelpLineCount, 1, HelpWidth, HelpAttribute);
  console::SetAttrRect(screen, {3, 79, 11, 80}, ShadowAttribute);
  console::SetAttrRect(screen, {11, 24, 11, 80}, ShadowAttribute);
  // The cursor is back at the caller's place while the box waits.
  screen.locate(row, column);
  keyboard.peekWait();
  console::RestoreRect(screen, Saved, saved);
  // Left in the queue, Esc would be the next key the caller reads.
  if (console::PeekKey(keyboard) == console::keys::Esc) keyboard.wait();
}

}  // namespace memo
