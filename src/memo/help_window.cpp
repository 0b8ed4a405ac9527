#include "memo/help_window.h"

#include <array>
#include <string_view>

#include "base/cp437.h"
#include "console/keyboard_look.h"
#include "console/screen_cells.h"

namespace memo {
namespace {

constexpr std::array<std::string_view, HelpLineCount> kHelp = {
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

constexpr console::Rect kSaved{2, 22, 11, 80};
constexpr std::uint8_t kHelpAttribute = 79;   // white on red
constexpr std::uint8_t kShadowAttribute = 8;  // dark grey on black

}  // namespace

void LoadHelpText(console::TextLines& lines) {
  if (console::highestLine(lines) < HelpLineCount) lines.resize(HelpLineCount + 1);
  for (std::size_t i = 0; i < kHelp.size(); ++i) lines[i + 1] = base::utf8ToCp437(kHelp[i]);
}

void showHelp(console::Screen& screen, console::Keyboard& keyboard) {
  const int row = screen.row();
  const int column = screen.column();
  const console::ScreenBuffer saved = console::SaveRect(screen, kSaved);
  console::TextLines help;
  LoadHelpText(help);
  screen.locate(kSaved.top, kSaved.left);
  console::ShowLines(screen, help, 1, HelpLineCount, 1, HelpWidth, kHelpAttribute);
  console::SetAttrRect(screen, {3, 79, 11, 80}, kShadowAttribute);
  console::SetAttrRect(screen, {11, 24, 11, 80}, kShadowAttribute);
  screen.locate(row, column);
  keyboard.peekWait();
  console::RestoreRect(screen, kSaved, saved);
  if (console::PeekKey(keyboard) == console::keys::Esc) keyboard.wait();
}

}  // namespace memo
