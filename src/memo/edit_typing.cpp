// The keys that change the text: typing, Backspace, Tab and Back-tab, Enter,
// Delete, Insert line and Delete line.
#include <algorithm>

#include "memo/edit_steps.h"

namespace memo::steps {

void type(EditModel& m, std::uint8_t c) {
  std::string& text = lineAt(m, m.line);
  const int oldLength = length(text);
  // Pads with blanks up to the cursor, so that text[at] exists: "ab" with the cursor at column 5
  // becomes five characters long, and the typed one replaces the fifth.
  if (oldLength < m.column) text.resize(static_cast<std::size_t>(m.column), ' ');
  m.lastUsed = std::max(m.lastUsed, m.line);
  const auto at = static_cast<std::size_t>(m.column - 1);
  // Tests the length before padding; past the old end there is nothing to push right, so insert
  // mode also just writes the character.
  if (m.insert && m.column <= oldLength) {
    text.insert(at, 1, static_cast<char>(c));
    wrap(m, m.line);
  } else {
    text[at] = static_cast<char>(c);
    if (m.column > RightMargin) wrap(m, m.line);
  }
  // Comes after wrap, which may have carried the typed character and the cursor to the next line;
  // the step to the right then counts from the new place.
  ++m.column;
}

void backspace(EditModel& m) {
  if (m.column > 1) {
    --m.column;
    std::string& text = lineAt(m, m.line);
    const auto at = static_cast<std::size_t>(m.column - 1);
    if (m.insert) {
      if (at < text.size()) text.erase(at, 1);
      join(m, m.line);
    } else if (at < text.size()) {
      text[at] = ' ';
    }
    return;
  }
  if (m.line == 1) return;
  std::string& previous = lineAt(m, m.line - 1);
  const std::string text = lineAt(m, m.line);
  // Only the paragraph mark or the blank that ended the line goes; a line
  // ending in a letter (filled to the margin, or loaded so) keeps it.
  if (!previous.empty() && (previous.back() == ParagraphMark || previous.back() == ' '))
    previous.pop_back();
  m.column = length(previous) + 1;  // where this line's text now begins
  previous += text;
  // The text is already appended to the line above, so its own line goes. m.line must then step up
  // before wrap, which moves the cursor only when it is on the line being wrapped.
  if (m.line <= m.lastUsed) removeLineAt(m, m.line);
  --m.line;
  wrap(m, m.line);
}

void tab(EditModel& m) {
  // Column 60 may still tab to 65; from 61 the key does nothing.
  if (m.column + TabWidth > RightMargin) return;
  std::string& text = lineAt(m, m.line);
  if (m.insert && length(text) > m.column) {
    text.insert(static_cast<std::size_t>(m.column - 1), TabWidth, ' ');
    wrap(m, m.line);
  }
  m.column += TabWidth;
}

void backTab(EditModel& m) {
  // Stops at column 1: column 4 steps back 3, column 12 steps back 5. In insert mode that many
  // characters before the cursor are erased, whatever they are.
  const int step = m.column <= TabWidth + 1 ? m.column - 1 : TabWidth;
  if (step <= 0) return;
  std::string& text = lineAt(m, m.line);
  if (m.insert && length(text) >= m.column) {
    text.erase(static_cast<std::size_t>(m.column - 1 - step), static_cast<std::size_t>(step));
    join(m, m.line);
  }
  m.column -= step;
}

void enter(EditModel& m) {
  if (m.line >= m.lineCount) return;
  if (m.insert) {
    const std::string text = lineAt(m, m.line);
    // A cursor past the end cuts at the end, leaving an empty new line. With "one two" and column
    // 5, "one " and a mark stay and "two" moves down.
    const auto cut = std::min(static_cast<std::size_t>(m.column - 1), text.size());
    putLineAt(m, m.line + 1, text.substr(cut));
    lineAt(m, m.line) = text.substr(0, cut) + ParagraphMark;
  }
  m.column = 1;
  m.firstColumn = 1;
  ++m.line;
  // Runs in both modes and lets the line now under the cursor take up words from the lines below
  // it.
  join(m, m.line);
}

void deleteCharacter(EditModel& m) {
  std::string& text = lineAt(m, m.line);
  if (length(text) < m.column - 1) text.resize(static_cast<std::size_t>(m.column - 1), ' ');
  // On the last character, or past it, the line's end is deleted: that character, often a
  // paragraph mark, goes and the next line's text is appended. wrap then splits the result again
  // if it passes the margin.
  if (m.column >= length(text)) {
    text.resize(static_cast<std::size_t>(m.column - 1));
    if (m.line < m.lineCount) {
      text += lineAt(m, m.line + 1);
      if (m.line < m.lastUsed) removeLineAt(m, m.line + 1);
    }
    wrap(m, m.line);
  } else {
    text.erase(static_cast<std::size_t>(m.column - 1), 1);
  }
  join(m, m.line);
}

void insertLine(EditModel& m) {
  if (m.line > m.lastUsed) return;
  m.lastUsed = std::min(m.lastUsed + 1, m.lineCount);
  if (m.line < m.lastUsed) console::InsertLine(m.lines, m.line, {}, m.lastUsed - m.line);
}

void deleteLine(EditModel& m) {
  if (m.line <= m.lastUsed) removeLineAt(m, m.line);
}

}  // namespace memo::steps
