// The keys that move the cursor: lines, columns, words and pages.
#include <algorithm>

#include "memo/edit_steps.h"

namespace memo::steps {

void up(EditModel& m) {
  if (m.line > 1) --m.line;
}

void down(EditModel& m) {
  if (m.line < m.lineCount) ++m.line;
}

void left(EditModel& m) {
  if (m.column > 1) {
    --m.column;
  } else if (m.line > 1) {
    // Goes to the margin column of the line above, not to the end of its text, so the cursor may
    // stand past that end.
    m.column = RightMargin;
    m.firstColumn = std::max(RightMargin - WindowWidth + 1, 1);
    up(m);
  }
}

void right(EditModel& m) {
  ++m.column;
  // Past column 65 the cursor goes to column 1 of the next line. On line N down does nothing, so
  // it returns to column 1 of the same line.
  if (m.column > RightMargin) {
    m.column = 1;
    m.firstColumn = 1;
    down(m);
  }
}

namespace {

// Left over blanks, then over the word before them, to the word's first
// character (column 1 at the most).
void wordLeftStep(EditModel& m) {
  const std::string& text = lineAt(m, m.line);
  int c = m.column;
  // Stepping back once first lets a cursor already on a word's first character reach the word
  // before: in "ab cd", column 4 goes to column 1.
  if (c > 1) --c;
  while (c > 1 && blankAt(text, c)) --c;
  while (c > 1 && !blankAt(text, c)) --c;
  // The loop stopped on the blank before the word, so one step forward gives its first character.
  if (c > 1 && blankAt(text, c)) ++c;
  m.column = c;
}

}  // namespace

void wordLeft(EditModel& m) {
  if (m.column == 1 && m.line > 1) {
    --m.line;
    m.column = std::max(length(lineAt(m, m.line)), 1);
    m.firstColumn = std::max(RightMargin - WindowWidth + 1, 1);
  }
  wordLeftStep(m);
}

void wordRight(EditModel& m) {
  while (true) {
    const std::string& text = lineAt(m, m.line);
    const int last = length(text);
    int c = m.column;
    // Two passes: over the rest of the word, then over the blanks after it. In "ab cd", column 1
    // goes to 3 and then to 4. Running out of line in either pass leaves the cursor on the last
    // position.
    for (bool blanks : {false, true}) {
      while (blankAt(text, c) == blanks) {
        if (c + 1 > last) {
          m.column = c;
          return;
        }
        ++c;
      }
    }
    m.column = c;
    // A stop on the line's last position, such as a paragraph mark after a blank, goes on to the
    // next line while there is used text below.
    if (c != last || m.line >= m.lastUsed) return;
    m.column = 1;
    m.firstColumn = 1;
    ++m.line;
    // A next line that starts with a blank needs another round to skip it; an empty one holds no
    // blank and ends the search.
    if (!blankAt(lineAt(m, m.line), 1)) return;
  }
}

void home(EditModel& m) {
  const std::string& text = lineAt(m, m.line);
  auto first = text.find_first_not_of(' ');
  m.column = first == std::string::npos ? length(text) + 1 : static_cast<int>(first) + 1;
}

void end(EditModel& m) { m.column = length(lineAt(m, m.line)) + 1; }

void pageUp(EditModel& m) {
  if (m.top <= 1) return;
  // Line and top move by the same amount, so the cursor keeps its row: top 31 moves 20 lines, top
  // 11 only 10.
  const int moved = m.top - std::max(m.top - WindowHeight, 1);
  m.top -= moved;
  m.line -= moved;
}

void pageDown(EditModel& m) {
  // With 100 lines, top 60 goes to 80, while top 61 and beyond goes to 81, the last full page.
  int newTop = m.top > m.lineCount - 2 * WindowHeight ? m.lineCount - WindowHeight + 1
                                                      : m.top + WindowHeight;
  newTop = std::max(newTop, 1);
  m.line = std::clamp(m.line + newTop - m.top, 1, m.lineCount);
  m.top = newTop;
}

void firstPage(EditModel& m) {
  m.line = 1;
  m.column = 1;
  m.top = 1;
  m.firstColumn = 1;
}

void lastPage(EditModel& m) {
  if (m.top > m.lineCount - WindowHeight || m.lastUsed == 0) return;
  m.line = m.lastUsed;
  // Scrolls only if the last used line is out of view.
  if (m.line < m.top || m.line >= m.top + WindowHeight)
    m.top = std::max(m.lastUsed - WindowHeight + 1, 1);
}

}  // namespace memo::steps
