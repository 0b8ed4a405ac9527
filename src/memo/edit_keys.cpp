// Which step each key of the editor takes.
#include <algorithm>

#include "memo/edit_steps.h"

namespace memo {
namespace {

namespace keys = console::keys;
using namespace steps;

constexpr std::uint8_t CtrlN = 14;  // Insert line
constexpr std::uint8_t CtrlY = 25;  // Delete line

void applyExtended(EditModel& m, std::uint8_t scan) {
  switch (scan) {
    case keys::AltI:
      insertLine(m);
      break;
    case keys::AltL:
      deleteLine(m);
      break;
    case keys::Up:
      up(m);
      break;
    case keys::Down:
      down(m);
      break;
    case keys::Left:
      left(m);
      break;
    case keys::Right:
      right(m);
      break;
    case keys::CtrlLeft:
      wordLeft(m);
      break;
    case keys::CtrlRight:
      wordRight(m);
      break;
    case keys::Home:
      home(m);
      break;
    case keys::End:
      end(m);
      break;
    case keys::CtrlHome:
      // Only the line changes; the column stays. m.top is the line on the window's first row.
      m.line = m.top;
      break;
    case keys::CtrlEnd:
      m.line = std::min(m.top + WindowHeight - 1, m.lineCount);
      break;
    case keys::PgUp:
      pageUp(m);
      break;
    case keys::PgDn:
      pageDown(m);
      break;
    case keys::CtrlPgUp:
      firstPage(m);
      break;
    case keys::CtrlPgDn:
      lastPage(m);
      break;
    case keys::Ins:
      m.insert = !m.insert;
      break;
    case keys::Del:
      deleteCharacter(m);
      break;
    case keys::ShiftTab:
      backTab(m);
      break;
    default:
      break;  // Alt-E and every other key do nothing
  }
}

void applyCharacter(EditModel& m, std::uint8_t c) {
  switch (c) {
    case keys::Backspace:
      backspace(m);
      return;
    case keys::Tab:
      tab(m);
      return;
    case keys::Enter:
      enter(m);
      return;
    case CtrlN:
      insertLine(m);
      return;
    case CtrlY:
      deleteLine(m);
      return;
    case keys::Esc:
    case keys::F1:
      return;  // the window's own keys
    default:
      break;
  }
  // Control codes without a case above are dropped here, so they never enter the text.
  if (c >= 32) type(m, c);
}

std::size_t longestLine(const EditModel& m) {
  std::size_t longest = 0;
  for (const auto& line : m.lines) longest = std::max(longest, line.size());
  return longest;
}

}  // namespace

// Names the keys the window acts on. Delete line is listed so that the window can flash the row
// first; the key must still go on to pressKey, which does the deleting.
WindowKey windowKeyOf(console::Key key) {
  if (key.is(keys::Esc)) return WindowKey::Leave;
  if (key.is(keys::F1)) return WindowKey::Help;
  if (key.is(CtrlY) || key.isExtended(keys::AltL)) return WindowKey::DeleteLine;
  return WindowKey::None;
}

// The same test as in steps::deleteLine, so the row flashes only when a line will go.
bool canDeleteLine(const EditModel& m) { return m.line <= m.lastUsed; }

void pressKey(EditModel& m, console::Key key) {
  // A full copy, because one key can change many lines through wrap and join as well as the
  // cursor.
  const EditModel before = m;
  if (key.isExtended())
    applyExtended(m, key.scan);
  else
    applyCharacter(m, key.ch);
  // Undoes the whole key, cursor included, if any line came out longer than MaxLineLength. This
  // comes before keepInView, so the view is fitted to the model that is kept.
  if (longestLine(m) > MaxLineLength) m = before;
  keepInView(m);
}

void keepInView(EditModel& m) {
  // Line and column are put in range first, since the scrolling below is worked out from them.
  m.line = std::clamp(m.line, 1, m.lineCount);
  m.column = std::max(m.column, 1);
  if (m.line < m.top) m.top = m.line;
  if (m.line > m.top + WindowHeight - 1) m.top = m.line - WindowHeight + 1;
  // No empty rows after line N unless the text is shorter than the window: 30 lines allow top 11
  // at most, 12 lines only top 1.
  m.top = std::clamp(m.top, 1, std::max(m.lineCount - WindowHeight + 1, 1));
  if (m.column < m.firstColumn) m.firstColumn = m.column;
  if (m.column > m.firstColumn + WindowWidth - 1) m.firstColumn = m.column - WindowWidth + 1;
  m.firstColumn = std::max(m.firstColumn, 1);
}

}  // namespace memo
